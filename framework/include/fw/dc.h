// Device context wrappers. CDC holds any context; CPaintDC, CClientDC and CWindowDC get
// one for a window and give it back when they go.
#pragma once

#include <fw/gdi_objects.h>
#include <fw/message_map.h>
#include <fw/string.h>

// Wraps a device context handle, m_hDC, so that drawing calls become members that pass it straight
// to the platform. CDC has no window of its own; the three derived classes also keep a window
// handle for their lifetime. Selecting an object goes through Select, and the previous one comes
// back as a temporary wrapper from fw::FromHandleGdi. The two templates at the end build message
// map entries that attach the context carried by a message to a local CDC, call the handler and
// detach it again.
class CWnd;

class CDC {
  public:
    HDC m_hDC = 0;

    CDC() = default;
    virtual ~CDC();
    // Copying is barred because two objects would then hold the same handle and both answer for
    // it.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    BOOL Attach(HDC hDC);
    HDC Detach();
    // A memory context like pDC (null: the screen); FALSE on failure.
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();
    int SaveDC() { return ::SaveDC(m_hDC); }
    // Takes the level that SaveDC returned; a negative number counts back from the latest save, so
    // -1 undoes the last one.
    BOOL RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
    int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }

    // Selection: the previous object, as a handle or as a wrapper that does not own it
    // (valid until idle time). The object selected stays the caller's.
    HGDIOBJ SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
    // A null p selects nothing and gives null. Put the previous object back before p is destroyed,
    // since a pen's destructor deletes its handle and that must not happen while it is selected.
    // To restore after idle time, keep the handle rather than the returned wrapper.
    CPen* SelectObject(CPen* p) { return fw::FromHandleGdi<CPen>(Select(p)); }
    CBrush* SelectObject(CBrush* p) { return fw::FromHandleGdi<CBrush>(Select(p)); }
    CFont* SelectObject(CFont* p) { return fw::FromHandleGdi<CFont>(Select(p)); }
    CBitmap* SelectObject(CBitmap* p) { return fw::FromHandleGdi<CBitmap>(Select(p)); }
    HGDIOBJ SelectStockObject(int nIndex) { return ::SelectObject(m_hDC, GetStockObject(nIndex)); }

    COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
    COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
    int SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }
    UINT SetTextAlign(UINT nFlags) { return ::SetTextAlign(m_hDC, nFlags); }
    CPoint SetBrushOrg(int x, int y);

    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    // Draws from the current position, which MoveTo sets, and leaves that position at the end
    // point; the end pixel itself is not drawn.
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    BOOL RoundRect(int l, int t, int r, int b, int w, int h) {
        return ::RoundRect(m_hDC, l, t, r, b, w, h);
    }
    BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
    void FillRect(LPCRECT lpRect, CBrush* pBrush) {
        ::FillRect(m_hDC, lpRect, pBrush ? pBrush->m_hObject : 0);
    }
    void FillRect(LPCRECT lpRect, HBRUSH hBrush) { ::FillRect(m_hDC, lpRect, hBrush); }
    void FrameRect(LPCRECT lpRect, CBrush* pBrush) {
        ::FrameRect(m_hDC, lpRect, pBrush ? pBrush->m_hObject : 0);
    }
    void FrameRect(LPCRECT lpRect, HBRUSH hBrush) { ::FrameRect(m_hDC, lpRect, hBrush); }
    void InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
    // A solid rectangle in one colour (through the background colour, which is restored).
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
        return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
    }
    // A null pSrcDC passes 0 as the source, which suits only raster operations that read no
    // source.
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                DWORD dwRop) {
        return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : 0, xSrc, ySrc,
                        dwRop);
    }
    COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }

    BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount) {
        return ::TextOut(m_hDC, x, y, lpszString, nCount);
    }
    BOOL TextOut(int x, int y, const CString& str) { return TextOut(x, y, str, str.GetLength()); }
    // A null lpDx leaves the spacing of characters to the font.
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCSTR lpszString, UINT nCount,
                    const int* lpDx) {
        return ::ExtTextOut(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDx);
    }
    // lpRect is writable because DT_CALCRECT stores the measured size there instead of drawing.
    int DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
        return ::DrawText(m_hDC, lpszString, nCount, lpRect, nFormat);
    }
    CSize GetTextExtent(LPCSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }
    BOOL GetTextMetrics(TEXTMETRIC* lpMetrics) const { return ::GetTextMetrics(m_hDC, lpMetrics); }
    // Converts n points in place, starting at p; a rectangle can be converted as two points with n
    // = 2.
    void LPtoDP(LPPOINT p, int n = 1) const { ::LPtoDP(m_hDC, p, n); }
    void DPtoLP(LPPOINT p, int n = 1) const { ::DPtoLP(m_hDC, p, n); }
    int GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
    BOOL RectVisible(LPCRECT lpRect) const { return ::RectVisible(m_hDC, lpRect); }

  protected:
    BOOL m_bOwned = FALSE; // made by CreateCompatibleDC
    // Tests for null before reading the handle, so the typed overloads above leave the selection
    // alone and return null.
    HGDIOBJ Select(CGdiObject* p) { return p ? ::SelectObject(m_hDC, p->m_hObject) : 0; }
};

class CPaintDC : public CDC {
  public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
    // The record that BeginPaint fills and EndPaint needs back, so leave it unchanged while the
    // object lives; rcPaint in it bounds the area to redraw.
    PAINTSTRUCT m_ps{};

  private:
    // Kept because ending a paint takes the window as well as the context.
    HWND m_hWnd;
};

class CClientDC : public CDC {
  public:
    explicit CClientDC(CWnd* pWnd); // null: the whole screen
    ~CClientDC() override;

  private:
    HWND m_hWnd;
};

class CWindowDC : public CDC {
  public:
    explicit CWindowDC(CWnd* pWnd); // null: the whole screen
    ~CWindowDC() override;

  private:
    HWND m_hWnd;
};

namespace fw {
// Handlers that take a device context: the context is wrapped for the call only.
template <auto Fn> constexpr MsgEntry OnEraseBkgnd() {
    // Fn is a template argument, so the lambda needs no capture.
    return {WM_ERASEBKGND, 0, 0, 0, [](CCmdTarget* t, MsgCall& c) {
                CDC dc;
                dc.Attach(c.wParam);
                // The handler's pointer is to a local object and must not be kept after the call.
                // A nonzero result tells the platform that the background is erased.
                c.result = (detail::Self<Fn>(t)->*Fn)(&dc);
                // Empties the wrapper before its destructor runs, because the context belongs to
                // whoever sent the message.
                dc.Detach();
            }};
}
template <auto Fn> constexpr MsgEntry OnCtlColor() {
    return {WM_CTLCOLOR, 0, 0, 0, [](CCmdTarget* t, MsgCall& c) {
                CDC dc;
                dc.Attach(c.wParam);
                // lParam packs the control's window in the low word and its kind in the high word:
                // 0x00040120 gives window 0x0120 and kind 4. The handler's return value, a brush
                // for the background, becomes the message result.
                c.result = (detail::Self<Fn>(t)->*Fn)(&dc, detail::WndFrom(LOWORD(c.lParam)),
                                                      HIWORD(c.lParam));
                dc.Detach();
            }};
}
} // namespace fw
