// The page the web backend serves: one document of HTML with its style and script inside,
// no outside resources.
#pragma once

#include <string>

namespace w16 {

std::string webPage();

} // namespace w16
