// The 3.1 look of the bars: button frames, etched disabled glyphs, sunken status panes.
// The test also leaves a screenshot of the sample frame in the build tree.
#include "sample_fixture.h"

#include <w16/gdi.h>

namespace {
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(192, 192, 192);
constexpr COLORREF kDark = RGB(128, 128, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);
} // namespace

TEST_F(SampleTest, ToolBarButtonsHaveABlackFrameWithRoundedCornersAndARaisedFace) {
    Run();
    CToolBar& bar = frame->m_wndToolBar;
    CRect b;
    bar.GetItemRect(0, &b);
    auto px = [&](int x, int y) { return h.clientPixel(bar.m_hWnd, b.left + x, b.top + y); };
    EXPECT_EQ(px(0, 0), kGrey) << "the corner is left out";
    EXPECT_EQ(px(1, 0), kBlack);
    EXPECT_EQ(px(0, 1), kBlack);
    EXPECT_EQ(px(1, 1), kWhite) << "highlight at the top left";
    EXPECT_EQ(px(22, 20), kDark) << "shadow at the bottom right";
    EXPECT_EQ(px(23, 21), kGrey);
}

TEST_F(SampleTest, ADisabledGlyphIsEtchedAndACheckedButtonIsSunkenAndDithered) {
    Run();
    CToolBar& bar = frame->m_wndToolBar;
    CRect other, first;
    bar.GetItemRect(bar.CommandToIndex(ID_OTHER), &other);
    bar.GetItemRect(bar.CommandToIndex(ID_FIRST), &first);
    // Glyph 4 (Other Mail) is a shape at glyph x 3..12, y 2..12; the button puts the glyph
    // at (4, 3). Disabled, the whole shape turns dark grey over a white copy one pixel
    // down and right, which shows below and right of it.
    auto at = [&](const CRect& r, int x, int y) {
        return h.clientPixel(bar.m_hWnd, r.left + x, r.top + y);
    };
    EXPECT_EQ(at(other, 4 + 3, 3 + 5), kDark);
    EXPECT_EQ(at(other, 4 + 8, 3 + 7), kDark) << "the coloured inside too";
    EXPECT_EQ(at(other, 4 + 8, 3 + 13), kWhite);
    EXPECT_EQ(at(other, 4 + 13, 3 + 7), kWhite);
    EXPECT_EQ(at(other, 4 + 2, 3 + 7), kGrey);
    // First Class is checked: shadow at the top left, a dither in the face, glyph moved by one.
    EXPECT_EQ(at(first, 1, 1), kDark);
    COLORREF a = at(first, 2, 2), b = at(first, 3, 2);
    EXPECT_NE(a, b);
    EXPECT_TRUE((a == kWhite && b == kGrey) || (a == kGrey && b == kWhite));
    // Glyph 2 has its outline at glyph x 4, from y 2; pressed in, it moves by one.
    EXPECT_EQ(at(first, 4 + 4 + 1, 3 + 2 + 1 + 2), kBlack);
}

TEST_F(SampleTest, StatusPanesAreSunkenAndShowTheirTexts) {
    Run();
    CStatusBar& bar = frame->m_wndStatusBar;
    CRect p0, p1;
    bar.GetItemRect(0, &p0);
    bar.GetItemRect(1, &p1);
    EXPECT_EQ(p1.Width(), 27 + 4);
    EXPECT_EQ(p0.right + 4, p1.left);
    EXPECT_EQ(h.clientPixel(bar.m_hWnd, p0.left, p0.top), kDark);
    EXPECT_EQ(h.clientPixel(bar.m_hWnd, p0.right - 1, p0.bottom - 1), kWhite);
    CString t;
    bar.GetPaneText(1, t);
    EXPECT_EQ(t, "7");
    h.saveScreenshot(std::string(W16_BUILD_DIR) + "/framework_sample.png", false);
    CRect tools;
    frame->m_wndToolBar.GetWindowRect(&tools);
    h.saveZoomedScreenshot(std::string(W16_BUILD_DIR) + "/framework_toolbar_zoom.png",
                           RECT{tools.left, tools.top, tools.left + 260, tools.bottom}, 4);
}

TEST_F(SampleTest, ADialogIsLightGreyWithBlackLabels) {
    int black = 0, grey = 0, other = 0;
    Run({[&] {
        frame->PostMessage(WM_COMMAND, ID_CHOOSE);
        h.onWait([&] {
            CWnd* dlg = CWnd::GetActiveWindow();
            HWND label = GetWindow(dlg->m_hWnd, GW_CHILD);
            char text[32] = "";
            for (; label; label = GetWindow(label, GW_HWNDNEXT)) {
                GetWindowText(label, text, sizeof text);
                if (std::string(text) == "&Topics:") break;
            }
            ASSERT_NE(label, 0);
            CRect r;
            GetClientRect(label, &r);
            for (int y = 0; y < r.bottom; ++y)
                for (int x = 0; x < r.right; ++x) {
                    COLORREF c = h.clientPixel(label, x, y);
                    (c == kBlack ? black : c == kGrey ? grey : other)++;
                }
            h.saveScreenshot(std::string(W16_BUILD_DIR) + "/framework_dialog.png", false);
            h.queueKey(VK_ESCAPE);
        });
    }});
    EXPECT_GT(black, 10);
    EXPECT_GT(grey, black);
    EXPECT_EQ(other, 0);
}
