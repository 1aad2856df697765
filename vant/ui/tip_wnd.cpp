// CTipWnd: size, placement and the three box styles of a tip.
#include "tip_wnd.h"

#include <w16/automation.h>
#include <w16/gdi.h>

namespace {

constexpr COLORREF kTipYellow = RGB(255, 255, 128);
constexpr int kRightEdgeGap = 6;

// The total for both sides: 4 pixels each for the edges of the 3D box, 1 each for a plain outline.
// OnPaint's inset for style 2 has to match.
int PadOf(int nStyle) {
    return nStyle == 2 ? 8 : 2;
}

// Puts the old pen back so that the caller can delete its own. Polyline leaves out the last point,
// so a closed path relies on its first segment to paint the corner.
void Line(HDC dc, HPEN pen, std::initializer_list<POINT> points) {
    HGDIOBJ old = ::SelectObject(dc, pen);
    ::Polyline(dc, points.begin(), static_cast<int>(points.size()));
    ::SelectObject(dc, old);
}

} // namespace

BEGIN_MESSAGE_MAP(CTipWnd, CWnd)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_MOUSEACTIVATE()
ON_MESSAGE(WM_AUTOMATIONDESCRIBE, OnDescribe)
END_MESSAGE_MAP()

CTipWnd::CTipWnd(LPCSTR lpszClass) : m_strClass(lpszClass ? lpszClass : "") {}

// The added "1" gives one digit's width of side margin, and a quarter of the height is added
// vertically. A measured 50 by 16 becomes 52 by 22 in styles 0 and 1, and 58 by 28 in style 2.
// Without a screen DC the size is just the padding.
CSize CTipWnd::TipSize(LPCSTR lpszText, CFont* pFont, int nStyle) {
    CString measured = CString(lpszText ? lpszText : "") + "1";
    CSize extent(0, 0);
    if (HDC dc = ::GetDC(0)) {
        HGDIOBJ old = pFont && pFont->m_hObject ? ::SelectObject(dc, pFont->m_hObject) : 0;
        DWORD e = ::GetTextExtent(dc, measured, measured.GetLength());
        extent = CSize(LOWORD(e), HIWORD(e));
        if (old) ::SelectObject(dc, old);
        ::ReleaseDC(0, dc);
    }
    const int pad = PadOf(nStyle);
    return CSize(extent.cx + pad, extent.cy + extent.cy / 4 + pad);
}

// Creates the window hidden and shows it without activation. An unknown style falls back to 0, the
// plain rectangle.
BOOL CTipWnd::ShowTip(CPoint pt, int nStyle) {
    if (nStyle < 0 || nStyle > 2) nStyle = 0;
    const CSize size = TipSize(m_strText, m_pFont, nStyle);
    const int screen = ::GetSystemMetrics(SM_CXSCREEN);
    int x = pt.x;
    // Shifts a tip that would run off the right: on a screen 640 wide, one 100 wide starts at 534
    // at most. The y position is taken as given.
    if (x + size.cx > screen - kRightEdgeGap) x = screen - size.cx - kRightEdgeGap;
    if (!CreateEx(0, m_strClass, nullptr, WS_POPUP, x, pt.y, size.cx, size.cy, 0, 0)) return FALSE;
    // Set before the window is shown, because OnPaint chooses the box by it.
    m_nStyle = static_cast<short>(nStyle);
    ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

BOOL CTipWnd::PreCreateWindow(CREATESTRUCT&) {
    return TRUE; // the bar's own class, used as it is
}

// The object ends with its window, so it must come from new, and no pointer to it may be used once
// the window is destroyed.
void CTipWnd::PostNcDestroy() {
    delete this;
}

BOOL CTipWnd::OnEraseBkgnd(CDC*) {
    // What the screen showed stays where the box does not reach (corners, row and column 0).
    return TRUE;
}

int CTipWnd::OnMouseActivate(CWnd*, UINT, UINT) {
    return MA_NOACTIVATE;
}

// Draws from the outside in, and the order matters: later lines cover parts of earlier ones.
void CTipWnd::Draw3DBox(HDC dc, int w, int h) {
    HPEN black = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HPEN light = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN face = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNFACE));
    HPEN shadow = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    // The old pen and brush are kept to be selected again at the end, since a pen still selected
    // in a DC must not be deleted.
    HGDIOBJ oldPen = ::SelectObject(dc, black);
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(LTGRAY_BRUSH));
    // Inset 1: a black frame at x 1, y 1, x w-1 and y h-1, grey inside.
    ::Rectangle(dc, 1, 1, w - 1, h - 1);
    // Rectangle stops one pixel short of its right and bottom arguments, so this path puts the
    // frame at w-1 and h-1. The rectangle's own black edge at w-2 and h-2 is covered by the next
    // two lines.
    Line(dc, black, {{1, h - 1}, {1, 1}, {w - 1, 1}, {w - 1, h - 1}, {1, h - 1}});
    // Inset 2: raised.
    Line(dc, light, {{2, h - 2}, {2, 2}, {w - 1, 2}});
    // Starting at y 3 and stopping short of x 2 leaves both end corners in the light colour.
    Line(dc, shadow, {{w - 2, 3}, {w - 2, h - 2}, {2, h - 2}});
    // Inset 3: the face between the two edges.
    Line(dc, face, {{3, h - 3}, {3, 3}, {w - 3, 3}, {w - 3, h - 3}, {3, h - 3}});
    // Inset 4: sunken.
    Line(dc, shadow, {{4, h - 4}, {4, 4}, {w - 4, 4}});
    Line(dc, light, {{w - 4, 5}, {w - 4, h - 4}, {4, h - 4}});
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
    ::DeleteObject(black);
    ::DeleteObject(light);
    ::DeleteObject(face);
    ::DeleteObject(shadow);
}

// Draws the box for the style, then the text centred on one line. The DC's earlier objects and
// settings are put back before it is released.
void CTipWnd::OnPaint() {
    CPaintDC paint(this);
    HDC dc = paint.m_hDC;
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    CRect text = client;
    if (m_nStyle == 2) {
        Draw3DBox(dc, w, h);
        text.InflateRect(-4, -4);
    } else {
        HBRUSH yellow = ::CreateSolidBrush(kTipYellow);
        HGDIOBJ old = ::SelectObject(dc, yellow);
        if (m_nStyle == 1)
            ::RoundRect(dc, 0, 0, w, h, 5, 10);
        else
            ::Rectangle(dc, 0, 0, w, h);
        ::SelectObject(dc, old);
        ::DeleteObject(yellow);
    }
    // Stays 0 when the tip has no font; the DC's current font is then used, as in TipSize, and
    // nothing is restored below.
    HGDIOBJ oldFont = m_pFont && m_pFont->m_hObject ? ::SelectObject(dc, m_pFont->m_hObject) : 0;
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = ::SetTextColor(dc, RGB(0, 0, 0));
    ::DrawText(dc, m_strText, m_strText.GetLength(), &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    ::SetTextColor(dc, oldColour);
    ::SetBkMode(dc, oldMode);
    if (oldFont) ::SelectObject(dc, oldFont);
}

// Reports the text and box style into the field list whose address arrives in lParam.
LRESULT CTipWnd::OnDescribe(WPARAM, LPARAM lParam) {
    auto* fields = reinterpret_cast<LPAUTOMATIONFIELDS>(lParam);
    AutomationFieldText(fields, "tip", m_strText);
    AutomationFieldInt(fields, "boxStyle", m_nStyle);
    return 0;
}
