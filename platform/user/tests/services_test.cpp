// Caret, cursor, clipboard and system metrics.
#include "user_test_support.h"

#include <w16/kernel.h>

#include <cstring>

using namespace usertest;

namespace {

// Each test runs on a fresh platform and checks the services by what they leave behind: pixels
// read through the harness, bits of a cursor's masks, the host's clipboard text and a count of
// beeps. Windows come from the fixture's popup(), which fills them with one flat colour and runs
// until idle, so a pixel of another colour there shows that something was drawn on top. Time moves
// through h.advance(). The steps in a test build on each other, so moving one changes what later
// checks see.
class Services : public UserTest {};

TEST_F(Services, CaretBlinksAtTheBlinkTimeAndHidesForPainting) {
    HWND w = popup(0, 0, 100, 100, RGB(255, 255, 255));
    ASSERT_TRUE(CreateCaret(w, 0, 2, 12));
    SetCaretPos(10, 10);
    // CreateCaret and SetCaretPos draw nothing until ShowCaret is called.
    EXPECT_EQ(h.pixel(10, 10), RGB(255, 255, 255)) << "a new caret is hidden";
    ShowCaret(w);
    EXPECT_EQ(h.pixel(10, 10), RGB(0, 0, 0)) << "inverted white";
    // The caret is 2 wide from x = 10, so it covers columns 10 and 11, and 12 is the first one
    // outside.
    EXPECT_EQ(h.pixel(12, 10), RGB(255, 255, 255));
    h.advance(GetCaretBlinkTime());
    EXPECT_EQ(h.pixel(10, 10), RGB(255, 255, 255)) << "blinked off";
    h.advance(GetCaretBlinkTime());
    EXPECT_EQ(h.pixel(10, 10), RGB(0, 0, 0));
    // The repaint fills the caret's pixels with white. Were the caret not taken off first and put
    // back after, this pixel would stay white, and the next inversion, meant to remove the caret,
    // would draw it.
    InvalidateRect(w, nullptr, TRUE);
    h.runUntilIdle();
    EXPECT_EQ(h.pixel(10, 10), RGB(0, 0, 0)) << "painting did not leave a stale caret";
    POINT p;
    ASSERT_TRUE(GetCaretPos(&p));
    EXPECT_EQ(p.x, 10);
    HideCaret(w);
    EXPECT_EQ(h.pixel(10, 10), RGB(255, 255, 255));
    EXPECT_TRUE(DestroyCaret());
    EXPECT_FALSE(GetCaretPos(&p));
    EXPECT_FALSE(ShowCaret(w));
}

TEST_F(Services, StandardCursorsHaveMasksAndTheArrowsLowestRowIsReadable) {
    HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    ASSERT_NE(arrow, 0);
    EXPECT_EQ(LoadCursor(0, IDC_ARROW), arrow) << "one shared arrow";
    CURSORIMAGE img;
    ASSERT_TRUE(GetCursorImage(arrow, &img));
    EXPECT_EQ(img.xHotSpot, 0);
    int lowest = -1;
    // Mask rows are 4 bytes for 32 pixels. A set AND bit keeps the screen, so a byte other than
    // 0xFF holds at least one opaque pixel.
    for (int row = 0; row < 32; ++row) {
        bool visible = false;
        for (int b = 0; b < 4; ++b)
            if (img.andMask[row * 4 + b] != 0xFF) visible = true;
        if (visible) lowest = row;
    }
    EXPECT_EQ(lowest, 18);
    for (LPCSTR id : {IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_SIZEWE, IDC_SIZENS, IDC_SIZENWSE,
                      IDC_SIZENESW, IDC_SIZE, IDC_UPARROW})
        EXPECT_NE(LoadCursor(0, id), 0);
    EXPECT_EQ(LoadCursor(0, MAKEINTRESOURCE(1)), 0);
    EXPECT_FALSE(GetCursorImage(0, &img));
    SetCursor(arrow);
    SetCursorPos(500, 400);
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 500);
    // The cursor is laid over the screen, never drawn into it.
    popup(480, 380, 100, 100, RGB(255, 255, 255));
    h.runUntilIdle();
    // The point lies inside the pop-up, one right and two below the cursor position, and must
    // still show the window's own white.
    EXPECT_EQ(h.pixel(501, 402), RGB(255, 255, 255));
    // ShowCursor returns the new display count: 0 goes to -1, then back to 0.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
}

TEST_F(Services, ProgramCursorsComeFromTheModulesResources) {
    HCURSOR plus = LoadCursor(0, "plus");
    ASSERT_NE(plus, 0) << "names ignore case";
    CURSORIMAGE img;
    ASSERT_TRUE(GetCursorImage(plus, &img));
    EXPECT_EQ(img.xHotSpot, 2);
    EXPECT_EQ(img.yHotSpot, 2);
    // The leftmost pixel is the high bit of its byte: (10, 10) is byte 41, shifted right by 5. AND
    // 1 with XOR 0 is transparent, AND 0 with XOR 0 black, AND 0 with XOR 1 white.
    auto andBit = [&](int x, int y) { return (img.andMask[y * 4 + x / 8] >> (7 - x % 8)) & 1; };
    auto xorBit = [&](int x, int y) { return (img.xorMask[y * 4 + x / 8] >> (7 - x % 8)) & 1; };
    EXPECT_EQ(andBit(0, 0), 1) << "transparent corner";
    EXPECT_EQ(andBit(2, 0), 0);
    EXPECT_EQ(xorBit(2, 0), 0) << "black tip";
    EXPECT_EQ(xorBit(2, 2), 1) << "white centre";
    EXPECT_EQ(andBit(10, 10), 1) << "outside the 5x5 image";
    EXPECT_EQ(LoadCursor(0, "NoSuchCursor"), 0);
    EXPECT_TRUE(DestroyCursor(plus));
    EXPECT_FALSE(GetCursorImage(plus, &img));
    EXPECT_FALSE(DestroyCursor(LoadCursor(0, IDC_ARROW))) << "shared cursors stay";
}

TEST_F(Services, ClipboardOwnsItsTextAndBridgesToTheHost) {
    HWND w = popup(0, 0, 10, 10, kRed);
    HWND other = popup(20, 0, 10, 10, kBlue);
    EXPECT_FALSE(EmptyClipboard()) << "not open";
    ASSERT_TRUE(OpenClipboard(w));
    EXPECT_FALSE(OpenClipboard(other)) << "one at a time";
    ASSERT_TRUE(EmptyClipboard());
    // Five characters and the closing zero. After SetClipboardData the block belongs to the
    // clipboard, so the test does not free it.
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 6);
    std::memcpy(GlobalLock(mem), "Caf\xE9!", 6);
    GlobalUnlock(mem);
    EXPECT_EQ(SetClipboardData(CF_TEXT, mem), mem);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(h.hostClipboard(), "Caf\xC3\xA9!") << "the host gets UTF-8";
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));

    ASSERT_TRUE(OpenClipboard(other));
    auto text = static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT)));
    EXPECT_STREQ(text, "Caf\xE9!");
    GlobalUnlock(GetClipboardData(CF_TEXT));
    rec().log.clear();
    // Opening the clipboard left w as owner; emptying it is what notifies w and makes the opener
    // the new owner.
    EmptyClipboard();
    EXPECT_EQ(rec().count(w, WM_DESTROYCLIPBOARD), 1) << "the previous owner is told";
    EXPECT_EQ(GetClipboardData(CF_TEXT), 0);
    CloseClipboard();

    // Text another host program copied shows up as CF_TEXT.
    h.setHostClipboard("from host \xE2\x82\xAC");
    ASSERT_TRUE(OpenClipboard(w));
    text = static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT)));
    ASSERT_NE(text, nullptr);
    // The euro sign, three bytes in UTF-8, is the single byte 0x80 in the Windows ANSI code page.
    EXPECT_STREQ(text, "from host \x80");
    GlobalUnlock(GetClipboardData(CF_TEXT));
    CloseClipboard();
}

TEST_F(Services, MetricsOfThe31Look) {
    struct Case {
        int index, value;
    } cases[] = {{SM_CXSCREEN, 1024},
                 {SM_CYSCREEN, 768},
                 {SM_CXBORDER, 1},
                 {SM_CYCAPTION, 20},
                 {SM_CXFRAME, 4},
                 {SM_CXDLGFRAME, 4},
                 {SM_CYMENU, 18},
                 {SM_CXICON, 32},
                 {SM_CXCURSOR, 32},
                 {SM_CXVSCROLL, 17},
                 {SM_CYHSCROLL, 17},
                 {SM_CXSIZE, 18},
                 {999, 0},
                 {-5, 0}};
    // The last two indexes, 999 and -5, name no metric and must give 0.
    for (const Case& c : cases)
        EXPECT_EQ(GetSystemMetrics(c.index), c.value) << c.index;
    int before = h.beeps();
    MessageBeep(0);
    EXPECT_EQ(h.beeps(), before + 1);
}

} // namespace
