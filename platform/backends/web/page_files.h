// The browser page's own files (page/), built into the program from the source tree by
// cmake/embed_file.cmake: what web_page.cpp puts together into the page it serves.
#pragma once

#include <string_view>

namespace w16 {

std::string_view webPageHtmlFile(); // page/index.html
std::string_view webPageCssFile();  // page/page.css
std::string_view webPageJsFile();   // page/page.js

} // namespace w16
