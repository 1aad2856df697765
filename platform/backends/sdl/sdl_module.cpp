/*
 * Forwards the plain entry point to SdlBackend::Open and releases the unique_ptr, so ownership
 * passes to the caller as a raw pointer.
 */
#include "backends/sdl/sdl_module.h"

#include "backends/sdl/sdl_backend.h"

extern "C" __attribute__((visibility("default"))) w16::Backend*
w16_sdl_open(bool desktop, int screenWidth, int screenHeight, int askedScale, std::string& why) {
    w16::SdlOpenRequest request{desktop, screenWidth, screenHeight, askedScale};
    return w16::SdlBackend::Open(request, why).release();
}
