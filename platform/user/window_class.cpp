/*
 * Keeps the registered window classes and answers the calls that register, look up, read and
 * change them. add() checks a description and copies it into a shared object, which find() gets
 * back by name or atom. Windows hold that same object, so a class word set through one window is
 * seen through the others of its class. The share count also tells remove() whether a class is
 * still in use.
 */
#include "user/window_class.h"

#include "kernel/instance.h"
#include "user/window.h"

#include <cstring>
#include <strings.h>

namespace w16 {

ClassRegistry& classRegistry() {
    return Instance::the<ClassRegistry>();
}

// The name is either a string, compared without regard to case, or an atom carried in the
// pointer's value.
bool classNameMatches(const WindowClass& c, LPCSTR name) {
    if (!name) return false;
    if (IS_INTRESOURCE(name))
        return c.atom == static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
    return strcasecmp(c.name.c_str(), name) == 0;
}

// A refused description gives nullptr, which RegisterClass turns into 0. The pointer returned
// stays owned by the registry, so the caller must not free it.
WindowClass* ClassRegistry::add(const WNDCLASS& wc, bool builtin) {
    if (!wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName) || !wc.lpszClassName[0])
        return nullptr;
    if (std::strlen(wc.lpszClassName) > 255 || !wc.lpfnWndProc) return nullptr;
    if (wc.cbClsExtra < 0 || wc.cbClsExtra > 1024 || wc.cbWndExtra < 0 || wc.cbWndExtra > 1024)
        return nullptr;
    for (auto& c : m_classes) {
        if (!classNameMatches(*c, wc.lpszClassName)) continue;
        bool global = (c->style & CS_GLOBALCLASS) || c->builtin;
        // The same name is refused twice within one instance, or when both classes are global. A
        // program may still register a local "Edit" beside a global one that belongs to another
        // instance.
        if (c->instance == wc.hInstance || (global && (wc.style & CS_GLOBALCLASS))) return nullptr;
    }
    auto c = std::make_shared<WindowClass>();
    c->atom = m_nextAtom++;
    c->name = wc.lpszClassName;
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    c->instance = wc.hInstance;
    c->icon = wc.hIcon;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    if (wc.lpszMenuName) {
        // A menu is named by number or by string, and the form given decides which of the two
        // fields is filled. Readers test menuId first.
        if (IS_INTRESOURCE(wc.lpszMenuName))
            c->menuId = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(wc.lpszMenuName));
        else
            c->menuName = wc.lpszMenuName;
    }
    c->wndExtra = wc.cbWndExtra;
    c->extra.assign(static_cast<std::size_t>(wc.cbClsExtra), 0);
    c->builtin = builtin;
    m_classes.push_back(c);
    return c.get();
}

std::shared_ptr<WindowClass> ClassRegistry::find(LPCSTR name, HINSTANCE instance) const {
    std::shared_ptr<WindowClass> global;
    for (auto& c : m_classes) {
        if (!classNameMatches(*c, name)) continue;
        if (c->instance == instance && !c->builtin) return c;
        // A global match is only noted, because a local class of the caller's instance may come
        // later in the list and goes before it.
        if (!global && ((c->style & CS_GLOBALCLASS) || c->builtin)) global = c;
    }
    if (global) return global;
    // A program with one module may pass 0 for its own instance; take any local match.
    for (auto& c : m_classes)
        if (classNameMatches(*c, name)) return c;
    return nullptr;
}

bool ClassRegistry::remove(LPCSTR name, HINSTANCE instance) {
    for (auto it = m_classes.begin(); it != m_classes.end(); ++it) {
        // Held by reference: a copy of the pointer would raise use_count() to 2 and make the test
        // below refuse every class.
        auto& c = *it;
        if (!classNameMatches(*c, name) || c->builtin) continue;
        // A local class can be removed only under its own instance, a global one under any.
        if (c->instance != instance && !(c->style & CS_GLOBALCLASS)) continue;
        if (c.use_count() > 1) return false; // windows of the class still exist
        m_classes.erase(it);
        return true;
    }
    return false;
}

} // namespace w16

using namespace w16;

ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc) return 0;
    WindowClass* c = classRegistry().add(*wc);
    return c ? c->atom : 0;
}

BOOL UnregisterClass(LPCSTR name, HINSTANCE instance) {
    return classRegistry().remove(name, instance) ? TRUE : FALSE;
}

// The name and menu strings in the result point into the class itself, so they are valid only as
// long as it exists.
BOOL GetClassInfo(HINSTANCE instance, LPCSTR name, WNDCLASS* out) {
    auto c = classRegistry().find(name, instance);
    if (!c || !out) return FALSE;
    out->style = c->style;
    out->lpfnWndProc = c->proc;
    out->cbClsExtra = static_cast<int>(c->extra.size());
    out->cbWndExtra = c->wndExtra;
    out->hInstance = c->instance;
    out->hIcon = c->icon;
    out->hCursor = c->cursor;
    out->hbrBackground = c->background;
    out->lpszMenuName = c->menuId ? MAKEINTRESOURCE(c->menuId)
                                  : (c->menuName.empty() ? nullptr : c->menuName.c_str());
    out->lpszClassName = c->name.c_str();
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buf, int max) {
    Window* w = windowFromHandle(hwnd);
    if (!w || !buf || max <= 0) return 0;
    // One byte is kept for the closing zero: with max 4, "Button" is copied as "But" and the
    // result is 3.
    std::size_t n = std::min<std::size_t>(w->cls->name.size(), static_cast<std::size_t>(max - 1));
    std::memcpy(buf, w->cls->name.data(), n);
    buf[n] = 0;
    return static_cast<int>(n);
}

namespace {
// With 4 extra bytes, a word fits at offsets 0 to 2 and a long only at 0. Callers must make this
// test before readExtra or writeExtra, which do not check the range.
bool extraRange(const std::vector<BYTE>& v, int offset, int size) {
    return offset >= 0 && static_cast<std::size_t>(offset) + size <= v.size();
}
template <class T> T readExtra(const std::vector<BYTE>& v, int offset) {
    T t{};
    // An offset need not be aligned for T, so the bytes are copied and not read through a cast
    // pointer.
    std::memcpy(&t, v.data() + offset, sizeof t);
    return t;
}
template <class T> void writeExtra(std::vector<BYTE>& v, int offset, T t) {
    std::memcpy(v.data() + offset, &t, sizeof t);
}
} // namespace

WORD GetClassWord(HWND hwnd, int index) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return 0;
    WindowClass& c = *w->cls;
    switch (index) {
    case GCW_HBRBACKGROUND:
        return c.background;
    case GCW_HCURSOR:
        return c.cursor;
    case GCW_HICON:
        return c.icon;
    case GCW_HMODULE:
        return c.instance;
    case GCW_CBWNDEXTRA:
        return static_cast<WORD>(c.wndExtra);
    case GCW_CBCLSEXTRA:
        return static_cast<WORD>(c.extra.size());
    case GCW_STYLE:
        return c.style;
    case GCW_ATOM:
        return c.atom;
    }
    return extraRange(c.extra, index, 2) ? readExtra<WORD>(c.extra, index) : 0;
}

// The change is made in the shared class, not in the one window that hwnd names.
WORD SetClassWord(HWND hwnd, int index, WORD value) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return 0;
    WindowClass& c = *w->cls;
    WORD old = GetClassWord(hwnd, index);
    switch (index) {
    case GCW_HBRBACKGROUND:
        c.background = value;
        return old;
    case GCW_HCURSOR:
        c.cursor = value;
        return old;
    case GCW_HICON:
        c.icon = value;
        return old;
    case GCW_STYLE:
        c.style = value;
        return old;
    }
    // Words that can be read but not set here, such as GCW_ATOM, have negative indexes, so they
    // end at this test with 0 and nothing changed.
    if (!extraRange(c.extra, index, 2)) return 0;
    writeExtra<WORD>(c.extra, index, value);
    return old;
}

LONG_PTR GetClassLong(HWND hwnd, int index) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return 0;
    WindowClass& c = *w->cls;
    // The procedure and the menu name are pointers, too wide for a WORD, so they are answered here
    // before the other negative indexes go to GetClassWord.
    if (index == GCL_WNDPROC) return reinterpret_cast<LONG_PTR>(c.proc);
    if (index == GCL_MENUNAME)
        return c.menuId
                   ? c.menuId
                   : reinterpret_cast<LONG_PTR>(c.menuName.empty() ? nullptr : c.menuName.c_str());
    if (index < 0) return GetClassWord(hwnd, index);
    return extraRange(c.extra, index, 4) ? readExtra<LONG>(c.extra, index) : 0;
}

LONG_PTR SetClassLong(HWND hwnd, int index, LONG_PTR value) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return 0;
    WindowClass& c = *w->cls;
    LONG_PTR old = GetClassLong(hwnd, index);
    if (index == GCL_WNDPROC) {
        if (!value) return 0;
        // Windows have a procedure field of their own, which this does not touch, so those already
        // made keep the one they have.
        c.proc = reinterpret_cast<WNDPROC>(value);
        return old;
    }
    // Only the low 16 bits of the value reach a named word.
    if (index < 0) return SetClassWord(hwnd, index, static_cast<WORD>(value));
    if (!extraRange(c.extra, index, 4)) return 0;
    writeExtra<LONG>(c.extra, index, static_cast<LONG>(value));
    return old;
}
