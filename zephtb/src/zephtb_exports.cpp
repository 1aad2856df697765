// The library's entry points and its export table.
#include "zephtb_internal.h"

#include <w16/styles.h>

extern "C" int LIBMAIN(HINSTANCE hInstance, WORD wDataSeg, WORD wHeapSize, LPSTR lpszCmdLine) {
    (void)wDataSeg;
    (void)wHeapSize;
    (void)lpszCmdLine;
    ZephtbLibrary& lib = TbLibrary();
    lib.hInst = hInstance;
    WNDCLASS wc;
    // The class is registered once; a later call finds it and reports success. The record filled
    // by this query is cleared below before it is used for registration.
    if (GetClassInfo(hInstance, szToolbarClass, &wc)) return 1;
    wc = {};
    // A global class can be used by windows that other modules create, which a client of this
    // library needs.
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = TOOLBARWNDPROC;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 2; // the bar's state block
    wc.hInstance = hInstance;
    wc.hIcon = 0;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = szToolbarClass;
    RegisterClass(&wc);
    return 1;
}

extern "C" int WEP(int nExitFlag) {
    (void)nExitFlag;
    return 1;
}

extern "C" HWND CREATETOOLBAR(HWND hwnd, DWORD ws, WORD wID, int nBitmaps, HINSTANCE hBMInst,
                              WORD wBMID, LPCTBBUTTON lpButtons, int iNumButtons) {
    // With WS_CHILD the menu argument is the child id, the one the owner gets in WM_COMMAND.
    HWND hwndToolbar = CreateWindow(szToolbarClass, nullptr, ws | WS_CHILD, 0, 0, 10, 10, hwnd,
                                    static_cast<HMENU>(wID), TbLibrary().hInst, nullptr);
    if (!hwndToolbar) return 0;
    // The module goes in the low word and the bitmap id in the high word.
    SendMessage(hwndToolbar, TB_ADDBITMAP, static_cast<WPARAM>(nBitmaps),
                MAKELPARAM(hBMInst, wBMID));
    SendMessage(hwndToolbar, TB_ADDBUTTONS, static_cast<WPARAM>(iNumButtons),
                reinterpret_cast<LPARAM>(lpButtons));
    return hwndToolbar;
}

// Makes two children of the bar, a black frame and a text field inset by 2 pixels in it, and
// returns the text field. For x = 300 and wid = 100 the frame spans 300 to 400 and the text 302 to
// 398. Both carry the same id.
extern "C" HWND TBMAKESTAT(HWND hWndTB, HINSTANCE hInstance, WORD STATUSWIN, WORD x, int wid) {
    CreateWindow("static", "", WS_CHILD | WS_VISIBLE | SS_BLACKFRAME, x, 1, wid, 22, hWndTB,
                 static_cast<HMENU>(STATUSWIN), hInstance, nullptr);
    return CreateWindow("static", "", WS_CHILD | WS_VISIBLE | SS_LEFT, x + 2, 3, wid - 4, 19,
                        hWndTB, static_cast<HMENU>(STATUSWIN), hInstance, nullptr);
}

// Clients import by these ordinals, so a number must stay with its routine. The tables are static
// because the caller gets a pointer to them.
extern "C" const W16ExportTable* w16_export_table() {
    static const W16Export entries[] = {
        {1, "WEP", reinterpret_cast<FARPROC>(&WEP)},
        {2, "TOOLBARWNDPROC", reinterpret_cast<FARPROC>(&TOOLBARWNDPROC)},
        {3, "LIBMAIN", reinterpret_cast<FARPROC>(&LIBMAIN)},
        {7, "CREATETOOLBAR", reinterpret_cast<FARPROC>(&CREATETOOLBAR)},
        {8, "GETTBRIGHT", reinterpret_cast<FARPROC>(&GETTBRIGHT)},
        {9, "TBMAKESTAT", reinterpret_cast<FARPROC>(&TBMAKESTAT)},
    };
    static const W16ExportTable table = {sizeof entries / sizeof entries[0], entries};
    return &table;
}
