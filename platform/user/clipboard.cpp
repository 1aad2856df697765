/*
 * Holds the clipboard's blocks by format and keeps its text in step with the host's. Opening pulls
 * in host text that differs from the last text exchanged; closing sends ours out if CF_TEXT was
 * set or the clipboard was emptied in between. Both directions record the text in m_lastHostText,
 * which stops it from coming back as if it were new. Changing and reading data needs an open
 * clipboard, while the queries for availability and count also work on a closed one and pull
 * first.
 */
#include "user/clipboard.h"

#include "kernel/cp1252.h"
#include "kernel/instance.h"
#include "user/user_state.h"
#include "user/window.h"

#include <w16/kernel.h>

#include <cstring>

namespace w16 {

ClipboardState& clipboardState() {
    return Instance::the<ClipboardState>();
}

ClipboardState::~ClipboardState() {
    freeAll();
}

void ClipboardState::freeAll() {
    for (auto& [format, mem] : m_data)
        if (mem) GlobalFree(mem);
    m_data.clear();
}

bool ClipboardState::open(HWND hwnd) {
    // One opener at a time: a second open fails, even from the same window, until close.
    if (m_open) return false;
    if (hwnd && !windowFromHandle(hwnd)) return false;
    m_open = true;
    m_openedBy = hwnd;
    // m_open is already set here, so a window that handles the WM_DESTROYCLIPBOARD this may send
    // cannot open the clipboard or start another pull.
    pullHostText();
    return true;
}

bool ClipboardState::close() {
    if (!m_open) return false;
    m_open = false;
    if (m_textChanged) {
        m_textChanged = false;
        std::string text;
        auto it = m_data.find(CF_TEXT);
        if (it != m_data.end() && it->second) {
            DWORD size = GlobalSize(it->second);
            if (auto* p = static_cast<const char*>(GlobalLock(it->second))) {
                // The length is limited by the block's size, as the program may have stored text
                // without a terminating zero.
                text.assign(p, strnlen(p, size));
                GlobalUnlock(it->second);
            }
        }
        m_lastHostText = utf8FromCp1252(text, Cp1252Mode::Replacing).text;
        userState().backend().setHostClipboardText(m_lastHostText);
    }
    return true;
}

bool ClipboardState::empty() {
    if (!m_open) return false;
    HWND previous = m_owner;
    // The owner hears of it before the blocks are freed. Ownership then passes to the window that
    // opened the clipboard, which is 0 if it was opened without one.
    if (previous && windowFromHandle(previous)) SendMessage(previous, WM_DESTROYCLIPBOARD, 0, 0);
    freeAll();
    m_owner = m_openedBy;
    m_textChanged = true;
    return true;
}

HANDLE ClipboardState::set(UINT format, HANDLE mem) {
    if (!m_open || !format) return 0;
    auto it = m_data.find(format);
    // The block replaced is freed, except when the same handle is set again, which would leave the
    // map with a freed block. A null handle is stored too: the format then counts as available
    // while get returns 0.
    if (it != m_data.end() && it->second && it->second != mem) GlobalFree(it->second);
    m_data[format] = mem;
    if (format == CF_TEXT) m_textChanged = true;
    return mem ? mem : 0;
}

HANDLE ClipboardState::get(UINT format) {
    if (!m_open) return 0;
    auto it = m_data.find(format);
    return it == m_data.end() ? 0 : it->second;
}

bool ClipboardState::available(UINT format) {
    if (!m_open) pullHostText();
    auto it = m_data.find(format);
    return it != m_data.end();
}

void ClipboardState::ownerGone(HWND hwnd) {
    if (m_owner == hwnd) m_owner = 0;
    if (m_openedBy == hwnd) m_openedBy = 0;
}

UINT ClipboardState::enumerate(UINT after) {
    if (!m_open) return 0;
    // The map is sorted, so formats come in ascending number. With formats 1 and 8, passing 0
    // gives 1, 1 gives 8, and 8 gives 0, the end.
    auto it = after ? m_data.upper_bound(after) : m_data.begin();
    return it == m_data.end() ? 0 : it->first;
}

int ClipboardState::count() {
    if (!m_open) pullHostText();
    return static_cast<int>(m_data.size());
}

void ClipboardState::pullHostText() {
    // The host's text replaces ours only when someone else put it there.
    std::optional<std::string> host = userState().backend().hostClipboardText();
    if (!host || *host == m_lastHostText) return;
    m_lastHostText = *host;
    std::string ansi = cp1252FromUtf8(*host, Cp1252Mode::Replacing).text;
    // Allocated before the old data goes, so a failure here leaves the present contents alone. The
    // extra byte holds the terminating zero.
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(ansi.size() + 1));
    if (!mem) return;
    if (auto* p = static_cast<char*>(GlobalLock(mem))) {
        std::memcpy(p, ansi.c_str(), ansi.size() + 1);
        GlobalUnlock(mem);
    }
    if (m_owner && windowFromHandle(m_owner)) SendMessage(m_owner, WM_DESTROYCLIPBOARD, 0, 0);
    freeAll();
    m_owner = 0;
    // m_textChanged stays untouched, so text taken from the host is not sent back at close because
    // of this.
    m_data[CF_TEXT] = mem;
}

} // namespace w16

using namespace w16;

BOOL OpenClipboard(HWND hwnd) {
    return clipboardState().open(hwnd);
}
BOOL CloseClipboard() {
    return clipboardState().close();
}
BOOL EmptyClipboard() {
    return clipboardState().empty();
}
HANDLE SetClipboardData(UINT format, HANDLE mem) {
    return clipboardState().set(format, mem);
}
HANDLE GetClipboardData(UINT format) {
    return clipboardState().get(format);
}
BOOL IsClipboardFormatAvailable(UINT format) {
    return clipboardState().available(format);
}
HWND GetClipboardOwner() {
    return clipboardState().owner();
}
UINT EnumClipboardFormats(UINT format) {
    return clipboardState().enumerate(format);
}
int CountClipboardFormats() {
    return clipboardState().count();
}
