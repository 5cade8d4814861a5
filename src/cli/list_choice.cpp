// SPDX-License-Identifier: GPL-3.0-or-later
// Which bell or exception a command's operand names: by its name, or by its number in the list.
#include "list_choice.h"

#include "option_values.h"

#include <optional>

namespace tintora::cli {

ListChoice chooseFromList(const std::vector<std::string>& names, const std::string& operand,
                          const std::string& noun) {
    std::vector<std::int32_t> named;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == operand) {
            named.push_back(static_cast<std::int32_t>(i) + 1);
        }
    }
    if (named.size() == 1) {
        return {named.front(), {}};
    }
    if (named.size() > 1) {
        // Names need not be unique (editing never checks them): the number tells them apart.
        std::string numbers;
        for (const std::int32_t n : named) {
            numbers += (numbers.empty() ? "" : ", ") + std::to_string(n);
        }
        return {0, std::to_string(named.size()) + " " + noun + "s are named '" + operand +
                       "' (numbers " + numbers + "); name one by its number"};
    }
    if (const std::optional<int> number =
            boundedNumber(operand, 1, static_cast<int>(names.size()))) {
        return {*number, {}};
    }
    return {0, "no " + noun + " is named '" + operand + "'"};
}

} // namespace tintora::cli
