// Message boxes through the harness: answered by keyboard and mouse, modal over their
// owner, the icons drawn, the text wrapped and the box centred.
#include "menu_test_support.h"

#include "user/message_box.h"

#include <cstdlib>

using namespace menutest;

namespace {

// Opens message boxes through the harness and checks the answer returned, the pixels drawn and the
// rectangles taken. MessageBox does not return until it is answered, so a test registers its
// onWait steps first; when the box waits for input a step runs, looks at the open box and queues
// the key or mouse event that lets it go on. Mouse tests also copy their text into lastText before
// the call, because buttonRect computes the layout again from it. Rectangles are read inside a
// step, as the window is gone once MessageBox returns.
class MessageBoxes : public MenuTest {
  protected:
    HWND box() const { return h.findByClass("#32770MB"); }
    // Screen rectangle of button i of the box on the screen.
    RECT buttonRect(HWND b, UINT type, int i) const {
        // The layout is computed anew here, not asked of the box. The result matches the screen
        // only while the font, the text, the type and the 1024 by 768 screen size agree with what
        // the box itself used.
        HDC dc = GetDC(0);
        HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        char text[512];
        GetWindowText(b, text, sizeof text);
        w16::MessageBoxLayout l = w16::layoutMessageBox(dc, lastText, type, {1024, 768});
        SelectObject(dc, old);
        ReleaseDC(0, dc);
        // Layout rectangles are relative to the client area, so the screen position of client
        // point (0,0) is the offset to add.
        POINT o{0, 0};
        ClientToScreen(b, &o);
        // Buttons count from 0 in layout order; at() throws for an index the type does not have
        // instead of reading past the end.
        w16::Rect r = l.buttons.at(static_cast<std::size_t>(i)).rect.translated(o.x, o.y);
        return r.toRECT();
    }
    // Must equal the text given to MessageBox before buttonRect is used, or the computed button
    // lies elsewhere.
    std::string lastText;
};

struct KeyAnswer {
    UINT type;
    WORD vk;
    int result;
};

} // namespace

TEST_F(MessageBoxes, KeyboardAnswers) {
    const KeyAnswer cases[] = {
        {MB_OK, VK_RETURN, IDOK},
        {MB_OK, VK_ESCAPE, IDOK}, // a box with OK alone takes Escape as OK
        {MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
        {MB_YESNOCANCEL, VK_RETURN, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, VK_RETURN, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, VK_RETURN, IDCANCEL},
        {MB_YESNOCANCEL, 'N', IDNO},
        {MB_YESNO, 'Y', IDYES},
        {MB_ABORTRETRYIGNORE, 'I', IDIGNORE},
        {MB_RETRYCANCEL, VK_ESCAPE, IDCANCEL},
        {MB_YESNOCANCEL, VK_TAB, IDNO}, // Tab moves the focus, then Enter below
    };
    HWND owner = frame();
    for (const KeyAnswer& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " key " << c.vk);
        // One step serves both kinds of row. Tab leaves the box open, so Enter is queued behind
        // it: from the default Yes the focus moves to No, and the row expects IDNO.
        h.onWait([&] {
            h.queueKey(c.vk);
            if (c.vk == VK_TAB) h.queueKey(VK_RETURN);
        });
        EXPECT_EQ(MessageBox(owner, "Save changes?", "Test", c.type), c.result);
        // A step left over would fire in the next case and press the wrong key there, so the count
        // must be back at zero.
        EXPECT_EQ(h.pendingSteps(), 0u);
    }
}

TEST_F(MessageBoxes, EscapeDoesNothingWithoutCancelOrOkAlone) {
    HWND owner = frame();
    h.onWait([&] { h.queueKey(VK_ESCAPE); });
    // This second step runs only if the box waits again after Escape, which is the proof that
    // Escape did not close it. N then ends the call.
    h.onWait([&] {
        EXPECT_NE(box(), 0) << "still open";
        h.queueKey('N');
    });
    EXPECT_EQ(MessageBox(owner, "Replace?", "Test", MB_YESNO | MB_ICONQUESTION), IDNO);
}

TEST_F(MessageBoxes, MouseAnswersAndOwnerIsDisabledMeanwhile) {
    HWND owner = frame();
    lastText = "Really?";
    // Starts as true, so the later EXPECT_FALSE also fails if the step never ran.
    bool ownerEnabled = true;
    h.onWait([&] {
        HWND b = box();
        // ASSERT leaves just the lambda, not the test; it keeps buttonRect from working on a null
        // window.
        ASSERT_NE(b, 0);
        ownerEnabled = IsWindowEnabled(owner);
        EXPECT_EQ(GetActiveWindow(), b);
        // Index 1 of Yes, No, Cancel is No. Press and release both land on its centre.
        RECT no = buttonRect(b, MB_YESNOCANCEL, 1);
        h.queuePress((no.left + no.right) / 2, (no.top + no.bottom) / 2);
        h.queueRelease((no.left + no.right) / 2, (no.top + no.bottom) / 2);
    });
    EXPECT_EQ(MessageBox(owner, lastText.c_str(), "Test", MB_YESNOCANCEL), IDNO);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(box(), 0);
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(MessageBoxes, ReleaseOffTheButtonChoosesNothing) {
    HWND owner = frame();
    lastText = "Retry?";
    h.onWait([&] {
        RECT r = buttonRect(box(), MB_RETRYCANCEL, 0);
        h.queuePress(r.left + 5, r.top + 5);
        // The press is 5 pixels inside Retry, the release 40 pixels beyond its lower right corner.
        // A box that took the press alone as the answer would return Retry, not the IDCANCEL
        // expected below.
        h.queueRelease(r.right + 40, r.bottom + 40);
    });
    h.onWait([&] {
        EXPECT_NE(box(), 0);
        h.queueKey(VK_ESCAPE);
    });
    EXPECT_EQ(MessageBox(owner, lastText.c_str(), "Test", MB_RETRYCANCEL), IDCANCEL);
}

struct IconCase {
    UINT type;
    COLORREF colour; // a colour only that icon has
};

TEST_F(MessageBoxes, IconsAreDrawnAndBeep) {
    const IconCase cases[] = {{MB_ICONSTOP, RGB(255, 0, 0)},
                              {MB_ICONEXCLAMATION, RGB(255, 255, 0)},
                              {MB_ICONQUESTION, RGB(0, 0, 255)},
                              {MB_ICONINFORMATION, RGB(0, 0, 255)}};
    const char* dir = std::getenv("W16_MENU_SHOTS");
    for (const IconCase& c : cases) {
        SCOPED_TRACE(c.type);
        // Taken before each box opens, so the check at the end sees the beeps of this box alone.
        int beeps = h.beeps();
        int found = 0;
        h.onWait([&] {
            HWND b = box();
            ASSERT_NE(b, 0);
            POINT o{0, 0};
            ClientToScreen(b, &o);
            // Searches the 80 by 80 pixels at the client area's upper left corner, where the icon
            // is expected; each match adds 1 to found.
            for (int y = o.y; y < o.y + 80; ++y)
                for (int x = o.x; x < o.x + 80; ++x)
                    found += h.pixel(x, y) == c.colour;
            // Screenshots are optional: with the variable unset, getenv gives null and nothing is
            // written.
            if (dir) {
                RECT r;
                GetWindowRect(b, &r);
                h.saveZoomedScreenshot(
                    std::string(dir) + "/message_box_" + std::to_string(c.type) + ".png", r, 3);
            }
            h.queueKey(VK_RETURN);
        });
        MessageBox(0, "Edit control out of space.", "ZephEd",
                   c.type | (c.type == MB_ICONQUESTION ? MB_YESNOCANCEL : MB_OK));
        EXPECT_GT(found, 40) << "icon pixels";
        EXPECT_EQ(h.beeps(), beeps + 1);
    }
}

TEST_F(MessageBoxes, LongTextWrapsAndTheBoxIsCentred) {
    std::string longText;
    for (int i = 0; i < 40; ++i)
        longText += "Can not remove subdirectory because it contains files. ";
    RECT shortBox{}, longBox{};
    h.onWait([&] {
        GetWindowRect(box(), &shortBox);
        h.queueKey(VK_RETURN);
    });
    MessageBox(0, "Short.", "Uninstall Error", MB_OK | MB_ICONSTOP);
    h.onWait([&] {
        GetWindowRect(box(), &longBox);
        if (const char* dir = std::getenv("W16_MENU_SHOTS"))
            h.saveScreenshot(std::string(dir) + "/message_box_long.png", false);
        h.queueKey(VK_RETURN);
    });
    MessageBox(0, longText.c_str(), "Uninstall Error", MB_OK | MB_ICONSTOP);
    int shortW = shortBox.right - shortBox.left, longW = longBox.right - longBox.left;
    int longH = longBox.bottom - longBox.top, shortH = shortBox.bottom - shortBox.top;
    EXPECT_GT(longW, shortW);
    // 1024 * 5 / 8 + 64 is 640 + 64 = 704 pixels, far less than 2200 characters would need on one
    // line.
    EXPECT_LE(longW, 1024 * 5 / 8 + 64) << "wrapped, not one long line";
    EXPECT_GT(longH, shortH + 5 * GetSystemMetrics(SM_CYMENU)) << "many lines";
    // 512 and 384 are the middle of a 1024 by 768 screen. One pixel of slack covers odd sizes: a
    // width of 301 at left 361 ends at 662, and 1023 / 2 gives 511.
    for (const RECT& r : {shortBox, longBox}) {
        EXPECT_LE(std::abs((r.left + r.right) / 2 - 512), 1);
        EXPECT_LE(std::abs((r.top + r.bottom) / 2 - 384), 1);
    }
}

TEST_F(MessageBoxes, CloseOfTheSystemMenuCancels) {
    HWND owner = frame();
    h.onWait([&] { h.queueKey(VK_F4, w16testing::Alt); });
    EXPECT_EQ(MessageBox(owner, "Quit?", "Test", MB_OKCANCEL), IDCANCEL);
    h.onWait([&] { h.queueKey(VK_F4, w16testing::Alt); });
    // With Yes and No alone, Alt+F4 has no button to stand for it, so the box waits again and this
    // step answers with Y.
    h.onWait([&] {
        EXPECT_NE(box(), 0) << "Yes/No has no answer for Close";
        h.queueKey('Y');
    });
    EXPECT_EQ(MessageBox(owner, "Quit?", "Test", MB_YESNO), IDYES);
}

TEST_F(MessageBoxes, TextTallerThanTheScreenKeepsTheBoxOnIt) {
    std::string text;
    // Even at 3 pixels a line, 300 lines need 900 pixels, more than the screen's 768, so the
    // height has to be limited.
    for (int i = 0; i < 300; ++i)
        text += "line\n";
    RECT r{};
    h.onWait([&] {
        GetWindowRect(box(), &r);
        h.queueKey(VK_RETURN);
    });
    EXPECT_EQ(MessageBox(0, text.c_str(), "Long", MB_OK), IDOK);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.bottom, 768);
}
