// Hardware input: events from the backend become mouse and keyboard messages when the
// queue is read, so hit testing, activation and the capture see the windows as they are
// at that moment. Also the key state tables and double-click tracking.
#pragma once

#include "backends/backend.h"
#include "user/message_queue.h"

#include <w16/user.h>

#include <deque>

namespace w16 {

class InputState {
  public:
    bool peekInput(MSG& out, const MessageFilter& f, bool remove);
    bool hasRawInput();
    bool hasInputMessages() const { return !m_messages.empty(); }
    void removeMessagesFor(HWND hwnd);
    // Takes what the backend has into the raw queue.
    void pullFromBackend();
    // The program moves the pointer: a mouse move follows, as if the user had moved it.
    void movePointer(int x, int y);

    POINT cursorPos{0, 0};
    bool hasClip = false;
    RECT clip{};
    BYTE keys[256]{};  // as of the last message retrieved: 0x80 down, 0x01 toggled
    BYTE async[256]{}; // physical: 0x80 down, 0x01 pressed since the last query
    struct KeyChar {
        WORD vk = 0;
        BYTE ch = 0;
        DWORD time = 0;
        bool valid = false;
    } lastKeyDown; // the character the last key-down retrieved makes
    UINT doubleClickTime = 500;

  private:
    bool convertNext();
    void routeMouse(const InputEvent& e);
    void routeKey(const InputEvent& e);
    void routeChar(BYTE ch);
    void emit(const MSG& m, BYTE ch = 0) { m_messages.push_back({m, ch}); }
    WPARAM mouseKeyFlags() const;

    std::deque<InputEvent> m_raw;
    struct Entry {
        MSG msg;
        BYTE ch; // key-downs: the character the key makes
    };
    std::deque<Entry> m_messages;
    struct LastClick {
        HWND hwnd = 0;
        UINT message = 0;
        DWORD time = 0;
        POINT pt{};
        bool valid = false;
    } m_lastClick;
};

InputState& inputState();

// The character a key makes with the current shift state, 0 for none.
BYTE charForKey(WORD vk, bool shift, bool ctrl, bool capsLock);
// Finds the window under a screen point the way mouse input does (WM_NCHITTEST, skipping
// HTTRANSPARENT); *hit gets the hit code. 0 over nothing.
HWND windowForMouse(POINT pt, LRESULT* hit);
// The end-of-session query when the host asks the program to end.
// Every top-level window is asked to end the session and told the outcome; a forced end
// (the host gone) asks with ENDSESSION_CRITICAL and ends whatever the answers.
void endSessionRequest(bool forced = false);

} // namespace w16
