// SPDX-License-Identifier: GPL-3.0-or-later
// Which bell or exception a command's operand names: by its name, or by its number in the list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tintora::cli {

struct ListChoice {
    std::int32_t number = 0; // 1.., 0 when the operand names none or several
    std::string problem;     // why, when it names none or several
};

// The entry `operand` names among `names` (entry n at index n - 1): the one of that name, or,
// when none has it, the one of that number as the list command prints it. `noun` ("bell") is for
// the messages.
ListChoice chooseFromList(const std::vector<std::string>& names, const std::string& operand,
                          const std::string& noun);

} // namespace tintora::cli
