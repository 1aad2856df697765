/*
 * Finds the backend module next to the library that contains this code, loads it, looks up its
 * single entry point and wraps the raw pointer that returns in a unique_ptr.
 */
#include "backends/sdl/sdl_loader.h"

#include "backends/sdl/sdl_module.h"

#include <dlfcn.h>
#include <filesystem>

namespace w16 {

std::string sdlModulePath() {
    Dl_info info{};
    // The address of this very function tells dladdr which loaded file it belongs to. Without an
    // answer the bare module name is returned, which leaves the search to dlopen's own library
    // path.
    if (!dladdr(reinterpret_cast<void*>(&sdlModulePath), &info) || !info.dli_fname)
        return W16_SDL_MODULE_NAME;
    std::error_code ec;
    auto lib = std::filesystem::weakly_canonical(info.dli_fname, ec);
    if (ec) lib = info.dli_fname;
    return (lib.parent_path() / W16_SDL_MODULE_NAME).string();
}

std::unique_ptr<Backend> openSdlModule(bool desktop, int screenWidth, int screenHeight,
                                       int askedScale, std::string& why, bool& moduleMissing) {
    // True covers both early returns, a failed load and a missing entry point. It turns false
    // before open() runs, so a nullptr from there reads as a window failure.
    moduleMissing = true;
    const std::string path = sdlModulePath();
    // The module stays loaded for the rest of the process: SDL leaves threads and exit
    // handlers behind whose code must not go away.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* error = dlerror();
        why = "cannot load the desktop backend " + path + ": " + (error ? error : "unknown error");
        return nullptr;
    }
    auto open = reinterpret_cast<W16SdlOpenFn>(dlsym(module, kSdlOpenSymbol));
    if (!open) {
        const char* error = dlerror();
        why = "the desktop backend " + path + " has no entry point " + kSdlOpenSymbol + ": " +
              (error ? error : "unknown error");
        dlclose(module);
        return nullptr;
    }
    moduleMissing = false;
    return std::unique_ptr<Backend>(open(desktop, screenWidth, screenHeight, askedScale, why));
}

} // namespace w16
