#pragma once

namespace tintora {

inline constexpr const char* SupportPageAddress = "https://tintora.example.org/support/";
inline constexpr const char* ProductPageAddress = "https://tintora.example.org/";

} // namespace tintora
