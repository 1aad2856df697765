// The bar's items as a plain model: layout, hit testing, lookups and glyph bitmaps.
#include "zephtb_internal.h"

#include <w16/kernel.h>

ZephtbLibrary& TbLibrary() {
    return w16_instance_record<ZephtbLibrary>();
}

// Window word 0 holds the heap handle of the bar's state. The pointer is null for a bad handle and
// goes stale when the block is resized.
PTBHDR LockBar(HWND hWnd) {
    return static_cast<PTBHDR>(TbLibrary().heap.Lock(GetWindowWord(hWnd, 0)));
}

PTBBMINFO LockBitmaps(PTBHDR pTBHdr) {
    return static_cast<PTBBMINFO>(TbLibrary().heap.Lock(pTBHdr->hBitmaps));
}

bool IsSeparator(const TBBUTTON& button) {
    return (button.fsStyle & TBSTYLE_SEP) != 0;
}

// Items with TBSTYLE_GROUP but no TBSTYLE_SEP are buttons like any other, so check groups
// are visible and clickable.
int ItemAdvance(const TBBUTTON& button) {
    if (button.fsState & TBSTATE_HIDDEN) return 0;
    return IsSeparator(button) ? button.iBitmap : TB_BUTTONPITCH;
}

// Separators are searched too, and the first of several equal ids wins.
int POSITIONFROMID(PTBHDR pTBHdr, int id) {
    PTBBUTTON buttons = TbButtons(pTBHdr);
    for (int i = 0; i < pTBHdr->iNumButtons; ++i)
        if (buttons[i].idCommand == id) return i;
    return -1;
}

// Returns the index of the button hit, or a negative number when there is none: -(i + 1) for
// separator i, -(count + 1) past the last item, -1 left of, above or below the band. With plain
// buttons, x = 40 leaves 32 after the margin, then 9, then -14, so button 1 is hit.
int TBHITTEST(PTBHDR pTBHdr, int xPos, int yPos) {
    xPos -= TB_LEFTMARGIN;
    if (xPos < 0) return -1;
    yPos -= TB_BANDTOP;
    if (yPos < 0 || yPos >= TB_BUTTONHEIGHT) return -1;
    PTBBUTTON buttons = TbButtons(pTBHdr);
    for (int i = 0; i < pTBHdr->iNumButtons; ++i) {
        if (buttons[i].fsState & TBSTATE_HIDDEN) continue;
        xPos -= ItemAdvance(buttons[i]);
        if (xPos < 0) return IsSeparator(buttons[i]) ? -(i + 1) : i;
    }
    return -(pTBHdr->iNumButtons + 1);
}

// A button is 24 wide although the walk advances 23, so the third of three plain buttons spans 54
// to 78. A hidden item has no rectangle, and lpRect is then left alone.
BOOL GetItemRect(PTBHDR pTBHdr, UINT uButton, LPRECT lpRect) {
    if (uButton >= static_cast<UINT>(pTBHdr->iNumButtons)) return FALSE;
    PTBBUTTON buttons = TbButtons(pTBHdr);
    if (buttons[uButton].fsState & TBSTATE_HIDDEN) return FALSE;
    int x = TB_LEFTMARGIN;
    for (UINT i = 0; i < uButton; ++i)
        x += ItemAdvance(buttons[i]);
    int width = IsSeparator(buttons[uButton]) ? buttons[uButton].iBitmap : TB_BUTTONWIDTH;
    *lpRect = {x, TB_BANDTOP, x + width, TB_BANDTOP + TB_BUTTONHEIGHT};
    return TRUE;
}

// Returns the bar-wide index of the bitmap's first glyph, or -1 when the heap is full. A bitmap
// already listed with enough glyphs is not added again.
int AddBitmap(PTBHDR pTBHdr, int nButtons, HINSTANCE hBMInst, WORD wBMID) {
    ZephtbLibrary& lib = TbLibrary();
    PTBBMINFO entries = LockBitmaps(pTBHdr);
    int first = 0;
    for (int i = 0; i < pTBHdr->nBitmaps; ++i) {
        TBBMINFO& entry = entries[i];
        if (entry.hInst == hBMInst && entry.wID == wBMID) {
            if (entry.nButtons >= nButtons) return first;
            // Only the last entry may grow in place; widening an earlier one would shift the glyph
            // indices of those after it.
            if (i == pTBHdr->nBitmaps - 1) {
                entry.nButtons = nButtons;
                return first;
            }
        }
        first += entry.nButtons;
    }
    std::size_t bytes = sizeof(TBBMINFO) * static_cast<std::size_t>(pTBHdr->nBitmaps + 1);
    if (pTBHdr->hBitmaps == 0) {
        WORD handle = lib.heap.Alloc(bytes);
        if (!handle) return -1;
        pTBHdr->hBitmaps = handle;
    } else if (!lib.heap.ReAlloc(pTBHdr->hBitmaps, bytes)) {
        return -1;
    }
    // The block may have moved, so the earlier pointer must not be used.
    entries = LockBitmaps(pTBHdr);
    entries[pTBHdr->nBitmaps] = {nButtons, hBMInst, wBMID, 0};
    ++pTBHdr->nBitmaps;
    return first;
}

// Two buttons and a separator of width -1 give 8 + 48 + 8 = 64.
extern "C" WORD GETTBRIGHT(LPTBBUTTON tbButton, int iNumButtons) {
    int x = TB_LEFTMARGIN;
    // The count is taken unsigned, as the records are walked.
    for (unsigned i = 0; i < static_cast<unsigned short>(iNumButtons); ++i) {
        if (tbButton[i].fsStyle == TBSTYLE_SEP)
            x += tbButton[i].iBitmap == -1 ? TB_SEPDEFAULT : tbButton[i].iBitmap;
        else
            x += TB_BUTTONWIDTH;
    }
    return static_cast<WORD>(x);
}
