// CToolBar: item layout, the 3.1 button look, click tracking and the idle update.
#include <fw/app.h>
#include <fw/cmd_ui.h>
#include <fw/frame.h>
#include <fw/tool_bar.h>

#include <w16/automation.h>
#include <w16/gdi.h>

namespace {

// Used by DrawButton to stamp a disabled glyph: black mask pixels take the selected brush and
// white ones leave the button face alone.
constexpr DWORD kRopPSDPxax = 0x00B8074A; // where the source is black, the brush; else keep
// Used by DrawButton for a checked glyph: white mask pixels, which are glyph background, take the
// dither brush, and the glyph's own pixels stay.
constexpr DWORD kRopDSPDxax = 0x00E20746; // where the source is white, the brush; else keep
// The bits that change while the bar is in use. OnDescribe reports them as the state and
// everything else as the style.
constexpr UINT kStateBits = TBBS_PRESSED | TBBS_CHECKED | TBBS_INDETERMINATE | TBBS_DISABLED;

// Carries an update handler's answer to one button. OnUpdateCmdUI sets bar, the index and the id
// before each DoUpdate; the overrides then read the button's style, change only their own bits and
// write it back.
class CToolCmdUI : public CCmdUI {
  public:
    // Not owned. It must be set before DoUpdate, since Enable and SetCheck use it without a check.
    CToolBar* bar = nullptr;
    void Enable(BOOL bOn) override {
        // Set even when the style turns out to be the same, so it records that a handler answered,
        // not that the button changed.
        m_bEnableChanged = TRUE;
        UINT style = bar->GetButtonStyle(static_cast<int>(m_nIndex));
        UINT next = bOn ? (style & ~TBBS_DISABLED) : (style | TBBS_DISABLED);
        // A disabled button cannot stay pressed.
        if (!bOn) next &= ~TBBS_PRESSED;
        // Unchanged styles are not written back, so the idle update does not repaint a button for
        // nothing.
        if (next != style) bar->SetButtonStyle(static_cast<int>(m_nIndex), next);
    }
    // 1 means checked and 2 means indeterminate. Any other value clears both bits, so the two are
    // never set together here.
    void SetCheck(int nCheck) override {
        UINT style = bar->GetButtonStyle(static_cast<int>(m_nIndex));
        UINT next = style & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
        if (nCheck == 1)
            next |= TBBS_CHECKED;
        else if (nCheck == 2)
            next |= TBBS_INDETERMINATE;
        if (next != style) bar->SetButtonStyle(static_cast<int>(m_nIndex), next);
    }
    // Buttons show only an image, so a text meant for a menu item is dropped.
    void SetText(const char*) override {}
};

} // namespace

// Bars derived from it name it as their base class.
IMPLEMENT_DYNAMIC(CToolBar, CObject)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
fw::Plain<&CToolBar::OnCancelMode>(WM_CANCELMODE),
    ON_MESSAGE(WM_AUTOMATIONDESCRIBE, OnDescribe) END_MESSAGE_MAP()

        CToolBar::CToolBar() {
    m_cxLeftBorder = 6;
    m_cyTopBorder = 3;
    m_cyBottomBorder = 3;
}

// The bar owns both GDI objects: the bitmap from LoadBitmap and the brush that PrepareDrawButton
// makes on demand.
CToolBar::~CToolBar() {
    if (m_hbmImageWell) ::DeleteObject(m_hbmImageWell);
    if (m_hbrDither) ::DeleteObject(m_hbrDither);
}

// The height passed on is the current button height, so a SetSizes call made before Create already
// counts.
BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    return CreateBar(pParentWnd, dwStyle, nID, m_sizeButton.cy);
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage) {
    // A size of zero or less is ignored as a whole, and the old sizes stay in force.
    if (sizeButton.cx <= 0 || sizeButton.cy <= 0 || sizeImage.cx <= 0 || sizeImage.cy <= 0) return;
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    m_cyDefault = sizeButton.cy;
    if (m_hWnd) Invalidate();
}

BOOL CToolBar::LoadBitmap(UINT nIDResource) {
    return LoadBitmap(MAKEINTRESOURCE(nIDResource));
}

BOOL CToolBar::LoadBitmap(LPCSTR lpszResourceName) {
    // The new bitmap is loaded before the old one is deleted, so a failed load leaves the bar with
    // the images it had.
    HBITMAP bm = fw::LoadDibResource(AfxGetInstanceHandle(), lpszResourceName);
    if (!bm) return FALSE;
    if (m_hbmImageWell) ::DeleteObject(m_hbmImageWell);
    m_hbmImageWell = bm;
    if (m_hWnd) Invalidate();
    return TRUE;
}

// Replaces all the items. An id of 0 makes a separator, and images are numbered over the real
// buttons only: ids 10, 0, 11 give image 0, a separator and image 1. A null array yields nIDCount
// separators, which SetButtonInfo can fill in later. A count outside 0 to 1024 returns FALSE and
// changes nothing.
BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
    if (nIDCount < 0 || nIDCount > 1024) return FALSE;
    // The captured index refers to the old list and would point at a different item, or past the
    // end, once the list is refilled.
    m_iButtonCapture = -1;
    m_buttons.clear();
    int image = 0;
    for (int i = 0; i < nIDCount; ++i) {
        UINT id = lpIDArray ? lpIDArray[i] : 0;
        if (id == 0)
            m_buttons.push_back({0, TBBS_SEPARATOR, m_cxDefaultSeparator});
        else
            m_buttons.push_back({id, TBBS_BUTTON, image++});
    }
    if (m_hWnd) Invalidate();
    return TRUE;
}

// Returns the first match when an id occurs twice. Separators made by SetButtons carry id 0, so a
// search for 0 can find one.
int CToolBar::CommandToIndex(UINT nIDFind) const {
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].nID == nIDFind) return static_cast<int>(i);
    return -1;
}

// Returns 0 both for a bad index and for a separator, whatever id the separator was given.
UINT CToolBar::GetItemID(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount()) return 0;
    const Button& b = m_buttons[static_cast<size_t>(nIndex)];
    return (b.nStyle & TBBS_SEPARATOR) ? 0 : b.nID;
}

// Positions are not stored; each call adds up the widths of the items before nIndex. With buttons
// 24 wide and the items button, button, separator of 8, button, the left edges lie at 0, 23, 46
// and 54 from the inside edge. A bad index gives an empty rectangle.
void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    *lpRect = RECT{0, 0, 0, 0};
    if (nIndex < 0 || nIndex >= GetCount()) return;
    CRect inside;
    if (m_hWnd) GetClientRect(&inside);
    const_cast<CToolBar*>(this)->CalcInsideRect(inside);
    int x = inside.left;
    int y = inside.top;
    for (int i = 0; i < nIndex; ++i) {
        const Button& b = m_buttons[static_cast<size_t>(i)];
        // Neighbouring buttons share their edge pixel.
        x += (b.nStyle & TBBS_SEPARATOR) ? b.iImage : m_sizeButton.cx - 1;
    }
    const Button& b = m_buttons[static_cast<size_t>(nIndex)];
    int cx = (b.nStyle & TBBS_SEPARATOR) ? b.iImage : m_sizeButton.cx;
    *lpRect = RECT{x, y, x + cx, y + m_sizeButton.cy};
}

// Separators are never hit. Neighbours overlap by one pixel, and the search runs from the left, so
// a point on the shared edge belongs to the left button.
int CToolBar::HitTest(CPoint point) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (m_buttons[static_cast<size_t>(i)].nStyle & TBBS_SEPARATOR) continue;
        CRect r;
        GetItemRect(i, &r);
        if (r.PtInRect(point)) return i;
    }
    return -1;
}

// Gives 0 for a bad index, so callers can test bits without checking the range first.
UINT CToolBar::GetButtonStyle(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[static_cast<size_t>(nIndex)].nStyle : 0;
}

// All single-button style changes by the mouse code and the idle update come through here, which
// keeps the repaint in step with the stored style.
void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
    if (nIndex < 0 || nIndex >= GetCount()) return;
    Button& b = m_buttons[static_cast<size_t>(nIndex)];
    if (b.nStyle == nStyle) return;
    // Turning a button into a separator, or back, changes what iImage means and so shifts every
    // item after it. The whole bar is repainted then, not just this item.
    bool relayout = (b.nStyle & TBBS_SEPARATOR) != (nStyle & TBBS_SEPARATOR);
    b.nStyle = nStyle;
    if (relayout && m_hWnd)
        Invalidate();
    else
        InvalidateButton(nIndex);
}

void CToolBar::SetButtonState(int nIndex, UINT nAdd, UINT nRemove) {
    // Removal comes before adding, so a bit named in both nAdd and nRemove ends up set. A bad
    // index is ignored by SetButtonStyle.
    SetButtonStyle(nIndex, (GetButtonStyle(nIndex) & ~nRemove) | nAdd);
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const {
    if (nIndex < 0 || nIndex >= GetCount()) {
        nID = 0, nStyle = 0, iImage = 0;
        return;
    }
    const Button& b = m_buttons[static_cast<size_t>(nIndex)];
    nID = b.nID, nStyle = b.nStyle, iImage = b.iImage;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
    if (nIndex < 0 || nIndex >= GetCount()) return;
    // Here iImage is a width that GetItemRect adds up, so it is held between 0 and 4096. For a
    // button it is taken as given.
    if (nStyle & TBBS_SEPARATOR) iImage = std::max(0, std::min(iImage, 4096));
    m_buttons[static_cast<size_t>(nIndex)] = {nID, nStyle, iImage};
    // The item being pressed has just been replaced, so the release must not click its successor.
    if (m_iButtonCapture == nIndex) m_iButtonCapture = -1;
    if (m_hWnd) Invalidate();
}

void CToolBar::InvalidateButton(int nIndex) {
    if (!m_hWnd) return;
    CRect r;
    GetItemRect(nIndex, &r);
    // The rectangle is empty for a bad index or a separator of width 0, and then there is nothing
    // to repaint.
    if (!r.IsRectEmpty()) InvalidateRect(&r, TRUE);
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    // Set before the base class call so that the layout works from the current button height.
    m_cyDefault = m_sizeButton.cy;
    return CControlBar::CalcFixedLayout(bStretch, bHorz);
}

// ---------------------------------------------------------------------------- drawing
BOOL CToolBar::PrepareDrawButton(DrawState& ds) {
    ds = DrawState{};
    if (!m_hbmImageWell) return FALSE;
    ds.hdcGlyphs = ::CreateCompatibleDC(0);
    ds.hdcMono = ::CreateCompatibleDC(0);
    ds.hbmMono = ::CreateBitmap(m_sizeImage.cx, m_sizeImage.cy, 1, 1, nullptr);
    if (!ds.hdcGlyphs || !ds.hdcMono || !ds.hbmMono) {
        // Some of the three may have been created. EndDrawButton tests each handle, so it can
        // release a half-filled state.
        EndDrawButton(ds);
        return FALSE;
    }
    ds.oldGlyphs = ::SelectObject(ds.hdcGlyphs, m_hbmImageWell);
    ds.oldMono = ::SelectObject(ds.hdcMono, ds.hbmMono);
    // Built on the first paint that has images, then kept for the life of the bar.
    if (!m_hbrDither) {
        // A checkerboard of the face and highlight colours for checked buttons.
        HDC screen = ::GetDC(0);
        HDC mem = ::CreateCompatibleDC(screen);
        HBITMAP pattern = ::CreateCompatibleBitmap(screen, 8, 8);
        HGDIOBJ old = ::SelectObject(mem, pattern);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ::SetPixel(mem, x, y,
                           ::GetSysColor((x + y) % 2 ? COLOR_BTNFACE : COLOR_BTNHIGHLIGHT));
        ::SelectObject(mem, old);
        m_hbrDither = ::CreatePatternBrush(pattern);
        ::DeleteObject(pattern);
        ::DeleteDC(mem);
        ::ReleaseDC(0, screen);
    }
    return TRUE;
}

// The old objects are selected back first, because a bitmap still selected into a device context
// cannot be deleted. The image bitmap is only deselected here, as the bar keeps it for the next
// paint.
void CToolBar::EndDrawButton(DrawState& ds) {
    if (ds.hdcGlyphs) {
        if (ds.oldGlyphs) ::SelectObject(ds.hdcGlyphs, ds.oldGlyphs);
        ::DeleteDC(ds.hdcGlyphs);
    }
    if (ds.hdcMono) {
        if (ds.oldMono) ::SelectObject(ds.hdcMono, ds.oldMono);
        ::DeleteDC(ds.hdcMono);
    }
    if (ds.hbmMono) ::DeleteObject(ds.hbmMono);
    ds = DrawState{};
}

// Draws the frame and face, then the glyph on top. Returns FALSE when only the body was drawn,
// because there are no images or the image number is negative.
BOOL CToolBar::DrawButton(CDC* pDC, int x, int y, int iImage, UINT nStyle, DrawState& ds) {
    HDC dc = pDC->m_hDC;
    const int cx = m_sizeButton.cx, cy = m_sizeButton.cy;
    // Pressed and checked buttons both look sunken, so their glyph moves one pixel down and right.
    const bool down = (nStyle & (TBBS_PRESSED | TBBS_CHECKED)) != 0;
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF frame = ::GetSysColor(COLOR_WINDOWFRAME);
    auto fill = [&](int l, int t, int w, int h, COLORREF c) { pDC->FillSolidRect(l, t, w, h, c); };

    // The frame, one pixel in from each corner so the corners look rounded.
    fill(x + 1, y, cx - 2, 1, frame);
    fill(x + 1, y + cy - 1, cx - 2, 1, frame);
    fill(x, y + 1, 1, cy - 2, frame);
    fill(x + cx - 1, y + 1, 1, cy - 2, frame);
    fill(x + 1, y + 1, cx - 2, cy - 2, face);
    if (nStyle & TBBS_PRESSED) {
        fill(x + 1, y + 1, cx - 2, 1, shadow);
        fill(x + 1, y + 1, 1, cy - 2, shadow);
    } else if (nStyle & TBBS_CHECKED) {
        fill(x + 1, y + 1, cx - 2, 1, shadow);
        fill(x + 1, y + 1, 1, cy - 2, shadow);
        if (m_hbrDither) {
            // Starts inside the frame and the shadow line at the top and left. The right and
            // bottom edges of a RECT are exclusive, so the fill stops just short of the frame
            // there.
            RECT r{x + 2, y + 2, x + cx - 1, y + cy - 1};
            ::FillRect(dc, &r, m_hbrDither);
        }
    } else {
        // Raised look: one light line at the top and left, two shadow lines at the bottom and
        // right. For a width of 24 the light line covers columns 1 to 21 and leaves column 22 to
        // the shadow.
        fill(x + 1, y + 1, cx - 3, 1, light);
        fill(x + 1, y + 1, 1, cy - 3, light);
        fill(x + 1, y + cy - 2, cx - 2, 1, shadow);
        fill(x + 2, y + cy - 3, cx - 3, 1, shadow);
        fill(x + cx - 2, y + 1, 1, cy - 2, shadow);
        fill(x + cx - 3, y + 2, 1, cy - 3, shadow);
    }
    if (!ds.hdcGlyphs || iImage < 0) return FALSE;

    // Centres the image with integer division. A 16 by 15 image on a 24 by 22 button is offset by
    // 4 and 3, or by 5 and 4 when the button is down.
    int gx = x + (cx - m_sizeImage.cx) / 2 + (down ? 1 : 0);
    int gy = y + (cy - m_sizeImage.cy) / 2 + (down ? 1 : 0);
    // The images lie side by side in one bitmap, so image 2 at a width of 16 starts at column 32.
    int sx = iImage * m_sizeImage.cx;
    // Copying colour to monochrome turns pixels of the source's background colour white and the
    // rest black. The first copy marks the face pixels, and the second, combined with SRCPAINT,
    // adds the highlight pixels.
    const bool needMask = (nStyle & (TBBS_DISABLED | TBBS_CHECKED)) != 0;
    if (needMask) {
        // White where the glyph shows the face or the highlight, black where it draws.
        ::PatBlt(ds.hdcMono, 0, 0, m_sizeImage.cx, m_sizeImage.cy, WHITENESS);
        ::SetBkColor(ds.hdcGlyphs, face);
        ::BitBlt(ds.hdcMono, 0, 0, m_sizeImage.cx, m_sizeImage.cy, ds.hdcGlyphs, sx, 0, SRCCOPY);
        ::SetBkColor(ds.hdcGlyphs, light);
        ::BitBlt(ds.hdcMono, 0, 0, m_sizeImage.cx, m_sizeImage.cy, ds.hdcGlyphs, sx, 0, SRCPAINT);
    }
    // Copying monochrome to colour maps black to the text colour and white to the background
    // colour. Pure black and white are needed here for the raster operations to read the mask
    // correctly.
    COLORREF oldText = ::SetTextColor(dc, RGB(0, 0, 0));
    COLORREF oldBk = ::SetBkColor(dc, RGB(255, 255, 255));
    if (nStyle & TBBS_DISABLED) {
        // Etched: the shape in the highlight colour one pixel down and right, then in the shadow.
        HBRUSH lightBrush = ::CreateSolidBrush(light);
        HBRUSH shadowBrush = ::CreateSolidBrush(shadow);
        HGDIOBJ oldBrush = ::SelectObject(dc, lightBrush);
        ::BitBlt(dc, gx + 1, gy + 1, m_sizeImage.cx, m_sizeImage.cy, ds.hdcMono, 0, 0, kRopPSDPxax);
        ::SelectObject(dc, shadowBrush);
        ::BitBlt(dc, gx, gy, m_sizeImage.cx, m_sizeImage.cy, ds.hdcMono, 0, 0, kRopPSDPxax);
        ::SelectObject(dc, oldBrush);
        ::DeleteObject(lightBrush);
        ::DeleteObject(shadowBrush);
    } else {
        ::BitBlt(dc, gx, gy, m_sizeImage.cx, m_sizeImage.cy, ds.hdcGlyphs, sx, 0, SRCCOPY);
        // A button that is both pressed and checked keeps its plain face, matching the body drawn
        // above, which dithers only when it is not pressed.
        if ((nStyle & TBBS_CHECKED) && !(nStyle & TBBS_PRESSED) && m_hbrDither) {
            // The dither shows through the glyph's background.
            HGDIOBJ oldBrush = ::SelectObject(dc, m_hbrDither);
            ::BitBlt(dc, gx, gy, m_sizeImage.cx, m_sizeImage.cy, ds.hdcMono, 0, 0, kRopDSPDxax);
            ::SelectObject(dc, oldBrush);
        }
    }
    ::SetTextColor(dc, oldText);
    ::SetBkColor(dc, oldBk);
    return TRUE;
}

void CToolBar::DoPaint(CDC* pDC) {
    CControlBar::DoPaint(pDC);
    DrawState ds;
    // The result is not needed: after a failure ds is empty, and DrawButton then leaves out the
    // glyphs.
    PrepareDrawButton(ds);
    for (int i = 0; i < GetCount(); ++i) {
        const Button& b = m_buttons[static_cast<size_t>(i)];
        if (b.nStyle & TBBS_SEPARATOR) continue;
        CRect r;
        GetItemRect(i, &r);
        if (pDC->RectVisible(&r)) DrawButton(pDC, r.left, r.top, b.iImage, b.nStyle, ds);
    }
    EndDrawButton(ds);
}

// ---------------------------------------------------------------------------- mouse
void CToolBar::OnLButtonDown(UINT, CPoint point) {
    int i = HitTest(point);
    // A click on a gap, a separator or a disabled button starts no press and goes to default
    // handling.
    if (i < 0 || (GetButtonStyle(i) & TBBS_DISABLED)) {
        Default();
        return;
    }
    // From here until release or cancel this index, not the mouse position, says which button is
    // being pressed. -1 means none.
    m_iButtonCapture = i;
    SetCapture();
    SetButtonState(i, TBBS_PRESSED, 0);
    // Paints at once, so the button is seen to go down without waiting for the queue to empty.
    UpdateWindow();
}

void CToolBar::OnMouseMove(UINT, CPoint point) {
    if (m_iButtonCapture < 0) {
        Default();
        return;
    }
    // The button pops up when the mouse is dragged off it and goes down again on return. Other
    // buttons do not react during the press.
    bool over = HitTest(point) == m_iButtonCapture;
    if (over)
        SetButtonState(m_iButtonCapture, TBBS_PRESSED, 0);
    else
        SetButtonState(m_iButtonCapture, 0, TBBS_PRESSED);
    UpdateWindow();
}

void CToolBar::OnLButtonUp(UINT, CPoint point) {
    if (m_iButtonCapture < 0) {
        Default();
        return;
    }
    // The index is copied and cleared before capture is released, so a message arriving because of
    // the release finds no press in progress.
    int i = m_iButtonCapture;
    m_iButtonCapture = -1;
    ::ReleaseCapture();
    // Being over the button is not enough. The pressed bit must still be set too, as
    // CToolCmdUI::Enable removes it when the command becomes disabled during the press.
    bool clicked = HitTest(point) == i && (GetButtonStyle(i) & TBBS_PRESSED);
    UINT style = GetButtonStyle(i) & ~TBBS_PRESSED;
    if (clicked && (style & TBBS_CHECKBOX)) {
        // A lone check box flips on each click. A grouped one is only ever switched on, so
        // clicking the chosen one again leaves it chosen.
        if ((style & TBBS_GROUP) == 0)
            style ^= TBBS_CHECKED;
        else
            style |= TBBS_CHECKED;
    }
    // Stored and painted before the command is sent, so the handler sees the new check state.
    SetButtonStyle(i, style);
    UpdateWindow();
    if (!clicked) return;
    // Last, because the command may refill or destroy this bar.
    UINT id = GetItemID(i);
    // The low word of lParam holds this bar's handle, so CWnd::OnCommand takes its control path
    // and does not ask again whether the command is enabled.
    CWnd* owner = GetOwner();
    if (owner && owner->m_hWnd)
        owner->SendMessage(WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(m_hWnd, 0));
}

void CToolBar::OnCancelMode() {
    if (m_iButtonCapture >= 0) {
        // The pressed bit is cleared while the index is still known. No command is sent for a
        // cancelled press.
        SetButtonState(m_iButtonCapture, 0, TBBS_PRESSED);
        m_iButtonCapture = -1;
        ::ReleaseCapture();
    }
    Default();
}

// ---------------------------------------------------------------------------- idle update
void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    CToolCmdUI state;
    state.bar = this;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        // Fetched afresh on each turn and not used after DoUpdate, since a handler may refill the
        // list and leave the reference dangling.
        const Button& b = m_buttons[static_cast<size_t>(i)];
        if (b.nStyle & TBBS_SEPARATOR) continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = b.nID;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
        if (GetCount() != static_cast<int>(state.m_nIndexMax)) break; // a handler changed the bar
    }
}

// Lists every item, separators included, with rectangles in screen coordinates. The record opened
// for each button is closed inside the loop, and the list itself after it.
LRESULT CToolBar::OnDescribe(WPARAM, LPARAM lParam) {
    auto* fields = reinterpret_cast<LPAUTOMATIONFIELDS>(lParam);
    AutomationFieldBeginList(fields, "buttons");
    for (int i = 0; i < GetCount(); ++i) {
        const Button& b = m_buttons[static_cast<size_t>(i)];
        CRect r;
        GetItemRect(i, &r);
        ClientToScreen(&r);
        AutomationFieldBeginRecord(fields, nullptr);
        AutomationFieldInt(fields, "id", static_cast<LONG>(b.nID));
        AutomationFieldInt(fields, "state", static_cast<LONG>(b.nStyle & kStateBits));
        AutomationFieldInt(fields, "style", static_cast<LONG>(b.nStyle & ~kStateBits));
        AutomationFieldRect(fields, "rect", &r);
        AutomationFieldEnd(fields);
    }
    AutomationFieldEnd(fields);
    return 0;
}
