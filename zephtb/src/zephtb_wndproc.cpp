// The bar's window: creation and destruction, the TB_ messages, mouse tracking and sizing.
#include "zephtb_internal.h"

#include <w16/automation.h>
#include <w16/styles.h>

#include <cstring>

namespace {

// The state bit of each set message (0x401 + k) and query message (0x409 + k).
const WORD wStateMasks[5] = {TBSTATE_ENABLED, TBSTATE_CHECKED, TBSTATE_PRESSED, TBSTATE_HIDDEN,
                             TBSTATE_INDETERMINATE};

// The erase flag is TRUE because items shift after an insertion, deletion or hide, and old pixels
// outside their new places have to go.
void InvalidateBar(HWND hWnd) {
    InvalidateRect(hWnd, nullptr, TRUE);
}

// Ends a capture that an insertion or deletion would leave pointing at the wrong item.
void CancelCapture(PTBHDR pTBHdr) {
    // An index of -1 means that no press is being tracked, so there is nothing to undo. The
    // pressed bit is cleared without a repaint here; InsertButtons and DeleteButton invalidate the
    // whole bar afterwards.
    if (pTBHdr->iCaptureButton < 0) return;
    PTBBUTTON buttons = TbButtons(pTBHdr);
    buttons[pTBHdr->iCaptureButton].fsState &= ~TBSTATE_PRESSED;
    pTBHdr->iCaptureButton = -1;
    ReleaseCapture();
}

// SendMessage returns after the owner has handled the message, and the owner may change or destroy
// the bar meanwhile. A caller that goes on using the header or a button must fetch them again.
void SendCommand(PTBHDR pTBHdr, WPARAM wParam, LPARAM lParam) {
    SendMessage(pTBHdr->hwndCommand, WM_COMMAND, wParam, lParam);
}

LRESULT OnCreate(HWND hWnd, LPCREATESTRUCT lpcs) {
    ZephtbLibrary& lib = TbLibrary();
    // Resources are taken in the order brush, global objects, header block. Each failure path
    // gives back what was already taken, in reverse order, and -1 makes the window creation fail.
    if (!CREATEDITHERBRUSH(FALSE)) return -1;
    if (!INITGLOBALOBJECTS()) {
        FREEDITHERBRUSH();
        return -1;
    }
    WORD handle = lib.heap.Alloc(kTbHdrBytes);
    if (!handle) {
        FREEGLOBALOBJECTS();
        FREEDITHERBRUSH();
        return -1;
    }
    PTBHDR pTBHdr = static_cast<PTBHDR>(lib.heap.Lock(handle));
    pTBHdr->iCaptureButton = -1;
    pTBHdr->hwndCommand = lpcs->hwndParent;
    // Window word 0 holds the heap handle, not a pointer. OnDestroy and InsertButtons read it from
    // there, and a reallocation has to store it again.
    SetWindowWord(hWnd, 0, handle);
    return 0;
}

void OnDestroy(HWND hWnd) {
    ZephtbLibrary& lib = TbLibrary();
    WORD handle = GetWindowWord(hWnd, 0);
    if (PTBHDR pTBHdr = static_cast<PTBHDR>(lib.heap.Lock(handle))) {
        PTBBMINFO entries = LockBitmaps(pTBHdr);
        // An entry with a zero hInst carries a bitmap that belongs to the caller, so the loop
        // deletes just those bitmaps that have an instance and were really created.
        for (int i = 0; i < pTBHdr->nBitmaps; ++i)
            if (entries[i].hInst && entries[i].hbm)
                DeleteObject(entries[i].hbm); // never the caller's
        lib.heap.Free(pTBHdr->hBitmaps);
        lib.heap.Free(handle);
        SetWindowWord(hWnd, 0, 0);
    }
    // These two calls pair with the ones in OnCreate and run even if no header could be locked.
    FREEGLOBALOBJECTS();
    FREEDITHERBRUSH();
}

// Re-fits the bar to its parent, whatever size it was given.
void OnSize(HWND hWnd) {
    RECT parent, bar;
    HWND hwndParent = GetParent(hWnd);
    GetClientRect(hwndParent, &parent);
    // The bar is wider than the parent's client area by two border widths: with a client width of
    // 498 and a border of 1 it becomes 500.
    int width = parent.right - parent.left + 2 * GetSystemMetrics(SM_CXBORDER);
    // Once the bar fits, moving it again would only bring another WM_SIZE.
    GetWindowRect(hWnd, &bar);
    // GetWindowRect answers in screen coordinates, so the corner is converted to the parent's
    // client coordinates before it is compared with 0,0.
    POINT origin = {bar.left, bar.top};
    ScreenToClient(hwndParent, &origin);
    if (origin.x == 0 && origin.y == 0 && bar.right - bar.left == width &&
        bar.bottom - bar.top == TB_BARHEIGHT)
        return;
    SetWindowPos(hWnd, 0, 0, 0, width, TB_BARHEIGHT, SWP_NOZORDER);
}

// Handles the five set messages for the leftmost item with this id. It returns 0 for an unknown id
// and 1 otherwise, even when the bit already had the wanted value.
LRESULT SetStateBit(HWND hWnd, PTBHDR pTBHdr, UINT wMsg, int id, bool set) {
    int index = POSITIONFROMID(pTBHdr, id);
    if (index < 0) return 0;
    PTBBUTTON button = &TbButtons(pTBHdr)[index];
    // The message's distance from TB_ENABLEBUTTON picks the mask: TB_HIDEBUTTON is 3 further on,
    // so it gets wStateMasks[3], TBSTATE_HIDDEN.
    WORD mask = wStateMasks[wMsg - TB_ENABLEBUTTON];
    BYTE old = button->fsState;
    button->fsState = static_cast<BYTE>(set ? old | mask : old & ~mask);
    // An unchanged state needs neither a repaint nor a pass over the group.
    if (button->fsState == old) return 1;
    // The new state must already be stored here, because MAKEGROUPCONSISTANT returns at once
    // unless the item is checked. Unchecking a member therefore leaves its neighbours alone.
    if (wMsg == TB_CHECKBUTTON && (button->fsStyle & TBSTYLE_GROUP))
        MAKEGROUPCONSISTANT(hWnd, pTBHdr, id);
    // Hiding or showing an item moves those to its right. InvalidateButton would not do:
    // GetItemRect fails for a hidden item, so nothing would be repainted.
    if (wMsg == TB_HIDEBUTTON)
        InvalidateBar(hWnd);
    else
        InvalidateButton(hWnd, pTBHdr, button);
    return 1;
}

// Replaces the whole state byte instead of one bit, and does not look at group neighbours as
// SetStateBit does.
LRESULT SetState(HWND hWnd, PTBHDR pTBHdr, int id, BYTE state) {
    int index = POSITIONFROMID(pTBHdr, id);
    if (index < 0) return 0;
    PTBBUTTON button = &TbButtons(pTBHdr)[index];
    BYTE old = button->fsState;
    button->fsState = state;
    // The exclusive or leaves just the bits that differ, so the whole bar is redrawn when the
    // hidden bit changed in either direction, and a single button for other changes.
    if ((old ^ state) & TBSTATE_HIDDEN)
        InvalidateBar(hWnd);
    else if (old != state)
        InvalidateButton(hWnd, pTBHdr, button);
    return 1;
}

void OnButtonDown(HWND hWnd, PTBHDR pTBHdr, int x, int y) {
    int index = TBHITTEST(pTBHdr, x, y);
    // TBHITTEST gives a negative number for the margin, for separators and past the last item, so
    // a press there starts no capture and sends nothing.
    if (index < 0) return;
    PTBBUTTON button = &TbButtons(pTBHdr)[index];
    // The index is stored before the owner is told, so that an insertion or deletion made in its
    // handler finds the press and cancels it. A disabled button is captured too, which lets
    // OnButtonUp send its TBN_BUTTONUP.
    pTBHdr->iCaptureButton = index;
    SetCapture(hWnd);
    if (button->fsState & TBSTATE_ENABLED) {
        button->fsState |= TBSTATE_PRESSED;
        InvalidateButton(hWnd, pTBHdr, button);
        UpdateWindow(hWnd); // the pressed look shows before the owner hears of it
        // UpdateWindow paints at once by sending WM_PAINT, so the header and the button pointer
        // are fetched again afterwards.
        pTBHdr = LockBar(hWnd);
        button = &TbButtons(pTBHdr)[index];
    }
    SendCommand(pTBHdr, GetDlgCtrlID(hWnd),
                MAKELPARAM(static_cast<WORD>(button->idCommand), TBN_BUTTONDOWN));
}

void OnMouseMove(HWND hWnd, PTBHDR pTBHdr, int x, int y) {
    int index = pTBHdr->iCaptureButton;
    if (index < 0) return;
    PTBBUTTON button = &TbButtons(pTBHdr)[index];
    if (!(button->fsState & TBSTATE_ENABLED)) return;
    bool on = TBHITTEST(pTBHdr, x, y) == index;
    // Acts just when the pointer crosses the button's edge. While the pointer stays on one side,
    // the pressed bit already agrees with the hit test and nothing is redrawn.
    if (on != ((button->fsState & TBSTATE_PRESSED) != 0)) {
        button->fsState ^= TBSTATE_PRESSED;
        InvalidateButton(hWnd, pTBHdr, button);
    }
}

void OnButtonUp(HWND hWnd, PTBHDR pTBHdr, int x, int y) {
    int index = pTBHdr->iCaptureButton;
    if (index < 0) return;
    // The id is copied out first, because the button pointer may be stale once the owner has
    // handled the notification.
    int idCommand = TbButtons(pTBHdr)[index].idCommand;
    ReleaseCapture();
    SendCommand(pTBHdr, GetDlgCtrlID(hWnd), MAKELPARAM(static_cast<WORD>(idCommand), TBN_BUTTONUP));
    // The owner may have changed the bar meanwhile: find everything again.
    pTBHdr = LockBar(hWnd);
    // A null header means the bar is gone. A different index means the press was cancelled, for
    // instance by a deletion that set it to -1; in both cases no command follows.
    if (!pTBHdr || pTBHdr->iCaptureButton != index) return;
    PTBBUTTON button = &TbButtons(pTBHdr)[index];
    if (!(button->fsState & TBSTATE_ENABLED) || TBHITTEST(pTBHdr, x, y) != index) {
        pTBHdr->iCaptureButton = -1;
        return;
    }
    button->fsState &= ~TBSTATE_PRESSED;
    if (button->fsStyle & TBSTYLE_CHECK) {
        if (button->fsStyle & TBSTYLE_GROUP) {
            if (button->fsState & TBSTATE_CHECKED) {
                // A checked group member stays checked; no command.
                InvalidateButton(hWnd, pTBHdr, button);
                pTBHdr->iCaptureButton = -1;
                return;
            }
            // The checked bit goes on before the group pass, which uses this item as the one to
            // keep and unchecks another.
            button->fsState |= TBSTATE_CHECKED;
            MAKEGROUPCONSISTANT(hWnd, pTBHdr, idCommand);
        } else {
            button->fsState ^= TBSTATE_CHECKED;
        }
    }
    InvalidateButton(hWnd, pTBHdr, button);
    // The press is closed before the command goes out, since the owner may rebuild or destroy the
    // bar in its handler; nothing here touches the header after that. The command has the item's
    // id in wParam and 0 in lParam, while the notifications carry the bar's own id in wParam.
    pTBHdr->iCaptureButton = -1;
    SendCommand(pTBHdr, static_cast<WPARAM>(idCommand), 0);
}

// Tells the automation dump every item: its id, state, style and place on the screen
// (an empty rectangle for a hidden item).
void DescribeButtons(HWND hWnd, PTBHDR pTBHdr, LPAUTOMATIONFIELDS fields) {
    AutomationFieldBeginList(fields, "buttons");
    PTBBUTTON buttons = TbButtons(pTBHdr);
    for (int i = 0; i < pTBHdr->iNumButtons; ++i) {
        RECT rc = {0, 0, 0, 0};
        // A RECT is laid out as two POINTs, so mapping 2 points converts both corners from client
        // to screen coordinates.
        if (GetItemRect(pTBHdr, static_cast<UINT>(i), &rc))
            MapWindowPoints(hWnd, 0, reinterpret_cast<POINT*>(&rc), 2);
        AutomationFieldBeginRecord(fields, nullptr);
        AutomationFieldInt(fields, "id", buttons[i].idCommand);
        AutomationFieldInt(fields, "state", buttons[i].fsState);
        AutomationFieldInt(fields, "style", buttons[i].fsStyle);
        AutomationFieldRect(fields, "rect", &rc);
        AutomationFieldEnd(fields);
    }
    AutomationFieldEnd(fields);
}

LRESULT GetButton(PTBHDR pTBHdr, UINT index, LPTBBUTTON out) {
    // The index is unsigned, so one comparison also turns away 0xFFFF. On failure the caller's
    // structure is left untouched.
    if (index >= static_cast<UINT>(pTBHdr->iNumButtons) || !out) return 0;
    std::memcpy(out, &TbButtons(pTBHdr)[index], sizeof(TBBUTTON));
    return 1;
}

} // namespace

void InvalidateButton(HWND hwnd, PTBHDR pTBHdr, PTBBUTTON pButtonToPaint) {
    RECT rc;
    // The index comes from pointer subtraction, so pButtonToPaint must point into this bar's own
    // array, not at a copy such as GetButton hands out.
    UINT index = static_cast<UINT>(pButtonToPaint - TbButtons(pTBHdr));
    if (GetItemRect(pTBHdr, index, &rc)) InvalidateRect(hwnd, &rc, FALSE);
}

BOOL InsertButtons(HWND hWnd, PTBHDR pTBHdr, UINT uWhere, UINT uButtons, LPCTBBUTTON lpButtons) {
    ZephtbLibrary& lib = TbLibrary();
    WORD handle = GetWindowWord(hWnd, 0);
    std::size_t count = static_cast<std::size_t>(pTBHdr->iNumButtons) + uButtons;
    // The block is grown before anything else changes, so a failure leaves the items, the count
    // and a running capture as they were.
    if (!lpButtons || !lib.heap.ReAlloc(handle, kTbHdrBytes + count * sizeof(TBBUTTON)))
        return FALSE;
    SetWindowWord(hWnd, 0, handle);
    // Growing may move the block, so the pointer passed in is no longer used from here on.
    pTBHdr = static_cast<PTBHDR>(lib.heap.Lock(handle));
    CancelCapture(pTBHdr);
    // Positions past the end mean append. TB_ADDBUTTONS relies on this by passing 0xFFFF, and
    // position 500 in a bar of 3 items becomes 3.
    if (uWhere > static_cast<UINT>(pTBHdr->iNumButtons))
        uWhere = static_cast<UINT>(pTBHdr->iNumButtons);
    PTBBUTTON buttons = TbButtons(pTBHdr);
    // Source and target overlap, hence memmove. Inserting 1 item at position 1 of 3 shifts two
    // items from 1 to 2.
    std::memmove(buttons + uWhere + uButtons, buttons + uWhere,
                 (pTBHdr->iNumButtons - uWhere) * sizeof(TBBUTTON));
    for (UINT i = 0; i < uButtons; ++i) {
        TBBUTTON item;
        std::memcpy(&item, &lpButtons[i], sizeof item);
        // For a separator iBitmap is the width. Widths below 1 are replaced in the local copy, so
        // the caller's array keeps its own value.
        if (IsSeparator(item) && item.iBitmap < 1) item.iBitmap = TB_SEPDEFAULT;
        buttons[uWhere + i] = item;
    }
    pTBHdr->iNumButtons += static_cast<int>(uButtons);
    InvalidateBar(hWnd);
    return TRUE;
}

BOOL DeleteButton(HWND hWnd, PTBHDR pTBHdr, UINT uIndex) {
    if (uIndex >= static_cast<UINT>(pTBHdr->iNumButtons)) return FALSE;
    // The captured index refers to the old order, so the press is cancelled before the items move.
    CancelCapture(pTBHdr);
    PTBBUTTON buttons = TbButtons(pTBHdr);
    // Deleting the last item moves zero bytes: with 5 items and index 4 the count is 5 - 4 - 1 =
    // 0. The block keeps its size.
    std::memmove(buttons + uIndex, buttons + uIndex + 1,
                 (pTBHdr->iNumButtons - uIndex - 1) * sizeof(TBBUTTON));
    --pTBHdr->iNumButtons;
    InvalidateBar(hWnd);
    return TRUE;
}

// Unchecks another member of the group around the leftmost item with this id. A group is an
// unbroken run of neighbours with TBSTYLE_GROUP, so an item without that style ends it on either
// side.
void MAKEGROUPCONSISTANT(HWND hWnd, PTBHDR pTBHdr, int idCommand) {
    int index = POSITIONFROMID(pTBHdr, idCommand);
    if (index < 0) return;
    PTBBUTTON buttons = TbButtons(pTBHdr);
    if (!(buttons[index].fsState & TBSTATE_CHECKED)) return;
    int first = index, last = index;
    while (first > 0 && (buttons[first - 1].fsStyle & TBSTYLE_GROUP))
        --first;
    while (last < pTBHdr->iNumButtons - 1 && (buttons[last + 1].fsStyle & TBSTYLE_GROUP))
        ++last;
    for (int i = first; i <= last; ++i) {
        if (i != index && (buttons[i].fsState & TBSTATE_CHECKED)) {
            buttons[i].fsState &= ~TBSTATE_CHECKED;
            InvalidateButton(hWnd, pTBHdr, &buttons[i]);
            // Stops after one, which relies on at most one other member having been checked
            // before.
            return;
        }
    }
}

extern "C" LRESULT TOOLBARWNDPROC(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam) {
    // No header exists yet at this point, so WM_CREATE is handled before the bar is looked up.
    if (wMsg == WM_CREATE) return OnCreate(hWnd, reinterpret_cast<LPCREATESTRUCT>(lParam));
    PTBHDR pTBHdr = LockBar(hWnd);
    // Comes before the null test so that OnDestroy releases the brush and global objects even
    // without a header.
    if (wMsg == WM_DESTROY) {
        OnDestroy(hWnd);
        return 0;
    }
    if (!pTBHdr) return DefWindowProc(hWnd, wMsg, wParam, lParam);
    int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    switch (wMsg) {
    case WM_SIZE:
        OnSize(hWnd);
        return 0;
    case WM_PAINT:
        TOOLBARPAINT(hWnd, pTBHdr);
        return 0;
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMMAND:
        SendMessage(pTBHdr->hwndCommand, wMsg, wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN:
        OnButtonDown(hWnd, pTBHdr, x, y);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(hWnd, pTBHdr, x, y);
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(hWnd, pTBHdr, x, y);
        return 0;
    case TB_ENABLEBUTTON:
    case TB_CHECKBUTTON:
    case TB_PRESSBUTTON:
    case TB_HIDEBUTTON:
    case TB_INDETERMINATE:
        // Ids are signed 16-bit values, so wParam is narrowed first: 0xFFFF looks for the id -1.
        return SetStateBit(hWnd, pTBHdr, wMsg, static_cast<std::int16_t>(wParam),
                           LOWORD(lParam) != 0);
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED:
    case TB_ISBUTTONPRESSED:
    case TB_ISBUTTONHIDDEN:
    case TB_ISBUTTONINDETERMINATE: {
        int index = POSITIONFROMID(pTBHdr, static_cast<std::int16_t>(wParam));
        // An unknown id answers -1, which differs from the 0 of a clear bit. A set bit comes back
        // as its mask, not as 1.
        if (index < 0) return -1;
        return TbButtons(pTBHdr)[index].fsState & wStateMasks[wMsg - TB_ISBUTTONENABLED];
    }
    case TB_SETSTATE:
        return SetState(hWnd, pTBHdr, static_cast<std::int16_t>(wParam), LOBYTE(LOWORD(lParam)));
    case TB_GETSTATE: {
        int index = POSITIONFROMID(pTBHdr, static_cast<std::int16_t>(wParam));
        return index < 0 ? -1 : TbButtons(pTBHdr)[index].fsState;
    }
    case TB_ADDBITMAP:
        return AddBitmap(pTBHdr, static_cast<std::int16_t>(wParam), LOWORD(lParam), HIWORD(lParam));
    case TB_ADDBUTTONS:
        return InsertButtons(hWnd, pTBHdr, 0xFFFF, wParam, reinterpret_cast<LPCTBBUTTON>(lParam));
    case TB_INSERTBUTTON:
        return InsertButtons(hWnd, pTBHdr, wParam, 1, reinterpret_cast<LPCTBBUTTON>(lParam));
    case TB_DELETEBUTTON:
        return DeleteButton(hWnd, pTBHdr, wParam);
    case TB_GETBUTTON:
        return GetButton(pTBHdr, wParam, reinterpret_cast<LPTBBUTTON>(lParam));
    case TB_BUTTONCOUNT:
        return pTBHdr->iNumButtons;
    case TB_COMMANDTOINDEX:
        return POSITIONFROMID(pTBHdr, static_cast<std::int16_t>(wParam));
    case WM_AUTOMATIONDESCRIBE:
        DescribeButtons(hWnd, pTBHdr, reinterpret_cast<LPAUTOMATIONFIELDS>(lParam));
        return 0;
    default:
        return DefWindowProc(hWnd, wMsg, wParam, lParam);
    }
}
