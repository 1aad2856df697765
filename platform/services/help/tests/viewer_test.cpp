// The help viewer's window driven through the harness: opening at a context, links, Back,
// Contents, Search, History, an unknown context, scrolling, a missing file, Help on Help.
#include "kernel/dos_paths.h"
#include "services/help/viewer/help_viewer.h"
#include "services/help/viewer/topic_view.h"
#include "services/help/viewer/viewer_state.h"

#include <w16/controls.h>
#include <w16/user.h>
#include <w16/vkeys.h>
#include <w16testing/harness.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace w16::help;
namespace fs = std::filesystem;

namespace {

// Contexts 1 to 3 exist here, and the tests use 99 as one that does not. Topic 2 has two keywords
// so that Search must list one topic twice, and topics 2 and 3 link to each other.
const char* kSample = R"(.title Sample Help
.contents 1
.topic 1 Contents
.keywords contents
- {Weights|2}
- {Zones|3}
.topic 2 Weights
.keywords weight; ounces
Type the weight in pounds and ounces. Zones are explained in {the zone topic|3}.
.topic 3 Zones
.keywords zone
A zone is a distance band. Back to {Weights|2}.
)";

// Runs the viewer inside the test process: the harness supplies input and pixels, while the checks
// read the viewer's shared state directly through viewer(). Each test writes its help files into a
// directory of its own process and opens them by DOS path.
class ViewerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("help_viewer_test_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The frame is already 0 after a test that closed the viewer or never got a window.
        // Destroying it here, before the fixture's members go, means the harness still exists
        // while the window closes.
        if (s().frame) DestroyWindow(s().frame);
        fs::remove_all(dir);
    }
    std::string write(const std::string& name, const std::string& text) {
        // Binary mode keeps the bytes as given, which the damaged file needs. The temporary stream
        // closes at the end of the statement, so the text is on disk before the viewer reads it.
        std::ofstream(dir / name, std::ios::binary) << text;
        return w16::hostToDosPath((dir / name).string());
    }
    HWND open(const std::vector<std::string>& words) {
        HWND frame = createHelpViewer(0, parseViewerCommandLine(words), SW_SHOWNORMAL);
        // Lets the pending messages run, so that the topic is laid out and painted before a test
        // looks at it.
        h.runUntilIdle();
        return frame;
    }
    static ViewerState& s() { return viewer(); }
    // Clicks the middle of the first link run to the context.
    void clickLink(Context target) {
        for (const w16::help::Run& r : s().body.runs)
            if (r.link == target) {
                // Runs are placed relative to the laid-out text, so the margin and the top of the
                // body are added and the scroll offset is taken off to get a point in the view.
                // Half the width and half the line height aim at the middle of the run.
                h.clickClient(s().view, kMargin + r.x + r.width / 2,
                              s().bodyTop + r.y - s().scroll + s().lineHeight / 2);
                // Following the link can replace the runs this loop is walking, so it must not go
                // on after the click.
                return;
            }
        ADD_FAILURE() << "no link to " << target << " on " << s().shown.title;
    }
    void button(WORD id) { h.clickClient(GetDlgItem(s().frame, id), 10, 10); }

    w16testing::Harness h;
    fs::path dir;
};

TEST_F(ViewerTest, OpensAtTheContextFollowsALinkAndGoesBack) {
    std::string file = write("SAMPLE.HLP", kSample);
    ASSERT_TRUE(open({"-c", "2", file}));
    EXPECT_EQ(s().shown.title, "Weights");
    // Nothing was shown before this topic, so there is nowhere to go back to.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(s().frame, IDB_BACK)));
    char caption[64];
    GetWindowText(s().frame, caption, sizeof caption);
    EXPECT_STREQ(caption, "Sample Help");

    clickLink(3);
    EXPECT_EQ(s().shown.title, "Zones");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(s().frame, IDB_BACK)));
    button(IDB_BACK);
    EXPECT_EQ(s().shown.title, "Weights");
    button(IDB_CONTENTS);
    EXPECT_EQ(s().shown.title, "Contents");
}

TEST_F(ViewerTest, LinkWordsAreDrawnGreen) {
    std::string file = write("SAMPLE.HLP", kSample);
    ASSERT_TRUE(open({file}));
    const w16::help::Run* firstLink = nullptr;
    for (const w16::help::Run& r : s().body.runs)
        if (r.link && !firstLink) firstLink = &r;
    ASSERT_NE(firstLink, nullptr);
    int green = 0;
    // Scans the rectangle of the first link and counts pixels of exactly the link colour. The
    // scroll offset is left out because a freshly opened topic is at its top. The limit is a low
    // one, since the exact count depends on the font's shapes.
    for (int x = firstLink->x; x < firstLink->x + firstLink->width; ++x)
        for (int y = 0; y < s().lineHeight; ++y)
            green +=
                h.clientPixel(s().view, kMargin + x, s().bodyTop + firstLink->y + y) == kLinkColour;
    EXPECT_GT(green, 10);
    // Kept for a look: the topic as the user sees it.
    EXPECT_TRUE(
        h.saveScreenshot((fs::temp_directory_path() / "help_viewer_topic.png").string(), false));
}

TEST_F(ViewerTest, SearchListsKeywordsThatLeadToTheirTopics) {
    std::string file = write("SAMPLE.HLP", kSample);
    ASSERT_TRUE(open({file}));
    button(IDB_SEARCH);
    EXPECT_EQ(s().shown.title, "Search");
    std::vector<std::string> words;
    for (const w16::help::Run& r : s().body.runs)
        if (r.link) words.push_back(r.text);
    // The list is alphabetical across topics, not in file order. "contents" stands alone because
    // it differs from its title only in case, while "weight" differs from "Weights" and so carries
    // the title.
    EXPECT_EQ(words, (std::vector<std::string>{"contents", "ounces (Weights)", "weight (Weights)",
                                               "zone (Zones)"}));
    clickLink(3);
    EXPECT_EQ(s().shown.title, "Zones");
    button(IDB_HISTORY);
    EXPECT_EQ(s().shown.title, "History");
    ASSERT_GE(s().nav.history().size(), 2u);
    // The newest topic comes first. Zones is still at the front while the History page is shown,
    // so opening that page does not put an entry of its own there.
    EXPECT_EQ(s().nav.history()[0].context, 3u);
}

TEST_F(ViewerTest, AnUnknownContextShowsAPageThatLinksToTheContents) {
    std::string file = write("SAMPLE.HLP", kSample);
    ASSERT_TRUE(open({"-c", "99", file}));
    EXPECT_EQ(s().shown.title, "Topic does not exist");
    clickLink(1);
    EXPECT_EQ(s().shown.title, "Contents");
}

TEST_F(ViewerTest, ALongTopicScrollsAndRewrapsToTheWidth) {
    std::string text = ".topic 1 Long\n";
    // The blank line after each sentence keeps the 80 paragraphs apart; the total must be taller
    // than the view for the scroll checks to mean anything.
    for (int i = 0; i < 80; ++i)
        text += "Paragraph " + std::to_string(i) +
                " has enough words in it to need two lines or more when "
                "the window is made narrow.\n\n";
    std::string file = write("LONG.HLP", text);
    ASSERT_TRUE(open({file}));
    int lo = 0, hi = 0;
    GetScrollRange(s().view, SB_VERT, &lo, &hi);
    EXPECT_GT(hi, 0);
    h.key(VK_NEXT);
    EXPECT_GT(s().scroll, 0);
    EXPECT_EQ(GetScrollPos(s().view, SB_VERT), s().scroll);
    h.key(VK_END);
    // End goes to the top of the scroll range, which is the last offset and not the height of the
    // content.
    EXPECT_EQ(s().scroll, hi);
    // A narrower window wraps the same text into more lines, so a greater height shows that the
    // layout was done again.
    int before = s().contentHeight;
    MoveWindow(s().frame, 0, 0, 300, 400, TRUE);
    h.runUntilIdle();
    EXPECT_GT(s().contentHeight, before);
}

TEST_F(ViewerTest, AMissingFileIsReportedInAMessageBoxAndNothingStaysOpen) {
    std::string missing = w16::hostToDosPath((dir / "NOFILE.HLP").string());
    std::string seen;
    // Must be set before the open, which does not return until the message box is closed. The
    // callback runs while the box waits, notes the caption of each window, then presses Return to
    // dismiss it.
    h.onWait([&] {
        for (HWND w : h.allWindows()) {
            char text[512] = "";
            GetWindowText(w, text, sizeof text);
            seen += std::string(text) + "\n";
        }
        h.key(VK_RETURN);
    });
    // The exact match also shows that the box was the only window at that moment: a viewer frame
    // would have added a second line.
    EXPECT_FALSE(open({"-c", "2", missing}));
    // The box draws its text itself; its caption is what a window list shows of it.
    EXPECT_EQ(seen, "Help\n");
    EXPECT_EQ(s().frame, 0);
}

TEST_F(ViewerTest, ADamagedFileShowsWhatItCan) {
    // Context 5 is defined twice and the first definition wins. After that come a line of 1048576
    // characters and some control bytes. The explicit length of 10 is needed to get past the
    // embedded NUL, and it takes in the literal's closing NUL as well.
    std::string bad = ".topic 5 Kept\nfirst\n.topic 5 Dropped\n" + std::string(1 << 20, 'x') +
                      std::string("\n\x01\x02\xff\0{|}\n", 10);
    std::string file = write("BAD.HLP", bad);
    ASSERT_TRUE(open({"-c", "5", file}));
    EXPECT_EQ(s().shown.title, "Kept");
}

TEST_F(ViewerTest, HelpOnHelpAndRequestsFromOtherPrograms) {
    std::string file = write("SAMPLE.HLP", kSample);
    ASSERT_TRUE(open({file}));
    SendMessage(s().frame, WM_COMMAND, IDM_HELPONHELP, 0);
    h.runUntilIdle();
    EXPECT_TRUE(s().nav.current().ownHelp);
    EXPECT_EQ(s().shown.title, "How to Use Help");
    button(IDB_SEARCH);
    // The sample file has only four keywords, so more than five runs cannot come from its keywords
    // alone.
    EXPECT_GT(s().body.runs.size(), 5u); // the own help's keywords, not the file's
    // Context 3 exists in both texts: "The button bar" in the built-in help and "Zones" in the
    // file. Getting Zones shows that a request from outside returns to the file even while the
    // built-in help is open.
    EXPECT_TRUE(applyViewerRequest({ViewerRequest::Kind::Context, 3}));
    h.runUntilIdle();
    EXPECT_EQ(s().shown.title, "Zones");
    EXPECT_TRUE(applyViewerRequest({ViewerRequest::Kind::Quit, 0}));
    h.runUntilIdle();
    EXPECT_EQ(s().frame, 0);
    // With the frame gone there is no viewer to apply a request to, and the call says so by
    // returning false.
    EXPECT_FALSE(applyViewerRequest({ViewerRequest::Kind::Contents, 0}));
}

} // namespace

namespace {

// Error output is merged into the result, so when the tool is missing or fails, its message
// appears in the failed check. The result is empty if the pipe cannot be opened.
std::string pdfToText(const fs::path& pdf) {
    std::string out;
    if (FILE* p = popen(("pdftotext -layout '" + pdf.string() + "' - 2>&1").c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

} // namespace

TEST_F(ViewerTest, PrintTopicPrintsItsTextIntoTheDocumentsFolder) {
    std::string file = write("SAMPLE.HLP", kSample);
    const fs::path docs = dir / "Docs";
    fs::create_directories(docs);
    const char* old = std::getenv("XDG_DOCUMENTS_DIR");
    // Copied because the pointer from getenv may no longer hold the old value after setenv. The
    // pointer itself is kept only to tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    setenv("XDG_DOCUMENTS_DIR", docs.c_str(), 1);
    ASSERT_TRUE(open({"-c", "2", file}));
    // Both answers are queued before the command is sent, since SendMessage returns only after the
    // dialogs are done. They are used in order, one for each dialog.
    h.onWait([&] { h.queueKey(VK_RETURN); }); // Print: the PDF printer
    h.onWait([&] { h.queueKey(VK_RETURN); }); // Print To File: the name offered
    SendMessage(s().frame, WM_COMMAND, IDM_PRINT, 0);
    if (old)
        setenv("XDG_DOCUMENTS_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_DOCUMENTS_DIR");
    ASSERT_TRUE(fs::exists(docs / "Weights.pdf")) << "the topic's title as the name";
    EXPECT_FALSE(fs::exists(dir / "Weights.pdf")) << "not beside the help file";
    const std::string text = pdfToText(docs / "Weights.pdf");
    EXPECT_NE(text.find("Weights"), std::string::npos) << text;
    EXPECT_NE(text.find("Type the weight in pounds and ounces."), std::string::npos) << text;
}
