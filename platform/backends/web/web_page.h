// The page the web backend serves: HTML and script of its own, no outside resources.
#pragma once

#include <string_view>

namespace w16 {

std::string_view WebPage();

} // namespace w16
