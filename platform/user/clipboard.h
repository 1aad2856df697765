// The clipboard: formats with global blocks that the clipboard owns once set. CF_TEXT goes
// to the host clipboard at CloseClipboard, and comes from it when the host's text is newer.
#pragma once

#include <w16/user.h>

#include <map>
#include <string>

namespace w16 {

class ClipboardState {
  public:
    ~ClipboardState();
    bool open(HWND hwnd);
    bool close();
    bool empty();
    HANDLE set(UINT format, HANDLE mem);
    HANDLE get(UINT format);
    bool available(UINT format);
    void ownerGone(HWND hwnd);
    HWND owner() const { return m_owner; }
    UINT enumerate(UINT after);
    int count();

  private:
    void freeAll();
    void pullHostText();
    bool m_open = false;
    HWND m_openedBy = 0;
    HWND m_owner = 0;
    std::map<UINT, HANDLE> m_data;
    bool m_textChanged = false;
    std::string m_lastHostText; // what we last gave to or took from the host
};

ClipboardState& clipboardState();

} // namespace w16
