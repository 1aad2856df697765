// The one entry point of the desktop backend's module (libw16sdl.so). libw16 opens the
// module only when a program asks for a window, so programs without one never load SDL2.
#pragma once

#include "backends/backend.h"

#include <string>

namespace w16 {
// The name libw16 looks the entry point up by.
inline constexpr const char* kSdlOpenSymbol = "w16_sdl_open";
} // namespace w16

extern "C" {
// SdlBackend::Open behind a plain symbol: the backend (the caller owns it) or nullptr with
// the reason in why.
using W16SdlOpenFn = w16::Backend* (*)(bool desktop, int screenWidth, int screenHeight,
                                       int askedScale, std::string& why);
w16::Backend* w16_sdl_open(bool desktop, int screenWidth, int screenHeight, int askedScale,
                           std::string& why);
}
