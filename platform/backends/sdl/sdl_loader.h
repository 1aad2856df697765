// Opens the desktop backend from its module, which lives beside libw16.so.
#pragma once

#include "backends/backend.h"

#include <memory>
#include <string>

namespace w16 {

// Where libw16 looks for the module: the folder of libw16.so itself.
std::string sdlModulePath();

// The desktop backend (desktop mode, or one window showing a screen of the given size);
// nullptr with the reason in why. moduleMissing tells a module that
// could not be loaded (why names the file and the loader's error) from an SDL that could
// not open a window.
std::unique_ptr<Backend> openSdlModule(bool desktop, int screenWidth, int screenHeight,
                                       int askedScale, std::string& why, bool& moduleMissing);

} // namespace w16
