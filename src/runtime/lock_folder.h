// SPDX-License-Identifier: GPL-3.0-or-later
// Where the ringer and service locks of a bell file live: a folder only this user can write to.
#pragma once

#include <string>

namespace tintora {

// A lock file's path, or why no lock can be taken safely (then the path is empty).
struct LockPlace {
    std::string path;
    std::string problem;
};

enum class LockKind { Ringer, Service };

// The user's runtime folder: $XDG_RUNTIME_DIR, else /run/user/<uid> when it is there, else
// /tmp/tintora-runtime-<uid> (made 0700 when missing).
std::string runtimeFolder();

// <runtime folder>/tintora/<kind>-<dev>-<ino>-<name>.lock, named after the device and inode of
// the bell file's folder (links followed) and the bell file's name, so that every path to one
// bell file finds one lock, and a new file renamed over the bell file keeps it. A folder others
// can write to (the program folder may be one) would let them plant a link or a file we cannot
// lock there; the runtime folder is the user's alone. Refused when the runtime folder or our
// folder in it is missing, a link, another user's or writable by others, and when the lock file
// is there but not a regular file of ours. Our folder is created with mode 0700.
LockPlace lockPlace(const std::string& bellFilePath, LockKind kind);

} // namespace tintora
