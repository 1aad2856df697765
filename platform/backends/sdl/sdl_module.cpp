/*
 * Makes a backend and releases it from its unique_ptr, so the caller must delete it.
 */
#include "backends/sdl/sdl_module.h"

#include "backends/sdl/sdl_backend.h"

extern "C" __attribute__((visibility("default"))) w16::Backend*
w16_sdl_open(int screenWidth, int screenHeight, int askedScale, std::string& why) {
    return w16::SdlBackend::Open(screenWidth, screenHeight, askedScale, why).release();
}
