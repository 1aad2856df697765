// The page as served: its files built in byte for byte, and put together into one document
// that loads nothing more.
#include "backends/web/page_files.h"
#include "backends/web/web_page.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace w16 {
namespace {

std::string readSource(const std::string& name) {
    std::ifstream in(std::string(W16_SOURCE_DIR) + "/platform/backends/web/page/" + name,
                     std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::size_t count(std::string_view text, std::string_view what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

struct PageFile {
    const char* name;
    std::string_view (*built)();
};

class BuiltInFile : public testing::TestWithParam<PageFile> {};

TEST_P(BuiltInFile, HoldsTheSourceFileByteForByte) {
    std::string source = readSource(GetParam().name);
    ASSERT_FALSE(source.empty()) << GetParam().name << " not found in the source tree";
    EXPECT_EQ(GetParam().built(), source);
}

INSTANTIATE_TEST_SUITE_P(WebPage, BuiltInFile,
                         testing::Values(PageFile{"index.html", webPageHtmlFile},
                                         PageFile{"page.css", webPageCssFile},
                                         PageFile{"page.js", webPageJsFile}));

TEST(WebPage, IsOneDocumentWithItsStyleAndScriptInside) {
    std::string page = webPage();
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
    EXPECT_TRUE(page.ends_with("</html>\n"));
    // Nothing is fetched from the server but the page and its WebSocket.
    EXPECT_EQ(count(page, "page.css"), 0u);
    EXPECT_EQ(count(page, "page.js"), 0u);
    EXPECT_EQ(count(page, " src="), 0u);
    EXPECT_EQ(count(page, " href="), 0u);
    EXPECT_NE(page.find("<style>\n" + std::string(webPageCssFile()) + "</style>\n</head>"),
              std::string::npos);
    EXPECT_NE(page.find("<script>\n" + std::string(webPageJsFile()) + "</script>\n</body>"),
              std::string::npos);
}

TEST(WebPage, TheScriptAndStyleCannotEndTheirElementEarly) {
    // Inside the document, the first "</script" or "</style" ends the element, whatever
    // the file meant by it.
    std::string page = webPage();
    EXPECT_EQ(count(page, "<script"), 1u);
    EXPECT_EQ(count(page, "</script"), 1u);
    EXPECT_EQ(count(page, "<style"), 1u);
    EXPECT_EQ(count(page, "</style"), 1u);
    EXPECT_EQ(count(webPageJsFile(), "</"), 0u) << "write \"<\\/\" in page.js";
    EXPECT_EQ(count(webPageCssFile(), "</"), 0u);
}

} // namespace
} // namespace w16
