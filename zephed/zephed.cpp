/* ZEPHED's main window: start-up, creation, layout, the command table and ending. */
#include "zephed.h"

#include <w16/kernel.h>

#include <cstdio>
#include <cstring>

namespace zephed {

// The functions here that need shared state fetch it through this reference, so a handle stored
// while the window is created is what later messages see.
EditorState& Ed() {
    return w16_instance_record<EditorState>();
}

namespace {

struct ButtonSpec {
    int iBitmap;
    int idCommand;
};

/* The tool bar in order; a glyph of -1 is a separator. The macro button goes after the
   fourth separator in macro mode. */
const ButtonSpec kButtons[] = {
    {0, IDM_OPEN}, {1, IDM_SAVE},      {2, IDM_PRINT},     {-1, ID_SEPARATOR},
    {3, IDM_CUT},  {4, IDM_COPY},      {5, IDM_PASTE},     {-1, ID_SEPARATOR},
    {6, IDM_FIND}, {-1, ID_SEPARATOR}, {8, IDM_UNDO},      {-1, ID_SEPARATOR},
    {7, IDM_HELP}, {9, IDM_ABOUT},     {-1, ID_SEPARATOR}, {11, IDM_EXIT},
};
// Kept out of the table above because it appears only when fMacroMode is set.
const ButtonSpec kMacroButton = {10, IDM_MACRO};

// Rebuilds ed.buttons from the start and leaves the count in nButtons. fMacroMode must already be
// decided. The array needs room for 17 entries: the 16 of the table plus the macro button, as add
// checks no bound.
void FillButtonTable(EditorState& ed) {
    ed.nButtons = 0;
    int separators = 0;
    auto add = [&ed](const ButtonSpec& spec) {
        TBBUTTON& b = ed.buttons[ed.nButtons++];
        b.iBitmap = static_cast<std::int16_t>(spec.iBitmap);
        b.idCommand = static_cast<std::int16_t>(spec.idCommand);
        b.fsState = TBSTATE_ENABLED;
        b.fsStyle = spec.iBitmap < 0 ? TBSTYLE_SEP : TBSTYLE_BUTTON;
    };
    for (const ButtonSpec& spec : kButtons) {
        add(spec);
        // The count goes up only on separators, since && stops at ordinary buttons. The fourth
        // separator is entry 11 counting from 0, so the macro button lands at 12, just before
        // Help.
        if (spec.iBitmap < 0 && ++separators == 4 && ed.fMacroMode) add(kMacroButton);
    }
}

// Runs inside WinMain's CreateWindow call, so the ZEPHTB routines and the macro mode must be in
// place before that call. The button table comes first because both the right edge and the tool
// bar are made from it.
LRESULT OnCreate(HWND hwnd, LPCREATESTRUCT cs) {
    EditorState& ed = Ed();
    ed.hwndMain = hwnd;
    ed.nFinds = 0;
    ed.hInst = cs->hInstance;
    ed.hAboutProc = ABOUTDLGPROC;
    FillButtonTable(ed);
    ComputeTipSpans();
    WORD xRight = ed.pfnGetTbRight(ed.buttons, ed.nButtons);
    ed.hwndToolbar = ed.pfnCreateToolbar(hwnd, WS_VISIBLE | WS_BORDER, ID_TOOLBAR, 12, ed.hInst,
                                         IDB_TOOLBAR, ed.buttons, ed.nButtons);
    RECT bar = {0, 0, 0, 0};
    if (ed.hwndToolbar) GetWindowRect(ed.hwndToolbar, &bar);
    // The status field starts at xRight and takes the rest of the bar less 8: with a bar 600 wide
    // and xRight 400 it is 192 wide. Without a tool bar it is not created, and bar stays all zero.
    if (ed.hwndToolbar)
        ed.hwndStatus = ed.pfnTbMakeStat(ed.hwndToolbar, ed.hInst, ID_STATUS, xRight,
                                         (bar.right - bar.left) - xRight - 8);
    // Created with no width or height; OnSize gives it its real size. ES_NOHIDESEL keeps the
    // selection visible while another window, such as the find box, has the focus.
    ed.hwndEdit = CreateWindow("edit", nullptr,
                               WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL |
                                   ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL,
                               0, bar.bottom - bar.top, 0, 0, hwnd, static_cast<HMENU>(ID_EDIT),
                               ed.hInst, nullptr);
    SendMessage(ed.hwndEdit, EM_LIMITTEXT, MAX_TEXT, 0);
    PrepareFileDialog(hwnd);

    // The edit control shows the document in the fixed-pitch system font.
    LOGFONT lf;
    // Copies the stock font's description to make a font the editor owns, which WM_DESTROY
    // deletes.
    GetObject(GetStockObject(SYSTEM_FIXED_FONT), sizeof lf, &lf);
    ed.hFont = CreateFontIndirect(&lf);
    SendMessage(ed.hwndEdit, WM_SETFONT, ed.hFont, FALSE);
    // The number of a registered message is known only at run time, so WNDPROC tests for it with
    // an if ahead of its switch.
    ed.uFindMsg = RegisterWindowMessage("commdlg_FindReplace");

    const char* path = cs->lpCreateParams ? static_cast<const char*>(cs->lpCreateParams) : "";
    std::snprintf(ed.szFileName, sizeof ed.szFileName, "%s", path);
    if (ed.szFileName[0]) {
        // GetFileTitle returns nonzero on failure; the emptied title then shows as "(untitled)".
        if (GetFileTitle(ed.szFileName, ed.szFileTitle, sizeof ed.szFileTitle) != 0)
            ed.szFileTitle[0] = '\0';
        // OF_EXIST only tests for the file and closes it again, so no handle is left to close
        // here.
        OFSTRUCT of;
        // A path that names no file stays the document's name; a later Save creates it.
        if (OpenFile(ed.szFileName, &of, OF_EXIST) != HFILE_ERROR) {
            if (!ReadDocument(ed.hwndEdit, ed.szFileName))
                FileMessage(hwnd, "Can't open %s!", ed.szFileTitle);
            else
                WarnLostCharacters(hwnd);
        }
    }
    UpdateTitle(hwnd, ed.szFileTitle);
    SetTimer(hwnd, TIMER_TIPS, 500, nullptr);
    return 0;
}

// The tool bar keeps its height and the edit control gets what is left: in a client area of 640 by
// 400 with a bar 30 high, it sits at y 30 and is 370 high.
void OnSize(int cx, int cy) {
    EditorState& ed = Ed();
    RECT bar = {0, 0, 0, 0};
    GetWindowRect(ed.hwndToolbar, &bar);
    int h = bar.bottom - bar.top;
    MoveWindow(ed.hwndToolbar, 0, 0, cx, h, TRUE);
    MoveWindow(ed.hwndEdit, 0, h, cx, cy - h, TRUE);
}

// EM_GETSEL packs the start into the low word and the end into the high word; equal words mean a
// bare caret.
bool HasSelection(HWND hwndEdit) {
    LRESULT sel = SendMessage(hwndEdit, EM_GETSEL, 0, 0);
    return LOWORD(sel) != HIWORD(sel);
}

// WNDPROC calls this ahead of handling each message while the tool bar exists, so the buttons
// follow the selection, the clipboard and the undo state without separate notifications.
void UpdateToolbarButtons(EditorState& ed) {
    bool canUndo = SendMessage(ed.hwndEdit, EM_CANUNDO, 0, 0) != 0;
    bool canPaste = IsClipboardFormatAvailable(CF_TEXT);
    bool selected = HasSelection(ed.hwndEdit);
    SendMessage(ed.hwndToolbar, TB_ENABLEBUTTON, IDM_UNDO, canUndo);
    SendMessage(ed.hwndToolbar, TB_ENABLEBUTTON, IDM_PASTE, canPaste);
    SendMessage(ed.hwndToolbar, TB_ENABLEBUTTON, IDM_CUT, selected);
    SendMessage(ed.hwndToolbar, TB_ENABLEBUTTON, IDM_COPY, selected);
}

// Grays items just before a menu opens. The index is the menu's position counting from 0, so
// reordering the menu bar means changing the 1 and 2 here. While the find box is open, all three
// search commands are grayed.
void OnInitMenuPopup(HMENU menu, int index, BOOL systemMenu) {
    EditorState& ed = Ed();
    if (systemMenu) return;
    auto state = [](bool enabled) { return MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED); };
    if (index == 1) {
        bool selected = HasSelection(ed.hwndEdit);
        EnableMenuItem(menu, IDM_UNDO, state(SendMessage(ed.hwndEdit, EM_CANUNDO, 0, 0) != 0));
        EnableMenuItem(menu, IDM_PASTE, state(IsClipboardFormatAvailable(CF_TEXT)));
        EnableMenuItem(menu, IDM_CUT, state(selected));
        EnableMenuItem(menu, IDM_COPY, state(selected));
        EnableMenuItem(menu, IDM_CLEAR, state(selected));
    } else if (index == 2) {
        for (UINT id : {IDM_FIND, IDM_FINDNEXT, IDM_REPLACE})
            EnableMenuItem(menu, id, state(ed.hDlgFind == 0));
    }
}

// Control notifications carry the control's window in the low word of lParam, while menu choices
// and accelerators have 0 there. The result matters to senders: QuerySave reads what IDM_SAVE
// returns.
LRESULT OnCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    EditorState& ed = Ed();
    if (LOWORD(lParam) != 0 && wParam == ID_EDIT) {
        switch (HIWORD(lParam)) {
        case EN_CHANGE:
            ed.fDirty = TRUE;
            return 0;
        case EN_ERRSPACE:
        case EN_MAXTEXT:
            MessageBox(hwnd, "Edit control out of space.", "ZephEd", MB_OK | MB_ICONSTOP);
            return 0;
        default:
            return DefWindowProc(hwnd, WM_COMMAND, wParam, lParam);
        }
    }
    switch (wParam) {
    case IDM_NEW:
    case IDM_OPEN:
    case IDM_SAVE:
    case IDM_SAVEAS:
    case IDM_PRINT:
        return DoFileCommand(hwnd, wParam);
    case IDM_EXIT:
        // Goes through WM_CLOSE so that leaving by this command also gets the save prompt.
        SendMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case IDM_UNDO:
        SendMessage(ed.hwndEdit, WM_UNDO, 0, 0);
        return 0;
    case IDM_CUT:
        SendMessage(ed.hwndEdit, WM_CUT, 0, 0);
        return 0;
    case IDM_COPY:
        SendMessage(ed.hwndEdit, WM_COPY, 0, 0);
        return 0;
    case IDM_PASTE:
        SendMessage(ed.hwndEdit, WM_PASTE, 0, 0);
        return 0;
    case IDM_CLEAR:
        SendMessage(ed.hwndEdit, WM_CLEAR, 0, 0);
        return 0;
    case IDM_SELALL:
        SendMessage(ed.hwndEdit, EM_SETSEL, 0, MAKELPARAM(0, 32767));
        return 0;
    case IDM_ABOUT:
        DialogBox(ed.hInst, "AboutBox", hwnd, ed.hAboutProc);
        return 0;
    case IDM_MACRO:
        DoMacroCommand(hwnd);
        return 0;
    case IDM_HELP:
        WinHelp(hwnd, "zephed.hlp", HELP_CONTEXT, 101);
        return 0;
    case IDM_FIND:
    case IDM_FINDNEXT:
    case IDM_REPLACE:
        return DoSearchCommand(hwnd, wParam);
    default:
        return DefWindowProc(hwnd, WM_COMMAND, wParam, lParam);
    }
}

/* The save prompt, when there is something to save; false when the user cancelled. */
bool MaySaveChanges(HWND hwnd) {
    // With no changes nothing is asked. Answering No goes ahead, while Yes counts only if the save
    // worked, because QuerySave turns a failed save into IDCANCEL.
    EditorState& ed = Ed();
    return !ed.fDirty || QuerySave(hwnd, ed.szFileTitle) != IDCANCEL;
}

} // namespace

void UpdateTitle(HWND hwnd, LPCSTR title) {
    char caption[16 + FILETITLE_SIZE];
    std::snprintf(caption, sizeof caption, "%s - %s", "ZephEd",
                  title && *title ? title : "(untitled)");
    SetWindowText(hwnd, caption);
}

// The format is handed to snprintf with one argument, so it must be the program's own text with a
// single %s: "Can't open %s!" and NOTES.TXT give "Can't open NOTES.TXT!".
void FileMessage(HWND hwnd, LPCSTR format, LPCSTR title) {
    char text[78 + FILETITLE_SIZE];
    std::snprintf(text, sizeof text, format, title && *title ? title : "(untitled)");
    MessageBox(hwnd, text, "ZephEd", MB_OK | MB_ICONEXCLAMATION);
}

int QuerySave(HWND hwnd, LPCSTR title) {
    char text[78 + FILETITLE_SIZE];
    std::snprintf(text, sizeof text, "Save changes in %s?", title && *title ? title : "(untitled)");
    int answer = MessageBox(hwnd, text, "ZephEd", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer != IDYES) return answer;
    // A save that returns 0 is reported as a cancel, so the caller keeps the window open and the
    // text is not lost.
    return SendMessage(hwnd, WM_COMMAND, IDM_SAVE, 0) == 0 ? IDCANCEL : IDYES;
}

LRESULT WNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    EditorState& ed = Ed();
    // Messages arrive before OnCreate has made the tool bar and after WM_DESTROY has cleared its
    // handle; both are skipped here.
    if (ed.hwndToolbar && IsWindow(ed.hwndToolbar)) UpdateToolbarButtons(ed);
    // uFindMsg is 0 until OnCreate registers it; without the first test, a message numbered 0
    // would be taken for one from the find box.
    if (ed.uFindMsg && msg == ed.uFindMsg) {
        OnFindReplaceMessage(hwnd, reinterpret_cast<FINDREPLACE*>(lParam));
        return 0;
    }
    switch (msg) {
    case WM_CREATE:
        return OnCreate(hwnd, reinterpret_cast<LPCREATESTRUCT>(lParam));
    case WM_SIZE:
        OnSize(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_SETFOCUS:
        // Passes the focus on to the edit control, so that typing reaches the text whenever the
        // main window is activated.
        SetFocus(ed.hwndEdit);
        ShowLinePos(ed.hwndEdit);
        return 0;
    case WM_TIMER:
        TipHitTest(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(static_cast<HMENU>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_COMMAND:
        return OnCommand(hwnd, wParam, lParam);
    case WM_CHAR:
        ShowLinePos(ed.hwndEdit);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CLOSE:
        // Returning without DestroyWindow is what keeps the window open after a cancel.
        if (!MaySaveChanges(hwnd)) return 0;
        KillTimer(hwnd, TIMER_TIPS);
        DestroyWindow(hwnd);
        return 0;
    case WM_QUERYENDSESSION:
        // An end nothing can stop has nobody to answer a question: the text is kept instead.
        if (lParam & ENDSESSION_CRITICAL) return 1;
        return MaySaveChanges(hwnd) ? 1 : 0;
    case WM_ENDSESSION:
        // A nonzero wParam means the session really is ending. Only the critical case needs this,
        // as the user was not asked about changes then.
        if (wParam && (lParam & ENDSESSION_CRITICAL)) KeepUnsavedText();
        return 0;
    case WM_DESTROY:
        if (ed.hFont) DeleteObject(ed.hFont);
        ed.hFont = 0;
        // Stops the button update at the top of WNDPROC for the messages that still follow during
        // destruction.
        ed.hwndToolbar = 0;
        PostQuitMessage(0);
        return 0;
    default:
        if (ed.hwndEdit) ShowLinePos(ed.hwndEdit);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

/* Finds ZEPHTB's three routines by their ordinals, as the editor was linked to them. */
bool ImportToolbarLibrary(EditorState& ed) {
    // GetModuleHandle finds only a library that is already loaded and does not load one.
    HINSTANCE library = GetModuleHandle("ZEPHTB");
    if (!library) return false;
    ed.pfnCreateToolbar =
        reinterpret_cast<CREATETOOLBARPROC>(GetProcAddress(library, MAKEINTRESOURCE(7)));
    ed.pfnGetTbRight =
        reinterpret_cast<GETTBRIGHTPROC>(GetProcAddress(library, MAKEINTRESOURCE(8)));
    ed.pfnTbMakeStat =
        reinterpret_cast<TBMAKESTATPROC>(GetProcAddress(library, MAKEINTRESOURCE(9)));
    // All three must be found, because OnCreate calls them without checking the pointers.
    return ed.pfnCreateToolbar && ed.pfnGetTbRight && ed.pfnTbMakeStat;
}

} // namespace zephed

using namespace zephed;

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    EditorState& ed = Ed();
    // Starts from a blank record, so no handle or flag from an earlier run in it survives. It must
    // come before the imports, which are stored in the same record.
    ed = EditorState{};
    ed.hInst = hInstance;
    ed.iLineShown = -1;
    ed.iTipShown = -1;
    ResetDocumentForm();
    if (!ImportToolbarLibrary(ed)) {
        MessageBox(0, "ZEPHTB.DLL could not be loaded.", "ZephEd", MB_OK | MB_ICONSTOP);
        return 1;
    }
    // Later instances share the window class registered by the first, so only the first registers
    // it.
    if (!hPrevInstance) {
        WNDCLASS wc = {};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = &zephed::WNDPROC;
        wc.hInstance = hInstance;
        wc.hIcon = LoadIcon(hInstance, "ZephEd");
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszMenuName = "ZephEd";
        wc.lpszClassName = "ZephEd";
        RegisterClass(&wc);
    }
    // A trailing "27" switches macro mode on; the rest is the document's path.
    char empty[1] = "";
    // Must run before CreateWindow, since OnCreate reads fMacroMode for the button table and
    // receives the remaining path as lpCreateParams.
    char* cmdLine = ReadCommandLine(lpCmdLine ? lpCmdLine : empty, &ed.fMacroMode);
    HWND hwnd = CreateWindow("ZephEd", "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, hInstance, cmdLine);
    if (!hwnd) return 1;
    ShowWindow(hwnd, nCmdShow);
    UpdateWindow(hwnd);
    OfferRecoveredText(hwnd);
    HACCEL accel = LoadAccelerators(hInstance, "ZephEd");
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        // The find box is modeless, so its Tab, Enter and Escape keys work only if it sees
        // messages first. Accelerators come next; a message taken by either must not be dispatched
        // again.
        if (ed.hDlgFind && IsDialogMessage(ed.hDlgFind, &msg)) continue;
        if (TranslateAccelerator(hwnd, accel, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // GetMessage returned 0 for WM_QUIT, whose wParam is the 0 given to PostQuitMessage.
    return static_cast<int>(msg.wParam);
}
