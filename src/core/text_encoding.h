// SPDX-License-Identifier: GPL-3.0-or-later
// Text encodings of read files: UTF-8 check, Windows-1252 conversion, file text decoding
#pragma once

#include <string>
#include <string_view>

namespace tintora {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// Windows-1252 bytes as UTF-8. The five bytes the code page leaves undefined become the C1
// control characters of the same number, as Windows itself maps them.
std::string windows1252ToUtf8(std::string_view bytes);

// Text of a file written as UTF-8 or, by older installs, in Windows-1252: UTF-8 when the bytes
// are valid UTF-8 (a leading byte-order mark is dropped), otherwise converted from Windows-1252.
std::string decodeFileText(std::string bytes);

} // namespace tintora
