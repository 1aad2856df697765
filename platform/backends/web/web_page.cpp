#include "backends/web/web_page.h"

#include "backends/web/page_files.h"

namespace w16 {
namespace {

// The page file names its style sheet and script; the server sends one document with them
// inside it, so the page stays one request under the token and the security policy allows
// inline style and script only, nothing loaded from anywhere.
constexpr std::string_view kStyleReference = R"(<link rel="stylesheet" href="page.css">)";
constexpr std::string_view kScriptReference = R"(<script src="page.js"></script>)";

void replaceOnce(std::string& text, std::string_view what, std::string_view with) {
    auto at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
}

std::string element(std::string_view tag, std::string_view body) {
    std::string out;
    out.append("<").append(tag).append(">\n").append(body);
    out.append("</").append(tag).append(">");
    return out;
}

} // namespace

std::string webPage() {
    std::string page(webPageHtmlFile());
    replaceOnce(page, kStyleReference, element("style", webPageCssFile()));
    replaceOnce(page, kScriptReference, element("script", webPageJsFile()));
    return page;
}

} // namespace w16
