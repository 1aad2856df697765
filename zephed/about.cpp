/* The About box, with its picture at the top right. */
#include "zephed.h"

#include <w16/resources.h>

#include <cstring>
#include <vector>

namespace zephed {

namespace {

/* Draws a packed device-independent bitmap through a palette of its own colours. */
void PaintAboutBitmap(HDC hdc, int x, int y, const BYTE* dib, std::size_t size) {
    BITMAPINFOHEADER header;
    if (size < sizeof header) return;
    // Copied out because the resource bytes carry no promise of alignment.
    std::memcpy(&header, dib, sizeof header);
    // Up to 8 bits a pixel the colour count follows from the depth: 4 bits give 16 colours, a
    // 64-byte table after the 40-byte header, so the pixels begin at byte 104.
    int n = header.biBitCount < 9 ? 1 << header.biBitCount : 256;
    if (size < sizeof header + 4u * static_cast<unsigned>(n)) return;
    std::vector<BYTE> palette(sizeof(LOGPALETTE) +
                              sizeof(PALETTEENTRY) * static_cast<std::size_t>(n));
    LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(palette.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(n);
    const BYTE* table = dib + sizeof header;
    // The table stores blue, green, red; a palette entry wants red first, hence the offsets 2, 1,
    // 0.
    for (int i = 0; i < n; ++i)
        lp->palPalEntry[i] = {table[4 * i + 2], table[4 * i + 1], table[4 * i], 0};
    HPALETTE hpal = CreatePalette(lp);
    // The palette has to be selected and realized before CreateDIBitmap, which converts the pixels
    // to the colours the device context has at that moment.
    HPALETTE oldPal = hpal ? SelectPalette(hdc, hpal, FALSE) : 0;
    if (hpal) RealizePalette(hdc);
    HBITMAP hbm = CreateDIBitmap(hdc, &header, CBM_INIT, table + 4 * n,
                                 reinterpret_cast<const BITMAPINFO*>(dib), DIB_RGB_COLORS);
    if (hbm) {
        HDC mem = CreateCompatibleDC(hdc);
        HGDIOBJ old = SelectObject(mem, hbm);
        BitBlt(hdc, x, y, header.biWidth, header.biHeight, mem, 0, 0, SRCCOPY);
        // A bitmap must leave its device context before it is deleted, so the old one goes back
        // first; the palette below follows the same order.
        SelectObject(mem, old);
        DeleteDC(mem);
        DeleteObject(hbm);
    }
    if (oldPal) SelectPalette(hdc, oldPal, FALSE);
    if (hpal) DeleteObject(hpal);
}

} // namespace

BOOL ABOUTDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        // Escape arrives as IDCANCEL, which gets FALSE below and leaves the box open.
        if (wParam == IDOK) {
            EndDialog(hDlg, 0);
            return TRUE;
        }
        return FALSE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hDlg, &ps);
        HINSTANCE inst = Ed().hInst;
        HRSRC info = FindResource(inst, "AboutBitmap", RT_BITMAP);
        HGLOBAL res = info ? LoadResource(inst, info) : 0;
        const BYTE* dib = res ? static_cast<const BYTE*>(LockResource(res)) : nullptr;
        if (dib) {
            BITMAPINFOHEADER header;
            std::size_t size = SizeofResource(inst, info);
            if (size >= sizeof header) {
                std::memcpy(&header, dib, sizeof header);
                RECT rc;
                GetClientRect(hDlg, &rc);
                // Right-aligned: a 300-pixel client area and a 100-pixel picture give x = 200.
                PaintAboutBitmap(hdc, rc.right - header.biWidth, 0, dib, size);
            }
        }
        if (res) FreeResource(res);
        EndPaint(hDlg, &ps);
        return FALSE;
    }
    default:
        return FALSE;
    }
}

} // namespace zephed
