// Classes, creation and destruction, the window tree and its relations.
#include "user_test_support.h"

#include <algorithm>
#include <cstring>

using namespace usertest;

namespace {

// Checks window classes, creation, destruction, tree relations and the handling of bad handles
// through the public calls. Most windows use testProc, which logs each message before acting on
// it, so a test can compare the exact order of messages or clear the log to look at one step
// alone. A test that needs to look inside a message sets rec().answer, and one that needs another
// reply registers its own procedure. The fixture resets the recorder around every test.
class Windows : public UserTest {};

// Logs like testProc but turns down WM_CREATE. Earlier messages such as WM_NCCREATE get their
// default answer, so the creation gets as far as WM_CREATE before it fails.
LRESULT refuseCreate(HWND h, UINT m, WPARAM w, LPARAM l) {
    rec().log.push_back({h, m, w, l});
    if (m == WM_CREATE) return -1;
    return DefWindowProc(h, m, w, l);
}

TEST_F(Windows, ClassFieldsComeBackAndExtraBytesHoldWordsAndLongs) {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = testProc;
    wc.cbClsExtra = 6;
    wc.cbWndExtra = 10;
    wc.hInstance = 7;
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszMenuName = MAKEINTRESOURCE(42);
    wc.lpszClassName = "Fields";
    ASSERT_NE(RegisterClass(&wc), 0);
    EXPECT_EQ(RegisterClass(&wc), 0) << "same name and instance";

    WNDCLASS back{};
    ASSERT_TRUE(GetClassInfo(7, "fields", &back)) << "names ignore case";
    EXPECT_EQ(back.style, CS_DBLCLKS | CS_SAVEBITS);
    EXPECT_EQ(back.cbClsExtra, 6);
    EXPECT_EQ(back.cbWndExtra, 10);
    EXPECT_EQ(back.hbrBackground, COLOR_BTNFACE + 1);
    EXPECT_EQ(back.lpszMenuName, MAKEINTRESOURCE(42));

    HWND w = CreateWindow("Fields", "x", WS_POPUP, 0, 0, 10, 10, 0, 0, 7, nullptr);
    ASSERT_TRUE(IsWindow(w));
    // The setters return the former value, which is 0 because the extra bytes start out cleared.
    // The word fills bytes 0 and 1, the long bytes 2 to 5; reading both back afterwards shows that
    // neither write touched the other.
    EXPECT_EQ(SetWindowWord(w, 0, 0x1234), 0);
    EXPECT_EQ(SetWindowLong(w, 2, 0x55667788), 0);
    EXPECT_EQ(GetWindowWord(w, 0), 0x1234);
    EXPECT_EQ(GetWindowLong(w, 2), 0x55667788);
    // A long at 7 would need bytes 7 to 10, but the window has only 0 to 9.
    EXPECT_EQ(GetWindowLong(w, 7), 0) << "a long past the extra bytes";
    EXPECT_EQ(GetWindowWord(w, -100), 0);
    SetClassWord(w, 4, 0xBEEF);
    EXPECT_EQ(GetClassWord(w, 4), 0xBEEF);
    // With 6 class bytes, a word at 4 just fits, while one at 5 would need byte 6.
    EXPECT_EQ(GetClassWord(w, 5), 0) << "past the class bytes";
    EXPECT_EQ(GetWindowWord(w, GWW_HINSTANCE), 7) << "the owning instance";
    char name[4];
    // A buffer of 4 holds three characters and the closing zero; the returned length leaves out
    // the zero.
    EXPECT_EQ(GetClassName(w, name, sizeof name), 3);
    EXPECT_STREQ(name, "Fie");
    EXPECT_FALSE(UnregisterClass("Fields", 7)) << "a window of the class exists";
    DestroyWindow(w);
    EXPECT_TRUE(UnregisterClass("Fields", 7));
    EXPECT_FALSE(GetClassInfo(7, "Fields", &back));
}

TEST_F(Windows, GlobalClassesAreSeenFromEveryInstanceLocalOnesOnlyFromTheirOwn) {
    WNDCLASS wc{};
    wc.lpfnWndProc = testProc;
    wc.hInstance = 20;
    wc.style = CS_GLOBALCLASS;
    wc.lpszClassName = "Shared";
    ASSERT_NE(RegisterClass(&wc), 0);
    wc.style = 0;
    wc.lpszClassName = "Private";
    ASSERT_NE(RegisterClass(&wc), 0);
    // Only the instance changes, so "Private" now exists twice, once for 20 and once for 21.
    wc.hInstance = 21;
    ASSERT_NE(RegisterClass(&wc), 0) << "another instance may use the same local name";
    WNDCLASS back{};
    // Instance 99 registered nothing and finds the class through CS_GLOBALCLASS; the answer still
    // names the registering instance, 20.
    EXPECT_TRUE(GetClassInfo(99, "Shared", &back));
    EXPECT_EQ(back.hInstance, 20);
    EXPECT_TRUE(GetClassInfo(21, "Private", &back));
    EXPECT_EQ(back.hInstance, 21);
    // Creation has to find the global class from a foreign instance just as GetClassInfo did.
    HWND w = CreateWindow("Shared", "", WS_POPUP, 0, 0, 5, 5, 0, 0, 99, nullptr);
    EXPECT_TRUE(IsWindow(w));
}

TEST_F(Windows, CreationSendsItsMessagesInOrderWithTheCreationParameter) {
    int param = 5;
    void* seen = nullptr;
    // Returning false lets testProc carry on as usual, so the lambda only watches. For WM_CREATE,
    // lParam points to the CREATESTRUCT, whose lpCreateParams is the last argument of
    // CreateWindow.
    rec().answer = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT&) {
        if (m == WM_CREATE) seen = reinterpret_cast<CREATESTRUCT*>(l)->lpCreateParams;
        return false;
    };
    HWND w = CreateWindow("Test", "Title", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, 0, 0, 0, &param);
    ASSERT_TRUE(w);
    EXPECT_EQ(seen, &param);
    std::vector<UINT> got = rec().messagesOf(w);
    std::vector<UINT> order = {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE,
                               WM_CREATE,        WM_SIZE,     WM_MOVE};
    // The comparison is exact: one additional, missing or swapped message fails it. The window is
    // created without WS_VISIBLE, so no messages from showing or painting are expected here.
    EXPECT_EQ(got, order);
    char text[16];
    EXPECT_EQ(GetWindowText(w, text, sizeof text), 5);
    EXPECT_STREQ(text, "Title");
    EXPECT_FALSE(IsWindowVisible(w));
}

TEST_F(Windows, MinusOneFromCreateFailsTheCreationAndLeavesNoWindow) {
    WNDCLASS wc{};
    wc.lpfnWndProc = refuseCreate;
    wc.lpszClassName = "Refuse";
    RegisterClass(&wc);
    HWND parent = popup(0, 0, 100, 100, kRed);
    // Counted after the parent exists, so only a leftover from the refused child could change the
    // number.
    std::size_t before = h.allWindows().size();
    HWND w = CreateWindow("Refuse", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, 0, 0, nullptr);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h.allWindows().size(), before);
    // The failed child must also be unlinked from its parent, not just lose its handle.
    EXPECT_EQ(GetWindow(parent, GW_CHILD), 0);
    EXPECT_EQ(CreateWindow("NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(CreateWindow("Test", "", WS_CHILD, 0, 0, 1, 1, 0x3FFF, 0, 0, nullptr), 0)
        << "bad parent";
}

TEST_F(Windows, DestroyTakesOwnedPopupsAndChildrenAndInvalidatesTheirHandles) {
    HWND main = CreateWindow("Test", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300, 0, 0,
                             0, nullptr);
    HWND kid = child(main, 1, 0, 0, 50, 50, kRed);
    HWND grandkid = child(kid, 2, 0, 0, 10, 10, kBlue);
    // For a WS_POPUP window the parent argument sets the owner, so this window is tied to main
    // without being one of its children.
    HWND owned = popup(10, 10, 50, 50, kGreen, "Test", WS_POPUP | WS_VISIBLE, main);
    rec().log.clear();
    ASSERT_TRUE(DestroyWindow(main));
    for (HWND w : {main, kid, grandkid, owned})
        EXPECT_FALSE(IsWindow(w));
    // The owned pop-up goes first; WM_DESTROY runs parent first, WM_NCDESTROY child first.
    std::vector<std::pair<HWND, UINT>> seq;
    // Other messages sent during destruction are left out; only the order of these two kinds
    // across the four windows counts.
    for (const Logged& l : rec().log)
        if (l.msg == WM_DESTROY || l.msg == WM_NCDESTROY) seq.emplace_back(l.hwnd, l.msg);
    std::vector<std::pair<HWND, UINT>> want = {{owned, WM_DESTROY},    {owned, WM_NCDESTROY},
                                               {main, WM_DESTROY},     {kid, WM_DESTROY},
                                               {grandkid, WM_DESTROY}, {grandkid, WM_NCDESTROY},
                                               {kid, WM_NCDESTROY},    {main, WM_NCDESTROY}};
    EXPECT_EQ(seq, want);
    // A dead handle is refused quietly: a second destroy and a post fail, and a send returns 0.
    EXPECT_FALSE(DestroyWindow(main));
    EXPECT_EQ(SendMessage(main, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(main, WM_USER, 0, 0));
}

TEST_F(Windows, TreeRelationsZOrderAndPointLookups) {
    // In screen coordinates the parent starts at (100, 100), a covers 100 to 199 and b 150 to 249
    // on both axes. The children overlap from 150 to 199, so (175, 175) tells which one is on top,
    // while (110, 110) hits a alone.
    HWND parent = popup(100, 100, 200, 200, kRed);
    HWND a = child(parent, 10, 0, 0, 100, 100, kGreen);
    HWND b = child(parent, 11, 50, 50, 100, 100, kBlue);
    EXPECT_EQ(GetParent(a), parent);
    EXPECT_TRUE(IsChild(parent, a));
    EXPECT_FALSE(IsChild(a, parent));
    EXPECT_EQ(GetWindow(parent, GW_CHILD), b) << "the newest child is on top";
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDPREV), b);
    EXPECT_EQ(GetNextWindow(a, GW_HWNDNEXT), 0);
    EXPECT_EQ(GetDlgCtrlID(b), 11);
    EXPECT_EQ(GetDlgItem(parent, 10), a);
    EXPECT_EQ(WindowFromPoint(POINT{175, 175}), b);
    EXPECT_EQ(WindowFromPoint(POINT{110, 110}), a);
    BringWindowToTop(a);
    EXPECT_EQ(GetTopWindow(parent), a);
    EXPECT_EQ(WindowFromPoint(POINT{175, 175}), a) << "a now covers the overlap";
    // This call takes client coordinates of the parent: (140, 140) is past a, which ends at 99,
    // but inside b. A point in the parent that hits no child gives the parent, and one outside it
    // gives 0.
    EXPECT_EQ(ChildWindowFromPoint(parent, POINT{140, 140}), b);
    EXPECT_EQ(ChildWindowFromPoint(parent, POINT{190, 10}), parent);
    EXPECT_EQ(ChildWindowFromPoint(parent, POINT{500, 10}), 0);
    EnableWindow(a, FALSE);
    EXPECT_EQ(WindowFromPoint(POINT{110, 110}), parent) << "disabled children give way";
    EXPECT_EQ(WindowFromPoint(POINT{900, 700}), GetDesktopWindow());

    RECT r;
    GetWindowRect(b, &r);
    EXPECT_EQ(r.left, 150);
    EXPECT_EQ(r.top, 150);
    // From here p is carried from call to call. (5, 6) in b is (155, 156) on the screen, which is
    // (55, 56) in a.
    POINT p{5, 6};
    MapWindowPoints(b, a, &p, 1);
    EXPECT_EQ(p.x, 55);
    EXPECT_EQ(p.y, 56);
    // The (55, 56) is now read as a point in b, whose origin is 150, giving x = 205; taking off
    // the parent's 100 leaves 105.
    ClientToScreen(b, &p);
    EXPECT_EQ(p.x, 205);
    ScreenToClient(parent, &p);
    EXPECT_EQ(p.x, 105);

    HWND other = popup(0, 0, 20, 20, kYellow);
    // SetParent returns the former parent, and b must vanish from the old child list as well as
    // join the new one.
    EXPECT_EQ(SetParent(b, other), parent);
    EXPECT_EQ(GetParent(b), other);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), a);
}

TEST_F(Windows, DefaultPlacementCascadesOverlappedWindows) {
    HWND first = CreateWindow("Test", "1", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0,
                              0, 0, 0, nullptr);
    HWND second = CreateWindow("Test", "2", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0,
                               0, 0, 0, nullptr);
    RECT a, b;
    GetWindowRect(first, &a);
    GetWindowRect(second, &b);
    EXPECT_GT(b.left, a.left);
    // The cascade step is the same across and down, whatever its size.
    EXPECT_EQ(b.left - a.left, b.top - a.top);
    EXPECT_GT(a.right - a.left, 300);
    EXPECT_LE(b.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LE(b.bottom, GetSystemMetrics(SM_CYSCREEN));
}

TEST_F(Windows, PopupParentIsItsOwnerAndSubclassingTakesTheProcedureLong) {
    HWND main = popup(0, 0, 100, 100, kRed);
    HWND owned = CreateWindow("Test", "", WS_POPUP, 0, 0, 10, 10, main, 0, 0, nullptr);
    EXPECT_EQ(GetParent(owned), main);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), main);
    // Only a lambda without captures converts to a plain WNDPROC, so what it uses must be static.
    // The counter is set to 0 again below because a static's initialiser runs once per process,
    // even if the test is repeated.
    static WNDPROC previous = nullptr;
    static int subclassed = 0;
    subclassed = 0;
    WNDPROC sub = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_USER + 1) ++subclassed;
        return CallWindowProc(previous, h, m, w, l);
    };
    // SetWindowLong hands back the replaced procedure. It has to be stored before the next message
    // reaches the window, since sub passes everything on through previous.
    previous = reinterpret_cast<WNDPROC>(
        SetWindowLong(owned, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(sub)));
    EXPECT_EQ(previous, testProc);
    SendMessage(owned, WM_USER + 1, 0, 0);
    EXPECT_EQ(subclassed, 1);
    EXPECT_EQ(rec().count(owned, WM_USER + 1), 1) << "the old procedure still gets it";
}

TEST_F(Windows, ZeroStaleAndWrongKindHandlesFailTheDocumentedWay) {
    HWND stale = popup(0, 0, 10, 10, kRed);
    DestroyWindow(stale);
    HBRUSH brush = CreateSolidBrush(kRed); // a live handle of another kind
    // Four kinds of bad handle: zero, a destroyed window, a live brush and a bare number. The
    // brush shows that a handle is checked for its kind, not just for being in use.
    for (HWND bad :
         {static_cast<HWND>(0), stale, static_cast<HWND>(brush), static_cast<HWND>(0x3ABC)}) {
        SCOPED_TRACE(bad);
        // The starting values of r, p and text are markers. The calls below must fail without
        // writing to them, so even GetWindowText may not empty its buffer.
        RECT r{1, 2, 3, 4};
        POINT p{5, 6};
        char text[8] = "keep";
        EXPECT_FALSE(IsWindow(bad));
        EXPECT_FALSE(IsWindowVisible(bad));
        EXPECT_FALSE(ShowWindow(bad, SW_SHOW));
        EXPECT_FALSE(SetWindowPos(bad, 0, 0, 0, 5, 5, 0));
        EXPECT_FALSE(MoveWindow(bad, 0, 0, 5, 5, TRUE));
        EXPECT_FALSE(DestroyWindow(bad));
        EXPECT_EQ(SendMessage(bad, WM_USER, 0, 0), 0);
        EXPECT_EQ(GetParent(bad), 0);
        EXPECT_EQ(GetWindow(bad, GW_CHILD), 0);
        EXPECT_EQ(GetWindowText(bad, text, sizeof text), 0);
        EXPECT_EQ(GetWindowTextLength(bad), 0);
        EXPECT_EQ(GetWindowLong(bad, GWL_STYLE), 0);
        EXPECT_EQ(SetWindowLong(bad, GWL_WNDPROC, 0), 0);
        EXPECT_EQ(GetClassName(bad, text, sizeof text), 0);
        PAINTSTRUCT ps;
        EXPECT_EQ(BeginPaint(bad, &ps), 0);
        EXPECT_FALSE(CreateCaret(bad, 0, 1, 1));
        if (bad) { // 0 means the screen, a timer of the program and no owner to these
            EXPECT_EQ(GetDC(bad), 0);
            EXPECT_EQ(GetWindowDC(bad), 0);
            EXPECT_EQ(SetTimer(bad, 1, 10, nullptr), 0);
            EXPECT_FALSE(KillTimer(bad, 1));
            EXPECT_FALSE(OpenClipboard(bad));
        }
        EXPECT_EQ(SetFocus(bad), 0);
        EXPECT_EQ(SetActiveWindow(bad), 0);
        EXPECT_FALSE(IsChild(bad, bad));
        EXPECT_FALSE(IsIconic(bad));
        EXPECT_FALSE(GetUpdateRect(bad, &r, FALSE));
        // No results are checked for these calls; they have to return normally and, for the last
        // two, leave r and p alone.
        InvalidateRect(bad, nullptr, TRUE);
        UpdateWindow(bad);
        ScrollWindow(bad, 1, 1, nullptr, nullptr);
        GetWindowRect(bad, &r);
        ClientToScreen(bad, &p);
        EXPECT_EQ(r.left, 1) << "untouched";
        EXPECT_EQ(p.x, 5);
        EXPECT_STREQ(text, "keep");
    }
    // The message names the destroyed window, as one taken from the queue before the destruction
    // might.
    MSG m{};
    m.hwnd = stale;
    m.message = WM_PAINT;
    EXPECT_EQ(DispatchMessage(&m), 0);
    m.message = WM_TIMER;
    // A timer message carries its callback's address in lParam, so calling this value unchecked
    // would jump to a meaningless address.
    m.lParam = 12345; // not a callback any timer was set with
    EXPECT_EQ(DispatchMessage(&m), 0);
    EXPECT_EQ(DispatchMessage(nullptr), 0);
    EXPECT_FALSE(TranslateMessage(nullptr));
    EXPECT_EQ(CreateWindow(nullptr, "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(RegisterClass(nullptr), 0);
    // A class with a name but no window procedure is refused.
    WNDCLASS noProc{};
    noProc.lpszClassName = "NoProc";
    EXPECT_EQ(RegisterClass(&noProc), 0);
    // Deleted only now because the loop needs the brush as a live handle.
    DeleteObject(brush);
}

} // namespace
