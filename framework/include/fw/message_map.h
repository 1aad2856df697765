// Message maps: static tables that map a window message, or a command id and its
// notification code, to a member handler, each table chained to its base class's.
//
// A class declares its table with DECLARE_MESSAGE_MAP() and defines it between
// BEGIN_MESSAGE_MAP(Class, Base) and END_MESSAGE_MAP(). Each entry is built by a
// type-checked template, so a handler with the wrong signature does not compile.
#pragma once

#include <fw/geometry.h>

#include <w16/controls.h>
#include <w16/user.h>

#include <type_traits>

// Turns typed member handlers into uniform table entries that code without knowledge of their
// signatures can call. An ON_ macro picks a builder template, which fills in what to match and
// adds a captureless lambda with the handler baked in as a template argument. When an entry
// matches, its thunk gets the target and a MsgCall, casts the target to the handler's class,
// unpacks the parameters and calls the handler. A return value travels back through
// MsgCall::result. The BEGIN and END macros wrap the entries in a function-local static and link
// it to the base class's table.
class CCmdTarget;
class CCmdUI;
class CWnd;
class CDC;
class CMenu;

namespace fw {

// Notification codes of command dispatch: plain commands and update requests.
constexpr UINT CN_COMMAND = 0;
constexpr UINT CN_UPDATE_COMMAND_UI = 0xFFFF;

// What a handler thunk receives: the message and, for commands, the id and extra data.
struct MsgCall {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // CommandRange handlers receive this value, so it must be the id that actually arrived, not
    // the first id of the matching range.
    UINT id;
    void* extra;    // the CCmdUI for update requests
    // Thunks of most void handlers leave this untouched, so whoever builds the call must give it a
    // starting value.
    LRESULT result; // what the window procedure returns
};

using Thunk = void (*)(CCmdTarget* target, MsgCall& call);

// One entry. Commands use message WM_COMMAND with code and the id range [id, lastId].
struct MsgEntry {
    UINT message;
    // Zero in window message entries, as are id and lastId; those are told apart by message alone.
    UINT code;
    UINT id;
    UINT lastId;
    Thunk thunk;
};

struct MessageMap {
    // A function rather than a pointer to the base map, because each map is a local static built
    // on the first call of its function. Storing the address needs no base map to exist yet, so
    // initialization order across source files does not matter.
    const MessageMap* (*base)(); // null at the root
    const MsgEntry* entries;     // ends with an entry whose thunk is null
};

namespace detail {
template <class> struct MemberOf;
// Matches only plain member functions. A const or noexcept handler has a different type, finds no
// definition of MemberOf and fails to compile.
template <class C, class R, class... A> struct MemberOf<R (C::*)(A...)> { using type = C; };
// The class that declares the handler, which can be a base of the class named in the map:
// &Derived::OnSize has a CWnd member type when only CWnd declares OnSize.
template <auto Fn> using ClassOf = typename MemberOf<decltype(Fn)>::type;
// The cast is not checked at run time. It holds as long as a thunk is called only with an object
// whose own map chain contains the entry.
template <auto Fn> ClassOf<Fn>* Self(CCmdTarget* t) {
    return static_cast<ClassOf<Fn>*>(t);
}
CWnd* WndFrom(HWND h);
CMenu* MenuFrom(HMENU h);
} // namespace detail

// ---- builders: commands -----------------------------------------------------------
template <auto Fn> constexpr MsgEntry Command(UINT id, UINT code = CN_COMMAND) {
    static_assert(std::is_same_v<decltype(Fn), void (detail::ClassOf<Fn>::*)()>, "void OnXxx()");
    return {WM_COMMAND, code, id, id,
            [](CCmdTarget* t, MsgCall&) { (detail::Self<Fn>(t)->*Fn)(); }};
}
// Both ends belong to the range, so first must not exceed last. One handler serves all the ids and
// tells them apart by its argument.
template <auto Fn> constexpr MsgEntry CommandRange(UINT first, UINT last) {
    static_assert(std::is_same_v<decltype(Fn), void (detail::ClassOf<Fn>::*)(UINT)>,
                  "void OnXxx(UINT)");
    return {WM_COMMAND, CN_COMMAND, first, last,
            [](CCmdTarget* t, MsgCall& c) { (detail::Self<Fn>(t)->*Fn)(c.id); }};
}
// The separate code lets an update entry and a command entry share an id in one table. The cast
// from void* is unchecked: extra must point to a CCmdUI whenever this code is dispatched.
template <auto Fn> constexpr MsgEntry UpdateRange(UINT first, UINT last) {
    static_assert(std::is_same_v<decltype(Fn), void (detail::ClassOf<Fn>::*)(CCmdUI*)>,
                  "void OnUpdateXxx(CCmdUI*)");
    return {WM_COMMAND, CN_UPDATE_COMMAND_UI, first, last, [](CCmdTarget* t, MsgCall& c) {
                (detail::Self<Fn>(t)->*Fn)(static_cast<CCmdUI*>(c.extra));
            }};
}

// ---- builders: window messages ------------------------------------------------------
// void OnXxx()
template <auto Fn> constexpr MsgEntry Plain(UINT msg) {
    return {msg, 0, 0, 0, [](CCmdTarget* t, MsgCall&) { (detail::Self<Fn>(t)->*Fn)(); }};
}
// LRESULT OnXxx(WPARAM, LPARAM)
template <auto Fn> constexpr MsgEntry Raw(UINT msg) {
    return {msg, 0, 0, 0, [](CCmdTarget* t, MsgCall& c) {
                c.result = (detail::Self<Fn>(t)->*Fn)(c.wParam, c.lParam);
            }};
}
// void OnXxx(UINT nFlags, CPoint point): the mouse messages.
template <auto Fn> constexpr MsgEntry Mouse(UINT msg) {
    return {msg, 0, 0, 0, [](CCmdTarget* t, MsgCall& c) {
                (detail::Self<Fn>(t)->*Fn)(c.wParam, CPoint(c.lParam));
            }};
}
// The handler's int becomes the message result, which is how a return of -1 reaches the platform
// and stops the creation.
template <auto Fn> constexpr MsgEntry OnCreate() {
    return {WM_CREATE, 0, 0, 0, [](CCmdTarget* t, MsgCall& c) {
                c.result = (detail::Self<Fn>(t)->*Fn)(reinterpret_cast<LPCREATESTRUCT>(c.lParam));
            }};
}
// LOWORD and HIWORD give unsigned words; the casts restore the sign before widening to int. An
// lParam of 0x00F00140 arrives as cx 320 and cy 240, and a word of 0xFFFE as -2, not 65534.
template <auto Fn> constexpr MsgEntry OnSize() {
    return {WM_SIZE, 0, 0, 0, [](CCmdTarget* t, MsgCall& c) {
                (detail::Self<Fn>(t)->*Fn)(c.wParam, static_cast<std::int16_t>(LOWORD(c.lParam)),
                                           static_cast<std::int16_t>(HIWORD(c.lParam)));
            }};
}
// Positions are signed, since a window can lie left of or above the origin: 0x0014FFF6 gives x -10
// and y 20.
template <auto Fn> constexpr MsgEntry OnMove() {
    return {WM_MOVE, 0, 0, 0, [](CCmdTarget* t, MsgCall& c) {
                (detail::Self<Fn>(t)->*Fn)(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
            }};
}
template <auto Fn> constexpr MsgEntry OnTimer() {
    return {WM_TIMER, 0, 0, 0,
            [](CCmdTarget* t, MsgCall& c) { (detail::Self<Fn>(t)->*Fn)(c.wParam); }};
}
template <auto Fn> constexpr MsgEntry OnMouseActivate() {
    return {WM_MOUSEACTIVATE, 0, 0, 0, [](CCmdTarget* t, MsgCall& c) {
                c.result = (detail::Self<Fn>(t)->*Fn)(detail::WndFrom(c.wParam), LOWORD(c.lParam),
                                                      HIWORD(c.lParam));
            }};
}
// The low word is the repeat count and the high word the key flags: 0x001E0001 arrives as count 1
// and flags 0x001E.
template <auto Fn> constexpr MsgEntry OnKey(UINT msg) {
    return {msg, 0, 0, 0, [](CCmdTarget* t, MsgCall& c) {
                (detail::Self<Fn>(t)->*Fn)(c.wParam, LOWORD(c.lParam), HIWORD(c.lParam));
            }};
}
// The window passed is the other party: the one losing the focus for WM_SETFOCUS, the one gaining
// it for WM_KILLFOCUS.
template <auto Fn> constexpr MsgEntry OnFocus(UINT msg) {
    return {msg, 0, 0, 0, [](CCmdTarget* t, MsgCall& c) {
                (detail::Self<Fn>(t)->*Fn)(detail::WndFrom(c.wParam));
            }};
}
template <auto Fn> constexpr MsgEntry OnShowWindow() {
    return {WM_SHOWWINDOW, 0, 0, 0, [](CCmdTarget* t, MsgCall& c) {
                (detail::Self<Fn>(t)->*Fn)(c.wParam != 0, static_cast<UINT>(c.lParam));
            }};
}
template <auto Fn> constexpr MsgEntry OnDrawItem() {
    return {WM_DRAWITEM, 0, 0, 0, [](CCmdTarget* t, MsgCall& c) {
                (detail::Self<Fn>(t)->*Fn)(c.wParam, reinterpret_cast<LPDRAWITEMSTRUCT>(c.lParam));
                // WM_DRAWITEM expects TRUE once processed, and the handler returns void. Being set
                // after the call, this replaces any result left there while the handler ran.
                c.result = TRUE;
            }};
}
// The high word of lParam, the menu handle, is passed on as a plain number, unlike
// OnInitMenuPopup, which converts its handle to a CMenu.
template <auto Fn> constexpr MsgEntry OnMenuSelect() {
    return {WM_MENUSELECT, 0, 0, 0, [](CCmdTarget* t, MsgCall& c) {
                (detail::Self<Fn>(t)->*Fn)(c.wParam, LOWORD(c.lParam), HIWORD(c.lParam));
            }};
}
template <auto Fn> constexpr MsgEntry OnInitMenuPopup() {
    return {WM_INITMENUPOPUP, 0, 0, 0, [](CCmdTarget* t, MsgCall& c) {
                (detail::Self<Fn>(t)->*Fn)(detail::MenuFrom(c.wParam), LOWORD(c.lParam),
                                           HIWORD(c.lParam) != 0);
            }};
}
// The window handle travels in the low word of lParam, so this relies on handles that fit in 16
// bits.
template <auto Fn> constexpr MsgEntry OnEnterIdle() {
    return {WM_ENTERIDLE, 0, 0, 0, [](CCmdTarget* t, MsgCall& c) {
                (detail::Self<Fn>(t)->*Fn)(c.wParam, detail::WndFrom(LOWORD(c.lParam)));
            }};
}
// Handlers that take a device context live in dc.h (OnEraseBkgnd, OnCtlColor).

} // namespace fw

// ---- the table macros ----------------------------------------------------------------
#define DECLARE_MESSAGE_MAP()                                                                      \
  public:                                                                                          \
    static const fw::MessageMap* GetThisMessageMap();                                              \
    const fw::MessageMap* GetMessageMap() const override;

// Leaves the function and the array open, so only ON_ entries may follow until END_MESSAGE_MAP. As
// the table sits inside a member function, it can name private and protected handlers. The ON_
// macros depend on the ThisClass alias set here.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const fw::MessageMap* theClass::GetMessageMap() const {                                        \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const fw::MessageMap* theClass::GetThisMessageMap() {                                          \
        using ThisClass = theClass;                                                                \
        using TheBaseClass = baseClass;                                                            \
        static const fw::MsgEntry entries[] = {

// Adds the null-thunk entry that stops a walk of the table; it also keeps a map without entries
// valid, as the array is never empty. The base link is a function address and so never null, which
// means the root class cannot define its map with these macros.
#define END_MESSAGE_MAP()                                                                          \
    fw::MsgEntry {                                                                                 \
        0, 0, 0, 0, nullptr                                                                        \
    }                                                                                              \
    }                                                                                              \
    ;                                                                                              \
    static const fw::MessageMap map = {&TheBaseClass::GetThisMessageMap, entries};                 \
    return &map;                                                                                   \
    }

// Each entry macro supplies its own trailing comma, so entries are written without separators or
// semicolons.
#define ON_COMMAND(id, memberFxn) fw::Command<&ThisClass::memberFxn>(id),
#define ON_COMMAND_RANGE(id, idLast, memberFxn) fw::CommandRange<&ThisClass::memberFxn>(id, idLast),
#define ON_UPDATE_COMMAND_UI(id, memberFxn) fw::UpdateRange<&ThisClass::memberFxn>(id, id),
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                          \
    fw::UpdateRange<&ThisClass::memberFxn>(id, idLast),
// The macro takes the code first, while Command takes the id first.
#define ON_CONTROL(code, id, memberFxn) fw::Command<&ThisClass::memberFxn>(id, code),
// BN_CLICKED is 0, the same as CN_COMMAND, so this builds the same entry as ON_COMMAND for that
// id.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
// List box and combo box selection codes have equal values, so this entry equals the
// ON_CBN_SELCHANGE one for the same id; only the control's id tells them apart.
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
// The handler must return a value, because Raw assigns it to the result.
#define ON_MESSAGE(message, memberFxn) fw::Raw<&ThisClass::memberFxn>(message),

// The ON_WM_ macros fix the handler's name. The CWnd handlers are not virtual, so redeclaring one
// in a derived class has no effect on dispatch without its map entry. Overloading such a name in
// the class makes the member pointer ambiguous and stops compilation.
#define ON_WM_CREATE() fw::OnCreate<&ThisClass::OnCreate>(),
#define ON_WM_DESTROY() fw::Plain<&ThisClass::OnDestroy>(WM_DESTROY),
#define ON_WM_CLOSE() fw::Plain<&ThisClass::OnClose>(WM_CLOSE),
#define ON_WM_PAINT() fw::Plain<&ThisClass::OnPaint>(WM_PAINT),
#define ON_WM_SIZE() fw::OnSize<&ThisClass::OnSize>(),
#define ON_WM_MOVE() fw::OnMove<&ThisClass::OnMove>(),
#define ON_WM_TIMER() fw::OnTimer<&ThisClass::OnTimer>(),
#define ON_WM_LBUTTONDOWN() fw::Mouse<&ThisClass::OnLButtonDown>(WM_LBUTTONDOWN),
#define ON_WM_LBUTTONUP() fw::Mouse<&ThisClass::OnLButtonUp>(WM_LBUTTONUP),
#define ON_WM_LBUTTONDBLCLK() fw::Mouse<&ThisClass::OnLButtonDblClk>(WM_LBUTTONDBLCLK),
#define ON_WM_RBUTTONDOWN() fw::Mouse<&ThisClass::OnRButtonDown>(WM_RBUTTONDOWN),
#define ON_WM_RBUTTONUP() fw::Mouse<&ThisClass::OnRButtonUp>(WM_RBUTTONUP),
#define ON_WM_MOUSEMOVE() fw::Mouse<&ThisClass::OnMouseMove>(WM_MOUSEMOVE),
#define ON_WM_MOUSEACTIVATE() fw::OnMouseActivate<&ThisClass::OnMouseActivate>(),
#define ON_WM_KEYDOWN() fw::OnKey<&ThisClass::OnKeyDown>(WM_KEYDOWN),
#define ON_WM_KEYUP() fw::OnKey<&ThisClass::OnKeyUp>(WM_KEYUP),
#define ON_WM_CHAR() fw::OnKey<&ThisClass::OnChar>(WM_CHAR),
#define ON_WM_SETFOCUS() fw::OnFocus<&ThisClass::OnSetFocus>(WM_SETFOCUS),
#define ON_WM_KILLFOCUS() fw::OnFocus<&ThisClass::OnKillFocus>(WM_KILLFOCUS),
#define ON_WM_SHOWWINDOW() fw::OnShowWindow<&ThisClass::OnShowWindow>(),
#define ON_WM_DRAWITEM() fw::OnDrawItem<&ThisClass::OnDrawItem>(),
#define ON_WM_MENUSELECT() fw::OnMenuSelect<&ThisClass::OnMenuSelect>(),
#define ON_WM_INITMENUPOPUP() fw::OnInitMenuPopup<&ThisClass::OnInitMenuPopup>(),
#define ON_WM_ENTERIDLE() fw::OnEnterIdle<&ThisClass::OnEnterIdle>(),
// This and ON_WM_CTLCOLOR expand to builders from dc.h, so a source file that uses them must
// include that header.
#define ON_WM_ERASEBKGND() fw::OnEraseBkgnd<&ThisClass::OnEraseBkgnd>(),
#define ON_WM_CTLCOLOR() fw::OnCtlColor<&ThisClass::OnCtlColor>(),
