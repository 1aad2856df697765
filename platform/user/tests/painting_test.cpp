// Painting: update regions, erasing, visible-region clipping, uncovering, saved bits,
// redraw on resize and scrolling. Each test draws a small scene and reads its pixels.
#include "user_test_support.h"

using namespace usertest;

namespace {

// Builds small scenes of coloured windows and reads single pixels to see who painted where.
// Windows are filled with the colour kept for them in the recorder, which also counts their
// paints, so a test can tell a repaint from pixels that were just put back. Changes made by
// showing, hiding, moving or invalidating are painted when runUntilIdle runs the loop or
// UpdateWindow is called. Tests that need their own WM_PAINT or erase handling install
// rec().answer.
class Painting : public UserTest {
  protected:
    COLORREF desktop() const { return GetSysColor(COLOR_BACKGROUND); }
};

TEST_F(Painting, OverlappingPopupsArePaintedAndUncoveredInTurn) {
    // Red at the back, green over its lower right, blue over green's lower right.
    HWND red = popup(100, 100, 200, 200, kRed);
    HWND green = popup(200, 200, 200, 200, kGreen);
    HWND blue = popup(300, 300, 200, 200, kBlue);
    // The squares span 100 to 300, 200 to 400 and 300 to 500 both ways. (250, 250) is in red and
    // green and (350, 350) in green and blue, so each check shows the upper one winning.
    EXPECT_EQ(h.pixel(150, 150), kRed);
    EXPECT_EQ(h.pixel(250, 250), kGreen);
    EXPECT_EQ(h.pixel(350, 350), kBlue);
    EXPECT_EQ(h.pixel(50, 50), desktop());

    int redPaints = rec().paints[red];
    ShowWindow(blue, SW_HIDE);
    h.runUntilIdle();
    EXPECT_EQ(h.pixel(350, 350), kGreen) << "green shows where blue was";
    EXPECT_EQ(h.pixel(450, 450), desktop());
    // Red ends at 300, where blue begins, so the two share no pixel and hiding blue gives red
    // nothing to paint.
    EXPECT_EQ(rec().paints[red], redPaints) << "red was not under blue";

    DestroyWindow(green);
    h.runUntilIdle();
    EXPECT_EQ(h.pixel(250, 250), kRed);
    // Green is gone and blue still hidden, so nothing but the desktop is left here.
    EXPECT_EQ(h.pixel(350, 350), desktop());

    ShowWindow(blue, SW_SHOWNA);
    h.runUntilIdle();
    EXPECT_EQ(h.pixel(350, 350), kBlue);
    // Moving without a Z-order change uncovers the old place.
    SetWindowPos(blue, 0, 600, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    h.runUntilIdle();
    EXPECT_EQ(h.pixel(350, 350), desktop());
    EXPECT_EQ(h.pixel(650, 150), kBlue);
    // Red took the activation when green went, so it rose above the hidden blue; shown
    // without a Z-order change, blue stays below it.
    SetWindowPos(red, 0, 550, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    h.runUntilIdle();
    // Red now covers 550 to 750 by 50 to 250 and blue 600 to 800 by 100 to 300. This point is in
    // both; (760, 260) is in blue alone.
    EXPECT_EQ(h.pixel(650, 150), kRed) << "red is above blue";
    EXPECT_EQ(h.pixel(760, 260), kBlue);
    BringWindowToTop(blue);
    h.runUntilIdle();
    EXPECT_EQ(h.pixel(650, 150), kBlue);
}

TEST_F(Painting, ChildrenAndSiblingsAreClippedByTheirStyles) {
    HWND parent = popup(100, 100, 300, 200, kRed, "Test", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    // On the screen a covers 110 to 210 and the second child 160 to 260 both ways, so (130, 130)
    // is in a alone and (180, 180) in both.
    HWND a = child(parent, 1, 10, 10, 100, 100, kGreen, WS_CLIPSIBLINGS);
    child(parent, 2, 60, 60, 100, 100, kBlue, WS_CLIPSIBLINGS);
    EXPECT_EQ(h.pixel(130, 130), kGreen);
    EXPECT_EQ(h.pixel(180, 180), kBlue) << "b is above a";
    EXPECT_EQ(h.pixel(350, 250), kRed);
    // A repaint of the parent and of a never draws over what lies above them.
    InvalidateRect(parent, nullptr, TRUE);
    // Paints at once, without the loop. WS_CLIPCHILDREN keeps the parent's fill off the children;
    // for a, WS_CLIPSIBLINGS keeps its fill off the child above.
    UpdateWindow(parent);
    InvalidateRect(a, nullptr, TRUE);
    UpdateWindow(a);
    EXPECT_EQ(h.pixel(130, 130), kGreen);
    EXPECT_EQ(h.pixel(180, 180), kBlue);
    // A DC from GetDC is clipped the same way.
    HDC dc = GetDC(a);
    RECT all{0, 0, 100, 100};
    HBRUSH y = CreateSolidBrush(kYellow);
    // The rectangle is the whole client area of a, overlap included, so only the DC's clipping can
    // save the blue pixel at (180, 180).
    FillRect(dc, &all, y);
    DeleteObject(y);
    ReleaseDC(a, dc);
    EXPECT_EQ(h.pixel(120, 120), kYellow);
    EXPECT_EQ(h.pixel(180, 180), kBlue);
    EXPECT_EQ(h.pixel(350, 250), kRed);
    // Windows above are excluded always: a top-level window over the parent.
    HWND over = popup(100, 100, 40, 40, kBlue);
    (void)over;
    // The new popup covers 100 to 140, so a fill of a must miss (125, 125) and still reach (145,
    // 145).
    dc = GetDC(a);
    HBRUSH g = CreateSolidBrush(kGreen);
    FillRect(dc, &all, g);
    DeleteObject(g);
    ReleaseDC(a, dc);
    EXPECT_EQ(h.pixel(125, 125), kBlue);
    EXPECT_EQ(h.pixel(145, 145), kGreen);
}

TEST_F(Painting, BeginPaintReportsTheUpdateAreaAndEraseWithTheClassBrush) {
    HWND w = popup(0, 0, 100, 100, kRed);
    RECT paint{};
    // Starts as TRUE so that the EXPECT_FALSE below also proves that the handler ran.
    BOOL erased = TRUE;
    rec().answer = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (hwnd != w || m != WM_PAINT) return false;
        PAINTSTRUCT ps;
        // BeginPaint sends WM_ERASEBKGND, which this handler passes on. The default handling fills
        // the update area, and so fErase comes back as FALSE.
        BeginPaint(hwnd, &ps);
        paint = ps.rcPaint;
        erased = ps.fErase;
        EndPaint(hwnd, &ps);
        return true;
    };
    RECT r{10, 20, 30, 40};
    InvalidateRect(w, &r, TRUE);
    RECT u;
    EXPECT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_EQ(u.left, 10);
    EXPECT_EQ(u.bottom, 40);
    h.runUntilIdle();
    EXPECT_EQ(paint.left, 10);
    EXPECT_EQ(paint.top, 20);
    EXPECT_EQ(paint.right, 30);
    EXPECT_EQ(paint.bottom, 40);
    EXPECT_FALSE(erased) << "DefWindowProc erased with the class brush";
    // The handler draws nothing, so the area shows the class brush and not the red used by the
    // recorder.
    EXPECT_EQ(h.pixel(15, 25), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(h.pixel(50, 50), kRed) << "outside the update area nothing changed";
    EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));
    ValidateRect(w, nullptr);
    InvalidateRect(w, &r, FALSE);
    // Validating the same rectangle cancels the invalidation before any WM_PAINT is made.
    ValidateRect(w, &r);
    EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));
}

TEST_F(Painting, WmPaintComesAgainOnlyWhenThePainterInvalidatedAgain) {
    HWND w = popup(0, 0, 50, 50, kRed);
    int paints = 0;
    rec().answer = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (hwnd != w || m != WM_PAINT) return false;
        ++paints;
        // The first paint leaves a new update area behind, which earns a second WM_PAINT. The
        // second call skips BeginPaint and leaves its area as it is, and that must not bring a
        // third, or the loop would never become idle.
        if (paints == 1) {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            InvalidateRect(hwnd, nullptr, FALSE); // one more frame, please
        }
        return true; // the second time it does not paint at all
    };
    InvalidateRect(w, nullptr, FALSE);
    h.runUntilIdle();
    EXPECT_EQ(paints, 2) << "asked again after its own invalidation, not after a refusal";
}

TEST_F(Painting, AWindowThatAnswersEraseKeepsWhatWasThere) {
    popup(0, 0, 200, 200, kRed);
    HWND glass = CreateWindow("Test", "", WS_POPUP, 50, 50, 50, 50, 0, 0, 0, nullptr);
    // Installed while glass is still hidden, so its first erase is caught as well.
    rec().answer = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (hwnd != glass) return false;
        if (m == WM_ERASEBKGND) {
            // A result of 1 says the background is done, so nothing is filled and the red pixels
            // below stay.
            r = 1;
            return true;
        }
        if (m == WM_PAINT) {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            SetPixel(ps.hdc, 0, 0, kBlue); // one pixel of its own
            EndPaint(hwnd, &ps);
            return true;
        }
        return false;
    };
    ShowWindow(glass, SW_SHOWNA);
    h.runUntilIdle();
    EXPECT_EQ(h.pixel(50, 50), kBlue);
    EXPECT_EQ(h.pixel(75, 75), kRed) << "the red below still shows";
}

TEST_F(Painting, SaveBitsPopupPutsTheScreenBackWithoutRepaintingBelow) {
    HWND below = popup(0, 0, 300, 300, kRed);
    HWND tip = CreateWindow("TestSave", "", WS_POPUP, 100, 100, 60, 20, 0, 0, 0, nullptr);
    rec().colour[tip] = kYellow;
    ShowWindow(tip, SW_SHOWNA);
    h.runUntilIdle();
    EXPECT_EQ(h.pixel(110, 110), kYellow);
    // Counted while the popup is up; the same number after hiding it means the red came from the
    // saved copy.
    int paints = rec().paints[below];
    ShowWindow(tip, SW_HIDE);
    h.runUntilIdle();
    EXPECT_EQ(h.pixel(110, 110), kRed);
    EXPECT_EQ(rec().paints[below], paints) << "restored from the saved bits";
    // When the window below changed while covered, the copy is stale: it repaints.
    ShowWindow(tip, SW_SHOWNA);
    h.runUntilIdle();
    // The window below turns green while partly covered. Putting the saved red back would now be
    // wrong, so hiding the popup has to end in a repaint.
    rec().colour[below] = kGreen;
    InvalidateRect(below, nullptr, TRUE);
    h.runUntilIdle();
    EXPECT_EQ(h.pixel(110, 110), kYellow);
    ShowWindow(tip, SW_HIDE);
    h.runUntilIdle();
    EXPECT_EQ(h.pixel(110, 110), kGreen);
    DestroyWindow(tip);
}

TEST_F(Painting, ResizingRepaintsTheWholeClientOnlyWithRedrawStyles) {
    struct Case {
        const char* cls;
        bool whole;
    };
    for (Case c : {Case{"Test", false}, Case{"TestRedraw", true}}) {
        HWND w = popup(0, 0, 100, 100, kRed, c.cls);
        RECT paint{};
        rec().answer = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT&) {
            if (hwnd == w && m == WM_PAINT) {
                PAINTSTRUCT ps;
                BeginPaint(hwnd, &ps);
                paint = ps.rcPaint;
                EndPaint(hwnd, &ps);
                return true;
            }
            return false;
        };
        SetWindowPos(w, 0, 0, 0, 150, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        h.runUntilIdle();
        // The width grows from 100 to 150. Without the redraw styles only the new strip from 100
        // to 150 is painted; with them the paint starts at 0.
        EXPECT_EQ(paint.left, c.whole ? 0 : 100) << c.cls;
        EXPECT_EQ(paint.right, 150) << c.cls;
        // The handler holds references to w and paint, which end with this pass. It is removed so
        // that the popup of the next pass cannot call it.
        rec().answer = nullptr;
        DestroyWindow(w);
    }
}

TEST_F(Painting, ScrollWindowMovesThePixelsAndInvalidatesTheUncoveredStrip) {
    HWND w = popup(0, 0, 100, 100, kRed);
    HDC dc = GetDC(w);
    RECT top{0, 0, 100, 10};
    HBRUSH b = CreateSolidBrush(kBlue);
    FillRect(dc, &top, b);
    DeleteObject(b);
    ReleaseDC(w, dc);
    // Empties the update area, so that GetUpdateRect below reports nothing but the strip left by
    // the scroll.
    ValidateRect(w, nullptr);
    // Rows 0 to 9 move to 20 to 29, where row 25 is read. Rows 0 to 19 are uncovered and become
    // the update area.
    ScrollWindow(w, 0, 20, nullptr, nullptr);
    EXPECT_EQ(h.pixel(50, 25), kBlue) << "the blue band moved down by 20";
    RECT u;
    ASSERT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_EQ(u.top, 0);
    EXPECT_EQ(u.bottom, 20);
    h.runUntilIdle();
    EXPECT_EQ(h.pixel(50, 5), kRed);
    // The band lies outside the update area, so the repaint that turned the strip red has not
    // touched it.
    EXPECT_EQ(h.pixel(50, 25), kBlue);
}

} // namespace
