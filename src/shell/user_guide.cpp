// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program finds the HTML user guide that ships with it.
#include "shell/user_guide.h"

#include <filesystem>

namespace tintora {

std::string userGuidePath(const std::string& executablePath) {
    const std::filesystem::path programs = std::filesystem::path(executablePath).parent_path();
    return (programs / ".." / "share" / "doc" / "tintora" / "html" / "index.html")
        .lexically_normal()
        .string();
}

} // namespace tintora
