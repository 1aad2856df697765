// Window classes: local ones belong to the instance that registered them, global ones
// (CS_GLOBALCLASS) are seen by every module. A class lives while windows of it exist.
#pragma once

#include <w16/user.h>

#include <memory>
#include <string>
#include <vector>

namespace w16 {

struct WindowClass {
    ATOM atom = 0;
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = 0;
    HICON icon = 0;
    HCURSOR cursor = 0;
    HBRUSH background = 0; // a brush handle, or a system colour index + 1
    std::string menuName;  // empty with menuId 0: no menu
    WORD menuId = 0;
    int wndExtra = 0;
    std::vector<BYTE> extra;
    bool builtin = false; // registered by the platform itself
};

class ClassRegistry {
  public:
    // Null when the name or the fields are bad, or the class exists for that instance.
    WindowClass* add(const WNDCLASS& wc, bool builtin = false);
    // Local classes of hInstance first, then global and built-in ones.
    std::shared_ptr<WindowClass> find(LPCSTR name, HINSTANCE instance) const;
    bool remove(LPCSTR name, HINSTANCE instance);

  private:
    std::vector<std::shared_ptr<WindowClass>> m_classes;
    ATOM m_nextAtom = 0xC000;
};

ClassRegistry& classRegistry();
// A class name given as text or as an atom in a MAKEINTRESOURCE-style pointer.
bool classNameMatches(const WindowClass& c, LPCSTR name);

} // namespace w16
