// The tip window: its size, its place at the screen's right edge, the pixels of its three
// box styles, what it leaves of the screen, and its end.
#include "bars_fixture.h"
#include "tip_wnd.h"

#include <w16/gdi.h>

using namespace bars_test;

namespace {

constexpr COLORREF kYellow = RGB(255, 255, 128);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A copy of a piece of the screen. at() takes positions relative to the top left corner of rect,
// not screen positions.
struct Grab {
    CRect rect;
    std::vector<COLORREF> px; // row by row over rect
    COLORREF at(int x, int y) const { return px[static_cast<size_t>(y * rect.Width() + x)]; }
};

// Reads row by row, the order at() relies on. The right and bottom edges are not included, as
// usual for a CRect.
Grab Take(const w16testing::Harness& h, const CRect& r) {
    Grab g{r, {}};
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            g.px.push_back(h.pixel(x, y));
    return g;
}

// A tip shown at pt, painted; the caller closes it.
CTipWnd* Show(CToolTipBar& bar, const char* text, int style, CPoint pt) {
    // The tip deletes itself when its window is destroyed, so a caller only closes the window.
    // Only a tip whose ShowTip failed is deleted here. Text and font are set first because ShowTip
    // needs both for the size.
    auto* tip = new CTipWnd(bar.m_strTipClass);
    tip->SetText(text);
    tip->m_pFont = bar.m_pTipFont;
    if (!tip->ShowTip(pt, style)) {
        delete tip;
        return nullptr;
    }
    return tip;
}

CRect WindowRect(HWND hwnd) {
    CRect r;
    ::GetWindowRect(hwnd, &r);
    return r;
}

} // namespace

TEST_F(VantBarsTest, TipSizeIsTheTextAndAOneWithTheMarginAndAQuarterMoreHeight) {
    Run({[&] {
        CToolTipBar& bar = Frame().m_wndToolBar;
        HDC dc = ::GetDC(0);
        // The extents are measured with the tip's own font; with the default font of the screen DC
        // the expected sizes would be different.
        HGDIOBJ old = ::SelectObject(dc, bar.m_pTipFont->m_hObject);
        // The tip is as wide as its text with a "1" added, so "Fees" is measured as "Fees1" and
        // the empty text as "1". The result packs the width in the low word and the height in the
        // high word.
        const DWORD fees1 = ::GetTextExtent(dc, "Fees1", 5);
        const DWORD one = ::GetTextExtent(dc, "1", 1);
        ::SelectObject(dc, old);
        ::ReleaseDC(0, dc);
        // The pad is the total added to each dimension: 2 for the plain boxes and 8 for style 2.
        // Style 9 is out of range and must be treated as style 0.
        struct Case {
            const char* text;
            int style;
            DWORD extent;
            int pad;
        };
        for (const Case& c :
             {Case{"Fees", 0, fees1, 2}, Case{"Fees", 1, fees1, 2}, Case{"Fees", 2, fees1, 8},
              Case{"Fees", 9, fees1, 2}, Case{"", 1, one, 2}}) {
            SCOPED_TRACE(std::string(c.text) + " style " + std::to_string(c.style));
            CTipWnd* tip = Show(bar, c.text, c.style, {300, 300});
            ASSERT_NE(tip, nullptr);
            const int cx = LOWORD(c.extent), cy = HIWORD(c.extent);
            CRect r = WindowRect(tip->m_hWnd);
            EXPECT_EQ(r.TopLeft(), CPoint(300, 300));
            EXPECT_EQ(r.Width(), cx + c.pad);
            // The division drops the remainder: a text 13 pixels high gives 13 + 3 + 2 = 18 in
            // style 1.
            EXPECT_EQ(r.Height(), cy + cy / 4 + c.pad);
            EXPECT_EQ(tip->m_nStyle, c.style > 2 ? 0 : c.style);
            tip->DestroyWindow();
        }
    }});
}

TEST_F(VantBarsTest, ATipNearTheRightEdgeEndsSixPixelsBeforeIt) {
    Run({[&] {
        CToolTipBar& bar = Frame().m_wndToolBar;
        const int screen = ::GetSystemMetrics(SM_CXSCREEN);
        // Ten pixels are too few for this text, so the tip must move left until its right edge is
        // at screen - 6, for example 634 on a screen 640 wide. The top stays as asked.
        CTipWnd* tip = Show(bar, "Compare Rates", 1, {screen - 10, 200});
        ASSERT_NE(tip, nullptr);
        CRect r = WindowRect(tip->m_hWnd);
        EXPECT_EQ(r.right, screen - 6);
        EXPECT_EQ(r.top, 200);
        // The width is kept before the window goes, because the second tip is placed so that it
        // just fits.
        const int w = r.Width();
        tip->DestroyWindow();
        // Exactly at the limit it stays where it was put.
        tip = Show(bar, "Compare Rates", 1, {screen - 6 - w, 200});
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(WindowRect(tip->m_hWnd).left, screen - 6 - w);
        tip->DestroyWindow();
    }});
}

TEST_F(VantBarsTest, TheThreeBoxStylesDrawTheirPixelsAndLeaveTheRest) {
    Run({[&] {
        CToolTipBar& bar = Frame().m_wndToolBar;
        const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
        const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
        const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
        const CPoint at(500, 420);
        // Holds the pixels of style 0 until style 5 is compared with them, so 0 has to come before
        // 5 in the loop.
        std::vector<COLORREF> styleZero;
        for (int style : {0, 1, 2, 5}) {
            SCOPED_TRACE("style " + std::to_string(style));
            // Finishes pending painting first; otherwise the grab below could hold pixels that
            // change later and the comparison at the end would fail.
            h->runUntilIdle();
            // The size is computed without a window, so the area can be grabbed before the tip
            // covers it.
            const CSize size = CTipWnd::TipSize("Fees", bar.m_pTipFont, style);
            const Grab before = Take(*h, CRect(at, size));
            CTipWnd* tip = Show(bar, "Fees", style, at);
            ASSERT_NE(tip, nullptr);
            // The handle is copied because the tip object is gone after the close, when IsWindow
            // still needs it.
            HWND hwnd = tip->m_hWnd;
            h->runUntilIdle();
            const Grab g = Take(*h, WindowRect(hwnd));
            const int w = g.rect.Width(), hh = g.rect.Height();
            // The middle of each side is sampled so that corners, which differ between the styles,
            // do not matter.
            const int mx = w / 2, my = hh / 2;
            if (style == 2) {
                // Row 0 and column 0 are never drawn: the screen shows through.
                for (int x = 0; x < w; ++x)
                    EXPECT_EQ(g.at(x, 0), before.at(x, 0)) << x;
                for (int y = 0; y < hh; ++y)
                    EXPECT_EQ(g.at(0, y), before.at(0, y)) << y;
                // The box is built in rings from the outside in: black at 1 and w - 1, highlight
                // at 2 against shadow at w - 2, button face at 3 and w - 3, then shadow at 4
                // against highlight at w - 4. The swap from ring 2 to ring 4 makes a raised edge
                // around a sunken one.
                EXPECT_EQ(g.at(1, 1), kBlack);
                EXPECT_EQ(g.at(w - 1, my), kBlack);
                EXPECT_EQ(g.at(mx, hh - 1), kBlack);
                EXPECT_EQ(g.at(w - 1, hh - 1), kBlack);
                EXPECT_EQ(g.at(2, my), light);
                EXPECT_EQ(g.at(mx, 2), light);
                EXPECT_EQ(g.at(w - 2, 2), light); // the highlight runs to w-2
                EXPECT_EQ(g.at(w - 2, my), shadow);
                EXPECT_EQ(g.at(mx, hh - 2), shadow);
                EXPECT_EQ(g.at(2, hh - 2), light); // the highlight starts there
                EXPECT_EQ(g.at(3, my), face);
                EXPECT_EQ(g.at(w - 3, my), face);
                EXPECT_EQ(g.at(4, my), shadow);
                EXPECT_EQ(g.at(mx, 4), shadow);
                EXPECT_EQ(g.at(w - 4, my), light);
                EXPECT_EQ(g.at(mx, hh - 4), light);
                // The inside starts at 5, after the last ring, and has a fixed grey, not a system
                // colour.
                EXPECT_EQ(g.at(5, 5), RGB(192, 192, 192));
            } else {
                EXPECT_EQ(g.at(mx, 0), kBlack);
                EXPECT_EQ(g.at(mx, hh - 1), kBlack);
                EXPECT_EQ(g.at(0, my), kBlack);
                EXPECT_EQ(g.at(w - 1, my), kBlack);
                EXPECT_EQ(g.at(1, my), kYellow);
                EXPECT_EQ(g.at(w - 2, 1 + hh / 4), kYellow);
                // Only style 1 is rounded; styles 0 and 5 fill their corners with the black frame.
                if (style == 1) {
                    // The rounded corners keep what the screen showed.
                    EXPECT_EQ(g.at(0, 0), before.at(0, 0));
                    EXPECT_EQ(g.at(w - 1, hh - 1), before.at(w - 1, hh - 1));
                } else {
                    EXPECT_EQ(g.at(0, 0), kBlack);
                    EXPECT_EQ(g.at(w - 1, hh - 1), kBlack);
                    EXPECT_EQ(g.at(1, 1), kYellow);
                }
            }
            // The text is drawn in black inside the box.
            int inked = 0;
            // The inset of 5 leaves out the frame and the rings of all styles, so the black pixels
            // counted here can only be text. Each match adds 1.
            for (int y = 5; y < hh - 5; ++y)
                for (int x = 5; x < w - 5; ++x)
                    inked += g.at(x, y) == kBlack;
            EXPECT_GT(inked, 10);
            if (style == 0) styleZero = g.px;
            // Style 5 is out of range and has to match style 0 pixel for pixel.
            if (style == 5) {
                EXPECT_EQ(g.px, styleZero);
            }

            // A posted close ends the window and the object; the screen comes back.
            tip->PostMessage(WM_CLOSE);
            h->runUntilIdle();
            EXPECT_FALSE(::IsWindow(hwnd));
            EXPECT_EQ(Take(*h, CRect(at, size)).px, before.px);
        }
    }});
}

TEST_F(VantBarsTest, TipsOfEachStyleOverTheBars) {
    Run({[&] {
        CMainFrame& f = Frame();
        struct Case {
            CToolTipBar* bar;
            int item;
            int style;
            const char* shot;
        };
        for (const Case& c : {Case{&f.m_wndToolBar, 7, 0, "vant_tip_style0.png"},
                              Case{&f.m_wndZoneBar, 4, 1, "vant_tip_style1.png"},
                              Case{&f.m_wndPalette, 3, 2, "vant_tip_style2.png"}}) {
            // Each bar gets a different style, so the three pictures cover all the styles as well
            // as all three bars.
            c.bar->SetBoxStyle(c.style);
            POINT at = ItemCentre(*c.bar, c.item);
            h->moveTo(at.x, at.y);
            // The first check starts the wait for the item under the mouse, and the second, after
            // the harness clock has moved on by 501, has to show the tip. No real time passes.
            c.bar->CheckTip();
            h->advanceClock(501);
            c.bar->CheckTip();
            ASSERT_NE(c.bar->m_pTipWnd, nullptr) << c.shot;
            // Showing a tip must not take the activation away from the main window.
            EXPECT_EQ(::GetActiveWindow(), f.m_hWnd);
            h->runUntilIdle();
            h->saveScreenshot(Shot(c.shot));
            // The tip is removed before the next bar is tried, so it cannot appear in the next
            // picture.
            c.bar->KillTip(TRUE);
            h->runUntilIdle();
        }
    }});
}
