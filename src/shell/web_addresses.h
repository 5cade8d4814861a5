// SPDX-License-Identifier: GPL-3.0-or-later
// The product's web addresses: home page and support page
#pragma once

namespace tintora {

inline constexpr const char* SupportPageAddress = "https://tintora.example.org/support/";
inline constexpr const char* ProductPageAddress = "https://tintora.example.org/";

} // namespace tintora
