// SPDX-License-Identifier: GPL-3.0-or-later
// The bell sounds installed with the program and their first copy into the program folder
#pragma once

#include <string>

namespace tintora {

// The bell sounds installed with the program: <executable folder>/../share/tintora/sounds.
std::string bundledSoundsDir(const std::string& executableDir);

// Gives a program folder that has no "sounds" folder yet a copy of the bundled sounds, so the
// bell wizard's Browse opens on sounds a school can use at once. Never overwrites or deletes;
// an existing "sounds" folder, even an empty one, is the user's and is left alone. Returns an
// empty string, or why the copy failed.
std::string provisionBundledSounds(const std::string& appDir, const std::string& bundledDir);

} // namespace tintora
