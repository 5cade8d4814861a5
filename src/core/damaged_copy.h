#pragma once

#include <string>

namespace tintora {

// Keeps a copy of a file that could not be read cleanly, before the program may write it anew:
// the first free name of path.bad, path.bad.2, path.bad.3 ... An earlier copy is never replaced.
// Returns the copy's name, or an empty string when no copy could be made.
std::string keepCopyOfDamagedFile(const std::string& path);

} // namespace tintora
