// Painting a bar: button faces in the system colours, glyphs in their looks, and the glyph
// bitmaps with their standard colours replaced by the user's.
#include "zephtb_internal.h"

#include <w16/resources.h>

#include <cstring>
#include <vector>

namespace {

// Both leave the destination alone where the brush is not wanted. The mask counts as black and
// white only if the target's text colour is black and its background white, so callers set these
// before the blit.
constexpr DWORD ROP_PSDPxax = 0x00B8074A; // brush where the source is black
constexpr DWORD ROP_DSPDxax = 0x00E20746; // brush where the source is white

// A colour in colour-table byte order (blue, green, red, 0 from the low byte up).
DWORD ToTableOrder(COLORREF rgb) {
    // Pure red, 0x0000FF as a COLORREF, becomes 0xFF0000.
    return GetBValue(rgb) | (GetGValue(rgb) << 8) | (GetRValue(rgb) << 16);
}

// Copies a monochrome mask onto the face with the given brush and raster operation.
void BlitMaskWithBrush(HDC hdc, int x, int y, int dx, int dy, HBRUSH hbr, DWORD rop) {
    HGDIOBJ old = SelectObject(hdc, hbr);
    if (!old) return;
    BitBlt(hdc, x, y, dx, dy, TbLibrary().hdcMono, 0, 0, rop);
    SelectObject(hdc, old);
}

void BlitMaskWithColour(HDC hdc, int x, int y, int dx, int dy, COLORREF rgb) {
    HBRUSH hbr = CreateSolidBrush(rgb);
    if (!hbr) return; // the pass is skipped
    BlitMaskWithBrush(hdc, x, y, dx, dy, hbr, ROP_PSDPxax);
    // The helper has already put the old brush back, so this one is free to be deleted.
    DeleteObject(hbr);
}

// Right and bottom edges are exclusive, so rectangles that merely touch do not overlap.
bool RectsOverlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

// Fills a rectangle by drawing an empty string with an opaque background, which needs no brush.
// The context keeps rgb as its background colour afterwards, so a later monochrome blit has to set
// its own.
void PATB(HDC hdc, int x, int y, int dx, int dy, COLORREF rgb) {
    RECT rc = {x, y, x + dx, y + dy};
    SetBkColor(hdc, rgb);
    ExtTextOut(hdc, 0, 0, ETO_OPAQUE, &rc, "", 0, nullptr);
}

// Fills the face, then draws the frame without its four corner pixels, which gives the button its
// rounded look. A checked or pressed button gets one shadow line at the top and left; a raised one
// gets a highlight there and a shadow two pixels thick at the right and bottom.
void DRAWBLANKBUTTON(HDC hdc, int x, int y, int dx, int dy, WORD state) {
    ZephtbLibrary& lib = TbLibrary();
    PATB(hdc, x, y, dx, dy, lib.rgbFace);
    PATB(hdc, x + 1, y, dx - 2, 1, lib.rgbFrame);
    PATB(hdc, x + 1, y + dy - 1, dx - 2, 1, lib.rgbFrame);
    PATB(hdc, x, y + 1, 1, dy - 2, lib.rgbFrame);
    PATB(hdc, x + dx - 1, y + 1, 1, dy - 2, lib.rgbFrame);
    if (state & (TBSTATE_CHECKED | TBSTATE_PRESSED)) {
        PATB(hdc, x + 1, y + 1, 1, dy - 2, lib.rgbShadow);
        PATB(hdc, x + 1, y + 1, dx - 2, 1, lib.rgbShadow);
    } else {
        PATB(hdc, x + 1, y + 1, 1, dy - 3, lib.rgbHilight);
        PATB(hdc, x + 1, y + 1, dx - 3, 1, lib.rgbHilight);
        PATB(hdc, x + dx - 2, y + 1, 1, dy - 2, lib.rgbShadow);
        PATB(hdc, x + 1, y + dy - 2, dx - 2, 1, lib.rgbShadow);
        PATB(hdc, x + dx - 3, y + 2, 1, dy - 4, lib.rgbShadow);
        PATB(hdc, x + 2, y + dy - 3, dx - 4, 1, lib.rgbShadow);
    }
}

// Builds a mask in the shared monochrome bitmap that is black where the glyph has ink and white
// elsewhere. A colour to monochrome blit turns pixels of the source's background colour white, so
// the first pass clears the face colour and the second ORs in the highlight colour. The glyph's
// bitmap must already be selected by SELECTBM, whose window origin makes sourceX valid.
void CREATEMASK(PTBHDR pTBHdr, PTBBUTTON pTBButton, int xoffset, int yoffset, int dx, int dy) {
    (void)pTBHdr;
    ZephtbLibrary& lib = TbLibrary();
    PatBlt(lib.hdcMono, 0, 0, dx, dy, WHITENESS);
    int sourceX = pTBButton->iBitmap * TB_GLYPHWIDTH;
    SetBkColor(lib.hdcGlyphs, lib.rgbFace);
    BitBlt(lib.hdcMono, xoffset, yoffset, TB_GLYPHWIDTH, TB_GLYPHHEIGHT, lib.hdcGlyphs, sourceX, 0,
           SRCCOPY);
    SetBkColor(lib.hdcGlyphs, lib.rgbHilight);
    BitBlt(lib.hdcMono, xoffset, yoffset, TB_GLYPHWIDTH, TB_GLYPHHEIGHT, lib.hdcGlyphs, sourceX, 0,
           SRCPAINT);
}

// Draws the blank button, then the glyph, then the dither. For a raised 24 by 22 button the inner
// area is 19 by 17 and the glyph lands at x + 3, y + 3; for one that is down it is 21 by 19 and
// the glyph lands at x + 4, y + 4, so the picture moves one pixel down and right.
void DRAWBUTTON(HDC hdc, int x, int y, int dx, int dy, PTBHDR pTBHdr, PTBBUTTON ptButton) {
    ZephtbLibrary& lib = TbLibrary();
    // Pressed wins over indeterminate, and so does disabled.
    WORD s = ptButton->fsState;
    // An enabled indeterminate button is reduced to that single bit. With the enabled bit gone it
    // takes the mask branch below and shows a grey glyph over the dither, and a checked bit no
    // longer matters.
    if (s & TBSTATE_INDETERMINATE) {
        if (s & TBSTATE_PRESSED)
            s &= ~TBSTATE_INDETERMINATE;
        else if (s & TBSTATE_ENABLED)
            s = TBSTATE_INDETERMINATE;
        else
            s &= ~TBSTATE_INDETERMINATE;
    }
    bool down = (s & (TBSTATE_CHECKED | TBSTATE_PRESSED)) != 0;
    int dxFace = down ? dx : dx - 2;
    int dyFace = down ? dy : dy - 2;

    DRAWBLANKBUTTON(hdc, x, y, dx, dy, s);
    x += 2;
    y += 2;
    dxFace -= 3;
    dyFace -= 3;
    // Without a bitmap for this glyph index the button stays blank.
    if (!SELECTBM(lib.hdcGlyphs, pTBHdr, ptButton->iBitmap)) return;

    int xCenterOffset = (dxFace - TB_GLYPHWIDTH) / 2;
    int yOffset = down ? 2 : 1;
    bool maskMade = false;
    if (s & TBSTATE_ENABLED) {
        BitBlt(hdc, x + xCenterOffset, y + yOffset, TB_GLYPHWIDTH, TB_GLYPHHEIGHT, lib.hdcGlyphs,
               ptButton->iBitmap * TB_GLYPHWIDTH, 0, SRCCOPY);
    } else {
        CREATEMASK(pTBHdr, ptButton, xCenterOffset, yOffset, dxFace, dyFace);
        maskMade = true;
        // The blank button left other colours behind, and the mask operations depend on black and
        // white.
        SetTextColor(hdc, RGB(0, 0, 0));
        SetBkColor(hdc, RGB(255, 255, 255));
        if (!(s & TBSTATE_INDETERMINATE))
            BlitMaskWithColour(hdc, x + 1, y + 1, dxFace, dyFace, lib.rgbHilight);
        // The shadow copy goes over the highlight copy, which lies one pixel down and right, so
        // the disabled glyph looks engraved.
        BlitMaskWithColour(hdc, x, y, dxFace, dyFace, lib.rgbShadow);
        // Keep the dither off the highlight copy as well.
        if (s & TBSTATE_CHECKED)
            BitBlt(lib.hdcMono, 1, 1, dxFace - 1, dyFace - 1, lib.hdcMono, 0, 0, SRCAND);
    }
    // The dither fills only the white part of the mask, so the glyph is kept. An enabled checked
    // button was copied directly and has no mask yet.
    if ((s & (TBSTATE_CHECKED | TBSTATE_INDETERMINATE)) && lib.hbrDither) {
        HGDIOBJ old = SelectObject(hdc, lib.hbrDither);
        if (old) {
            if (!maskMade) CREATEMASK(pTBHdr, ptButton, xCenterOffset, yOffset, dxFace, dyFace);
            SetTextColor(hdc, RGB(0, 0, 0));
            SetBkColor(hdc, RGB(255, 255, 255));
            BitBlt(hdc, x, y, dxFace, dyFace, lib.hdcMono, 0, 0, ROP_DSPDxax);
            SelectObject(hdc, old);
        }
    }
}

// Selects the bitmap that holds glyph nButton. Returns 0 when there is none, 1 when it is already
// selected, else the object it replaced. With bitmaps of 4 and 3 glyphs, glyph 5 is in the second;
// the origin becomes 64, so logical x = 80 reads from pixel 16 of that bitmap.
HGDIOBJ SELECTBM(HDC hDC, PTBHDR pTBHdr, int nButton) {
    ZephtbLibrary& lib = TbLibrary();
    PTBBMINFO entries = LockBitmaps(pTBHdr);
    int first = 0, position = -1;
    for (int i = 0; i < pTBHdr->nBitmaps; ++i) {
        if (nButton >= first && nButton < first + entries[i].nButtons) {
            position = i;
            break;
        }
        first += entries[i].nButtons;
    }
    if (position < 0) return 0;
    // The position means something only for the bar being painted, as the glyph context is shared;
    // TOOLBARPAINT resets it for each paint.
    if (position == lib.nSelectedBM) return 1;

    TBBMINFO& entry = entries[position];
    HGDIOBJ old = entry.hbm ? SelectObject(hDC, entry.hbm) : 0;
    if (!old) {
        // Not loaded yet, or discarded by the platform: make it again.
        if (entry.hInst) {
            if (entry.hbm) DeleteObject(entry.hbm);
            entry.hbm = CREATEMAPPEDBITMAP(entry.hInst, entry.wID);
        } else {
            entry.hbm = entry.wID; // the caller's bitmap, used as it is and never deleted
        }
        if (!entry.hbm) return 0;
        old = SelectObject(hDC, entry.hbm);
        if (!old) return 0;
    }
    lib.nSelectedBM = position;
    // Every glyph is then found at logical x = its global index times 16.
    SetWindowOrg(hDC, first * TB_GLYPHWIDTH, 0);
    return old;
}

// Reads the current colours and, when one has changed, rebuilds what was made from the old ones.
// The saved values start as 0xFFFFFFFF, which is no RGB colour, so the first call goes all the way
// through.
void GETSYSCOLORS(PTBHDR pTBHdr) {
    ZephtbLibrary& lib = TbLibrary();
    lib.rgbFace = GetSysColor(COLOR_BTNFACE);
    lib.rgbShadow = GetSysColor(COLOR_BTNSHADOW);
    lib.rgbHilight = GetSysColor(COLOR_BTNHIGHLIGHT);
    lib.rgbFrame = GetSysColor(COLOR_WINDOWFRAME);
    if (lib.rgbFace == lib.rgbSaveFace && lib.rgbShadow == lib.rgbSaveShadow &&
        lib.rgbHilight == lib.rgbSaveHilight && lib.rgbFrame == lib.rgbSaveFrame)
        return;
    lib.rgbSaveFace = lib.rgbFace;
    lib.rgbSaveShadow = lib.rgbShadow;
    lib.rgbSaveHilight = lib.rgbHilight;
    lib.rgbSaveFrame = lib.rgbFrame;
    // TRUE rebuilds the brush without adding a user.
    CREATEDITHERBRUSH(TRUE);
    PTBBMINFO entries = LockBitmaps(pTBHdr);
    for (int i = 0; i < pTBHdr->nBitmaps; ++i)
        if (entries[i].hInst && entries[i].hbm) {
            // Clearing the handle makes SELECTBM load the bitmap again in the new colours. Entries
            // without a module hold the caller's own bitmap and are left alone.
            DeleteObject(entries[i].hbm);
            entries[i].hbm = 0;
        }
}

// Glyph bitmaps are 4-bit DIBs with 16 colours; other depths are drawn as they are, unmapped.
HBITMAP CREATEMAPPEDBITMAP(HINSTANCE hInstance, int idBitmap) {
    ZephtbLibrary& lib = TbLibrary();
    HRSRC hrsrc = FindResource(hInstance, MAKEINTRESOURCE(static_cast<WORD>(idBitmap)), RT_BITMAP);
    if (!hrsrc) return 0;
    HGLOBAL hres = LoadResource(hInstance, hrsrc);
    const BYTE* bytes = hres ? static_cast<const BYTE*>(LockResource(hres)) : nullptr;
    DWORD size = hrsrc ? SizeofResource(hInstance, hrsrc) : 0;
    if (!bytes || size < sizeof(BITMAPINFOHEADER)) {
        if (hres) FreeResource(hres);
        return 0;
    }
    // A private copy, so the colour table can be mapped.
    std::vector<BYTE> dib(bytes, bytes + size);
    FreeResource(hres);
    BITMAPINFOHEADER header;
    std::memcpy(&header, dib.data(), sizeof header);
    DWORD colours = header.biBitCount <= 8 ? (1u << header.biBitCount) : 0;
    long width = header.biWidth,
         height = header.biHeight < 0 ? -long(header.biHeight) : header.biHeight;
    // Rows are padded to whole 32-bit units: 17 pixels of 4 bits are 68 bits and take 12 bytes.
    std::size_t stride = ((static_cast<std::size_t>(width) * header.biBitCount + 31) / 32) * 4;
    std::size_t bitsOffset = header.biSize + colours * 4;
    // Checked before the colour table is touched: header, table and all rows must lie inside the
    // copy.
    if (header.biSize < sizeof header || width <= 0 || height <= 0 || width > 32767 ||
        height > 32767 || bitsOffset + stride * static_cast<std::size_t>(height) > dib.size())
        return 0;

    if (header.biBitCount == 4) {
        // The targets are read afresh on each load, so a bitmap made after a colour change gets
        // the new colours.
        for (COLORMAP& map : lib.ColorMap)
            map.bgrto = ToTableOrder(GetSysColor(static_cast<int>(map.sysColor)));
        BYTE* table = dib.data() + header.biSize;
        for (int i = 0; i < 16; ++i) {
            DWORD entry;
            std::memcpy(&entry, table + 4 * i, 4);
            for (const COLORMAP& map : lib.ColorMap)
                if (entry == map.bgrfrom) {
                    std::memcpy(table + 4 * i, &map.bgrto, 4);
                    break;
                }
        }
    }

    HDC hdcScreen = GetDC(0);
    HDC hdcMem = hdcScreen ? CreateCompatibleDC(hdcScreen) : 0;
    // Made for the screen, because a new memory context holds a monochrome bitmap and would yield
    // another. The platform may discard this bitmap while it is not selected; SELECTBM then makes
    // it again.
    HBITMAP hbm = hdcMem ? CreateDiscardableBitmap(hdcScreen, static_cast<int>(width),
                                                   static_cast<int>(height))
                         : 0;
    if (hbm) {
        HGDIOBJ old = SelectObject(hdcMem, hbm);
        StretchDIBits(hdcMem, 0, 0, static_cast<int>(width), static_cast<int>(height), 0, 0,
                      static_cast<int>(width), static_cast<int>(height), dib.data() + bitsOffset,
                      reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS, SRCCOPY);
        // A bitmap can be in only one context at a time, so it is released here for the glyph
        // context.
        SelectObject(hdcMem, old);
    }
    if (hdcMem) DeleteDC(hdcMem);
    if (hdcScreen) ReleaseDC(0, hdcScreen);
    return hbm;
}

// Makes an 8 by 8 checkerboard of face and highlight pixels. A 0 bit is the face and a 1 bit the
// highlight; rows alternate between 0xAA and 0x55. Each row takes 4 bytes, of which the 8 pixels
// use the first.
HBITMAP CREATEDITHERBITMAP() {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = 8;
    info.header.biHeight = 8;
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.header.biCompression = BI_RGB;
    COLORREF face = GetSysColor(COLOR_BTNFACE), hilight = GetSysColor(COLOR_BTNHIGHLIGHT);
    info.colours[0] = {GetBValue(face), GetGValue(face), GetRValue(face), 0};
    info.colours[1] = {GetBValue(hilight), GetGValue(hilight), GetRValue(hilight), 0};
    BYTE bits[32];
    for (int row = 0; row < 8; ++row) {
        BYTE a = row % 2 ? 0x55 : 0xAA, b = row % 2 ? 0xAA : 0x55;
        BYTE line[4] = {a, a, b, b};
        std::memcpy(bits + 4 * row, line, 4);
    }
    HDC hdcScreen = GetDC(0);
    if (!hdcScreen) return 0;
    HBITMAP hbm = CreateDIBitmap(hdcScreen, &info.header, CBM_INIT, bits,
                                 reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    ReleaseDC(0, hdcScreen);
    return hbm;
}

// With FALSE the caller becomes a user: the first one makes the brush and later ones are counted.
// With TRUE the brush is remade for new colours and the count stays; with no users there is
// nothing to do.
BOOL CREATEDITHERBRUSH(BOOL bIgnoreCount) {
    ZephtbLibrary& lib = TbLibrary();
    if (bIgnoreCount && lib.iDitherCount == 0) return TRUE;
    if (!bIgnoreCount && lib.iDitherCount > 0) {
        ++lib.iDitherCount;
        return TRUE;
    }
    HBITMAP hbm = CREATEDITHERBITMAP();
    if (!hbm) return FALSE;
    HBRUSH hbr = CreatePatternBrush(hbm);
    DeleteObject(hbm);
    if (!hbr) return FALSE;
    // The old brush goes only once its successor exists, so a failure above leaves the old one in
    // use.
    if (lib.hbrDither) DeleteObject(lib.hbrDither);
    lib.hbrDither = hbr;
    if (!bIgnoreCount) lib.iDitherCount = 1;
    return TRUE;
}

// Pairs with CREATEDITHERBRUSH(FALSE) and returns TRUE when the last user has gone. The count is
// set back to 0 so that a surplus call cannot leave it negative.
BOOL FREEDITHERBRUSH() {
    ZephtbLibrary& lib = TbLibrary();
    if (--lib.iDitherCount > 0) return FALSE;
    lib.iDitherCount = 0;
    if (lib.hbrDither) DeleteObject(lib.hbrDither);
    lib.hbrDither = 0;
    return TRUE;
}

// Counts users of the shared contexts and the mask bitmap; the first one creates them all or none.
// The mask bitmap is the size of a whole button, which leaves room for the 21 by 19 area
// DRAWBUTTON uses at most.
BOOL INITGLOBALOBJECTS() {
    ZephtbLibrary& lib = TbLibrary();
    if (lib.iInitCount > 0) {
        ++lib.iInitCount;
        return TRUE;
    }
    lib.hdcGlyphs = CreateCompatibleDC(0);
    lib.hdcMono = CreateCompatibleDC(0);
    lib.hbmMono = CreateBitmap(TB_BUTTONWIDTH, TB_BUTTONHEIGHT, 1, 1, nullptr);
    // The bitmap the context came with is kept, to be put back before the mask bitmap is deleted.
    lib.hbmDefault = lib.hdcMono && lib.hbmMono ? SelectObject(lib.hdcMono, lib.hbmMono) : 0;
    if (!lib.hdcGlyphs || !lib.hdcMono || !lib.hbmMono || !lib.hbmDefault) {
        if (lib.hdcGlyphs) DeleteDC(lib.hdcGlyphs);
        if (lib.hdcMono) DeleteDC(lib.hdcMono);
        if (lib.hbmMono) DeleteObject(lib.hbmMono);
        lib.hdcGlyphs = lib.hdcMono = lib.hbmMono = lib.hbmDefault = 0;
        return FALSE;
    }
    lib.iInitCount = 1;
    return TRUE;
}

void FREEGLOBALOBJECTS() {
    ZephtbLibrary& lib = TbLibrary();
    if (--lib.iInitCount > 0) return;
    lib.iInitCount = 0;
    if (lib.hdcGlyphs) DeleteDC(lib.hdcGlyphs);
    if (lib.hdcMono) {
        // A selected bitmap cannot be deleted, so the original goes back in first.
        SelectObject(lib.hdcMono, lib.hbmDefault);
        DeleteDC(lib.hdcMono);
    }
    if (lib.hbmMono) DeleteObject(lib.hbmMono);
    lib.hdcGlyphs = lib.hdcMono = lib.hbmMono = lib.hbmDefault = 0;
}

// Paints the bar in one walk over its items, with GETSYSCOLORS first so that faces, dither and
// glyphs agree on the colours. INITGLOBALOBJECTS must have succeeded before, as the glyph context
// is used here.
void TOOLBARPAINT(HWND hWnd, PTBHDR pTBHdr) {
    ZephtbLibrary& lib = TbLibrary();
    GETSYSCOLORS(pTBHdr);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);
    RECT client;
    GetClientRect(hWnd, &client);
    if (client.right - client.left == 0 || !hdc) {
        EndPaint(hWnd, &ps);
        return;
    }
    // Another bar may have used the glyph context since, so the first selection must not be
    // skipped.
    lib.nSelectedBM = -1;
    HGDIOBJ kept = SELECTBM(lib.hdcGlyphs, pTBHdr, 0);
    if (!kept) {
        EndPaint(hWnd, &ps); // only the class background shows
        return;
    }
    // A client area 27 high gives (27 - 22) / 2 = 2, the same top as TB_BANDTOP in the hit test.
    int yButton = (client.bottom - client.top - TB_BUTTONHEIGHT) / 2;
    int x = TB_LEFTMARGIN;
    PTBBUTTON buttons = TbButtons(pTBHdr);
    for (int i = 0; i < pTBHdr->iNumButtons; ++i) {
        TBBUTTON& button = buttons[i];
        if (button.fsState & TBSTATE_HIDDEN) continue;
        if (IsSeparator(button)) {
            x += button.iBitmap;
            continue;
        }
        RECT rc = {x, yButton, x + TB_BUTTONWIDTH, yButton + TB_BUTTONHEIGHT};
        // A button outside the update area is not drawn, but x still moves on for those after it.
        if (RectsOverlap(rc, ps.rcPaint))
            DRAWBUTTON(hdc, x, yButton, TB_BUTTONWIDTH, TB_BUTTONHEIGHT, pTBHdr, &button);
        x += TB_BUTTONPITCH;
    }
    // Putting the first object back releases the last glyph bitmap, so that GETSYSCOLORS can
    // delete it later.
    if (kept != 1) SelectObject(lib.hdcGlyphs, kept);
    EndPaint(hWnd, &ps);
}
