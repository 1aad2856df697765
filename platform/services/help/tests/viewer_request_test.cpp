// The requests WinHelp hands to a viewer: execute strings, command lines, service names.
#include "services/help/viewer_request.h"

#include <gtest/gtest.h>

using namespace w16::help;
using K = ViewerRequest::Kind;

namespace {

// Formats each request and parses the result back, so the two functions must agree on the text
// form of each kind listed. Context 4000000000 lies above 2147483647 and would be lost if either
// side went through a signed 32-bit number.
TEST(ViewerRequest, EveryRequestSurvivesTheExecuteString) {
    for (ViewerRequest r :
         {ViewerRequest{K::Context, 4}, ViewerRequest{K::Context, 4000000000u},
          ViewerRequest{K::Contents, 0}, ViewerRequest{K::Search, 0},
          ViewerRequest{K::HelpOnHelp, 0}, ViewerRequest{K::Quit, 0}, ViewerRequest{K::Show, 0}}) {
        auto back = parseViewerRequest(formatViewerRequest(r));
        ASSERT_TRUE(back) << formatViewerRequest(r);
        EXPECT_EQ(back->kind, r.kind);
        EXPECT_EQ(back->context, r.context);
    }
}

TEST(ViewerRequest, RefusesMalformedExecuteStrings) {
    // Each string breaks one rule of the form: brackets, a known command, a number made of digits
    // only and small enough to hold, and no argument where none belongs.
    for (const char* bad : {"", "[]", "Context(4)", "[Context()]", "[Context(4x)]",
                            "[Context(99999999999)]", "[Quit(1)]", "[Jump(4)]", "[Context(4)"})
        EXPECT_FALSE(parseViewerRequest(bad)) << bad;
    EXPECT_TRUE(parseViewerRequest("[context(7)]\0"));
}

TEST(ViewerRequest, CommandLineRoundTrip) {
    // The word after -c is taken as the context, and the file is the word that remains.
    auto line = parseViewerCommandLine({"-c", "101", "C:\\QVN\\ZEPHED.HLP"});
    EXPECT_EQ(line.request.kind, K::Context);
    EXPECT_EQ(line.request.context, 101u);
    EXPECT_EQ(line.file, "C:\\QVN\\ZEPHED.HLP");
    EXPECT_EQ(parseViewerCommandLine({"VANT.HLP"}).request.kind, K::Contents);
    EXPECT_EQ(parseViewerCommandLine({"-h"}).request.kind, K::HelpOnHelp);
    // A -c with no number after it must not end up as the file name.
    EXPECT_EQ(parseViewerCommandLine({"-c"}).file, "");
}

TEST(ViewerRequest, ServiceNameIgnoresCaseAndSlashKindButNotThePath) {
    EXPECT_EQ(viewerServiceName("C:\\QVN\\VANT.HLP"), viewerServiceName("c:/qvn/vant.hlp"));
    EXPECT_NE(viewerServiceName("C:\\QVN\\VANT.HLP"), viewerServiceName("C:\\QVN\\ZEPHED.HLP"));
    EXPECT_EQ(viewerServiceName("x").size(), 8u + 16u);
}

} // namespace
