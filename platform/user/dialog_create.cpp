// Dialogs from templates: the font, the dialog units, the window and its controls,
// WM_INITDIALOG, and the modal loop.
#include "kernel/instance.h"
#include "user/dialog.h"
#include "user/window_class.h"

#include <w16/gdi.h>
#include <w16/hooks.h>
#include <w16/kernel.h>
#include <w16/menus.h>
#include <w16/resources.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>

namespace w16 {

// Turns dialog templates into windows and runs the modal ones. The entry points parse a resource,
// a global block or plain memory into a DialogTemplate; createDialog then builds the hidden
// window, its state record and its controls, sends WM_INITDIALOG and shows the result when asked.
// For a modal call, the owner is disabled first and runModal pumps messages until EndDialog marks
// the record ended. Records sit in one shared registry, and because a sent message can destroy a
// dialog, they are looked up again at the points where that matters.
DialogRegistry& dialogRegistry() {
    return Instance::the<DialogRegistry>();
}

// The pointer stays good while other dialogs come and go, but not once this dialog's record is
// dropped, so it must not be held across calls that may destroy the window.
DialogState* DialogRegistry::find(HWND hwnd) {
    auto it = m_dialogs.find(hwnd);
    return it == m_dialogs.end() ? nullptr : &it->second;
}

DialogState& DialogRegistry::make(HWND hwnd) {
    return m_dialogs[hwnd];
}
void DialogRegistry::drop(HWND hwnd) {
    m_dialogs.erase(hwnd);
}

const char* dialogClassName() {
    static constexpr const char* kName = "#32770";
    if (!classRegistry().find(kName, 0)) {
        WNDCLASS wc{};
        wc.style = CS_GLOBALCLASS | CS_SAVEBITS;
        wc.lpfnWndProc = DefDlgProc;
        wc.cbWndExtra = DLGWINDOWEXTRA;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.lpszClassName = kName;
        classRegistry().add(wc, true);
    }
    return kName;
}

// Half the divisor is added to the size of the number and the sign put back afterwards, since
// division cuts toward zero: 50 units at base 7 over 4 give (350 + 2) / 4 = 88, and -50 gives -88.
int dialogUnitsToPixels(int units, int base, int divisor) {
    long long v = static_cast<long long>(units) * base;
    long long half = divisor / 2;
    return static_cast<int>(v >= 0 ? (v + half) / divisor : -((-v + half) / divisor));
}

SIZE dialogBaseUnits(HFONT font) {
    SIZE units{8, 16};
    HDC dc = GetDC(0);
    if (!dc) return units;
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE ext{0, 0};
    // Dividing the width of 52 letters by 26 gives twice the average, which the next step rounds:
    // 390 / 26 = 15, and (15 + 1) / 2 = 8.
    GetTextExtentPoint(dc, kLetters, 52, &ext);
    // The average of the letters, rounded: what the dialog units are cut from.
    units.cx = std::max<int>(1, (ext.cx / 26 + 1) / 2);
    units.cy = std::max<int>(1, tm.tmHeight);
    if (old) SelectObject(dc, old);
    ReleaseDC(0, dc);
    return units;
}

namespace {

HFONT makeTemplateFont(const DialogTemplate& t) {
    HDC dc = GetDC(0);
    int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc) ReleaseDC(0, dc);
    if (dpi <= 0) dpi = 96;
    // A point is 1/72 inch and the 36 rounds: 8 points at 96 dpi give (768 + 36) / 72 = 11. The
    // minus sign asks for character height rather than cell height.
    int height = -((std::clamp(t.pointSize, 1, 144) * dpi + 36) / 72);
    return CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, t.faceName.c_str());
}

// Position and size are converted apart, each rounded to the nearest pixel.
RECT toPixels(const DialogState& s, int x, int y, int cx, int cy) {
    // Adding the converted width keeps equal controls equally wide: at baseX 7, x 1 and cx 50 give
    // 2 and 2 + 88 = 90, while converting the edge 51 directly would give 89.
    int left = dialogUnitsToPixels(x, s.baseX, 4), top = dialogUnitsToPixels(y, s.baseY, 8);
    return {left, top, left + dialogUnitsToPixels(cx, s.baseX, 4),
            top + dialogUnitsToPixels(cy, s.baseY, 8)};
}

std::string controlText(const DialogTemplateItem& item) {
    if (item.text.isNumber()) {
        std::string s = "#";
        s += std::to_string(item.text.id);
        return s;
    }
    return item.text.text;
}

// Stops at the first control that fails; those already made go when the caller destroys the
// dialog.
bool makeControls(HWND dlg, HINSTANCE instance, const DialogTemplate& t, DialogState& s) {
    for (const DialogTemplateItem& item : t.items) {
        RECT r = toPixels(s, item.x, item.y, item.cx, item.cy);
        std::string text = controlText(item);
        DWORD style = (item.style | WS_CHILD) & ~WS_POPUP;
        const char* cls = item.className.empty() ? "STATIC" : item.className.c_str();
        void* extra = item.extra.empty() ? nullptr : const_cast<BYTE*>(item.extra.data());
        HWND c =
            CreateWindowEx(0, cls, text.c_str(), style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, dlg, static_cast<HMENU>(item.id), instance, extra);
        if (!c) return false;
        // Controls keep template order from the top of the Z order: the tab order.
        SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        if (s.font) SendMessage(c, WM_SETFONT, s.font, FALSE);
        // The first default push button sets the default id and later ones are ignored. The class
        // is checked too, because the same style bits mean other things in other classes.
        if (!s.hasDefId && (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON &&
            strcasecmp(cls, "button") == 0) {
            s.defId = item.id;
            s.hasDefId = true;
        }
    }
    return true;
}

HWND firstFocusable(HWND dlg) {
    HWND first = GetNextDlgTabItem(dlg, 0, FALSE);
    return first;
}

} // namespace

// The order matters: the font fixes the units, the units fix the sizes, and the controls must
// exist before WM_INITDIALOG so that the procedure can fill them in.
HWND createDialog(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc,
                  LPARAM param, bool modal) {
    DialogState init;
    init.proc = proc;
    init.modal = modal;
    if ((t.style & DS_SETFONT) && !t.faceName.empty()) {
        init.font = makeTemplateFont(t);
        init.ownsFont = init.font != 0;
    }
    SIZE units = dialogBaseUnits(init.font);
    init.baseX = units.cx;
    init.baseY = units.cy;

    DWORD style = t.style;
    DWORD exStyle = 0;
    if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
    if (style & DS_SYSMODAL) exStyle |= WS_EX_TOPMOST;
    bool child = style & WS_CHILD;
    bool visible = modal || (style & WS_VISIBLE);
    // The window is made hidden so that it does not appear half built; visible remembers whether
    // to show it after WM_INITDIALOG.
    style &= ~WS_VISIBLE;
    RECT r = toPixels(init, t.x, t.y, t.cx, t.cy);
    RECT frame{0, 0, r.right - r.left, r.bottom - r.top};
    HMENU menu = 0;
    if (!child && (t.menu.isNumber() || !t.menu.text.empty()))
        menu = LoadMenu(instance,
                        t.menu.isNumber() ? MAKEINTRESOURCE(t.menu.id) : t.menu.text.c_str());
    // The template gives the client size, so the frame is added around it. Its left and top come
    // out zero or negative and, added to the position below, put the client corner where the
    // template asks.
    AdjustWindowRectEx(&frame, style, menu != 0, exStyle);
    POINT at{r.left, r.top};
    if (!child && owner && !(style & DS_ABSALIGN)) ClientToScreen(owner, &at);
    int x = at.x + frame.left, y = at.y + frame.top;
    if (child) {
        x = r.left;
        y = r.top;
    }

    DialogRegistry& reg = dialogRegistry();
    // CreateWindowEx sends messages before it returns, so the procedure and units must be waiting
    // here beforehand. The flag is cleared afterwards, taken or not, so that a later window does
    // not pick them up.
    reg.pending = init;
    reg.hasPending = true;
    const char* cls = t.className.empty() ? dialogClassName() : t.className.c_str();
    if (t.className.empty()) dialogClassName();
    HWND dlg = CreateWindowEx(exStyle, cls, t.caption.c_str(), style, x, y,
                              frame.right - frame.left, frame.bottom - frame.top, owner,
                              child ? static_cast<HMENU>(0) : menu, instance, nullptr);
    reg.hasPending = false;
    if (!dlg) {
        if (init.ownsFont) DeleteObject(init.font);
        if (menu) DestroyMenu(menu);
        return 0;
    }
    DialogState* s = reg.find(dlg);
    if (!s) {
        // A class of the program's own that never reached DefDlgProc.
        reg.make(dlg) = init;
        s = reg.find(dlg);
    }
    if (s->font) SendMessage(dlg, WM_SETFONT, s->font, FALSE);
    s = reg.find(dlg);
    if (!s || !makeControls(dlg, instance, t, *s)) {
        DestroyWindow(dlg);
        return 0;
    }
    HWND first = firstFocusable(dlg);
    // TRUE asks for the focus on the first tab stop; FALSE means the procedure may have placed it
    // itself, so a focused control inside the dialog is kept as the target.
    LRESULT wantFocus = SendMessage(dlg, WM_INITDIALOG, first, param);
    if (!IsWindow(dlg)) return 0;
    s = reg.find(dlg);
    HWND target = 0;
    if (wantFocus && first)
        target = first;
    else if (HWND f = GetFocus(); f && IsChild(dlg, f))
        target = f;
    if (s && target) s->focusSave = target;
    if (s && !target) s->keepNoFocus = true;
    // EndDialog may already have been called during WM_INITDIALOG; such a dialog is not shown.
    if (visible && s && !s->ended) {
        // A child dialog (a bar, a page) keeps its place among its siblings.
        ShowWindow(dlg, child ? SW_SHOWNA : SW_SHOWNORMAL);
        UpdateWindow(dlg);
    }
    if (target && IsWindow(target) && GetFocus() != target && IsWindowVisible(dlg))
        focusDialogControl(dlg, target);
    return dlg;
}

} // namespace w16

using namespace w16;

namespace {

std::optional<DialogTemplate> templateFromResource(HINSTANCE instance, LPCSTR name) {
    HRSRC res = FindResource(instance, name, RT_DIALOG);
    if (!res) return std::nullopt;
    HGLOBAL mem = LoadResource(instance, res);
    if (!mem) return std::nullopt;
    const void* p = LockResource(mem);
    std::optional<DialogTemplate> t;
    if (p) t = parseDialogTemplate({static_cast<const BYTE*>(p), SizeofResource(instance, res)});
    UnlockResource(mem);
    FreeResource(mem);
    return t;
}

// The block stays the caller's: it is unlocked after the parse but not freed.
std::optional<DialogTemplate> templateFromBlock(HGLOBAL block) {
    const void* p = GlobalLock(block);
    if (!p) return std::nullopt;
    auto t = parseDialogTemplate({static_cast<const BYTE*>(p), GlobalSize(block)});
    GlobalUnlock(block);
    return t;
}

int runModal(HWND dlg, HWND owner) {
    DialogState* s = dialogRegistry().find(dlg);
    auto style = static_cast<DWORD>(GetWindowLong(dlg, GWL_STYLE));
    bool idleSent = false;
    MSG msg{};
    while ((s = dialogRegistry().find(dlg)) && !s->ended && IsWindow(dlg)) {
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            // WM_ENTERIDLE is sent once each time the queue runs dry. The handler may end the
            // dialog or post messages, so the loop starts over before it waits in GetMessage.
            if (!idleSent && owner && !(style & DS_NOIDLEMSG)) {
                idleSent = true;
                SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, dlg);
                continue;
            }
            if (!GetMessage(&msg, 0, 0, 0)) {
                // The quit is posted again so that the outer message loop sees it too. The cast
                // keeps the sign of a 16-bit exit code: 0xFFFF becomes -1.
                PostQuitMessage(static_cast<int>(static_cast<std::int16_t>(msg.wParam)));
                return -1;
            }
        } else if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(static_cast<std::int16_t>(msg.wParam)));
            return -1;
        }
        idleSent = false;
        if (CallMsgFilter(&msg, MSGF_DIALOGBOX)) continue;
        if (!IsDialogMessage(dlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    s = dialogRegistry().find(dlg);
    return s ? s->result : -1;
}

int modal(HINSTANCE instance, const std::optional<DialogTemplate>& t, HWND owner, DLGPROC proc,
          LPARAM param) {
    if (!t) return -1;
    if (owner && !IsWindow(owner)) owner = 0;
    // The owner is the top-level window: a child cannot own a pop-up.
    while (owner && (GetWindowLong(owner, GWL_STYLE) & WS_CHILD))
        owner = GetParent(owner);
    // An owner that was already disabled, perhaps by an outer modal dialog, must stay so
    // afterwards.
    bool reenable = owner && IsWindowEnabled(owner);
    if (reenable) EnableWindow(owner, FALSE);
    HWND dlg = createDialog(instance, *t, owner, proc, param, true);
    if (!dlg) {
        if (reenable) EnableWindow(owner, TRUE);
        return -1;
    }
    if (DialogState* s = dialogRegistry().find(dlg); s && reenable) s->reenableOwner = owner;
    int result = runModal(dlg, owner);
    // Covers the ways out that skip EndDialog, such as WM_QUIT, and an EndDialog during
    // WM_INITDIALOG, when reenableOwner was not yet set. It comes before the dialog is destroyed
    // so that the activation can go to the owner.
    if (reenable) EnableWindow(owner, TRUE);
    if (owner && IsWindow(owner) && GetActiveWindow() == dlg) SetActiveWindow(owner);
    if (IsWindow(dlg)) DestroyWindow(dlg);
    return result;
}

} // namespace

int DialogBox(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc) {
    return DialogBoxParam(inst, name, owner, proc, 0);
}

int DialogBoxParam(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    return modal(inst, templateFromResource(inst, name), owner, proc, param);
}

int DialogBoxIndirect(HINSTANCE inst, HGLOBAL block, HWND owner, DLGPROC proc) {
    return DialogBoxIndirectParam(inst, block, owner, proc, 0);
}

int DialogBoxIndirectParam(HINSTANCE inst, HGLOBAL block, HWND owner, DLGPROC proc, LPARAM param) {
    return modal(inst, templateFromBlock(block), owner, proc, param);
}

int DialogBoxIndirectSized(HINSTANCE inst, const void* tmpl, DWORD size, HWND owner, DLGPROC proc,
                           LPARAM param) {
    if (!tmpl) return -1;
    return modal(inst, parseDialogTemplate({static_cast<const BYTE*>(tmpl), size}), owner, proc,
                 param);
}

HWND CreateDialog(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc) {
    return CreateDialogParam(inst, name, owner, proc, 0);
}

// Modeless: the owner stays enabled and no loop runs, so the program's own loop must call
// IsDialogMessage for the keyboard interface to work.
HWND CreateDialogParam(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    auto t = templateFromResource(inst, name);
    return t ? createDialog(inst, *t, owner, proc, param, false) : 0;
}

HWND CreateDialogIndirect(HINSTANCE inst, const void* tmpl, HWND owner, DLGPROC proc) {
    return CreateDialogIndirectParam(inst, tmpl, owner, proc, 0);
}

HWND CreateDialogIndirectParam(HINSTANCE inst, const void* tmpl, HWND owner, DLGPROC proc,
                               LPARAM param) {
    return CreateDialogIndirectSized(inst, tmpl, 65536, owner, proc, param);
}

HWND CreateDialogIndirectSized(HINSTANCE inst, const void* tmpl, DWORD size, HWND owner,
                               DLGPROC proc, LPARAM param) {
    if (!tmpl) return 0;
    auto t = parseDialogTemplate({static_cast<const BYTE*>(tmpl), size});
    return t ? createDialog(inst, *t, owner, proc, param, false) : 0;
}

// Destroys nothing itself: for a modal dialog, runModal notices the mark and its caller destroys
// the window, while a modeless one stays until the program destroys it.
BOOL EndDialog(HWND dlg, int result) {
    DialogState* s = dialogRegistry().find(dlg);
    if (!s) return FALSE;
    s->ended = true;
    s->result = result;
    if (s->modal) {
        // The owner comes back before the dialog goes, so the activation returns to it.
        if (s->reenableOwner) EnableWindow(s->reenableOwner, TRUE);
        ShowWindow(dlg, SW_HIDE);
    }
    return TRUE;
}
