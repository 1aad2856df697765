// The input a host backend has taken from its host and not yet handed on, and the keys and
// buttons it has reported down, so that they can all be let go when the host loses them
// (focus gone, page gone) and none stays down in the programs.
#pragma once

#include "backends/backend.h"

#include <deque>
#include <set>
#include <string_view>

namespace w16 {

class HostInput {
  public:
    void emit(InputEvent::Kind kind, int x = 0, int y = 0, MouseButton b = MouseButton::Left,
              WORD vk = 0, BYTE ch = 0);
    void push(const InputEvent& event) { m_events.push_back(event); }
    // A key press reported as vk: the first character it types rides on it, the others
    // follow as characters. `held` is the key to let go later (0: none).
    void keyDown(WORD held, WORD vk, std::string_view typed);
    void keyUp(WORD vk);
    void button(bool down, MouseButton b, POINT at);
    bool isDown(MouseButton b) const { return m_buttonsDown.count(static_cast<int>(b)) > 0; }
    bool anyButtonDown() const { return !m_buttonsDown.empty(); }
    // Key and button releases for everything still down, the buttons at `at`.
    void releaseAll(POINT at);

    bool empty() const { return m_events.empty(); }
    // The oldest event; false when there is none.
    bool take(InputEvent& event);

  private:
    std::deque<InputEvent> m_events;
    std::set<WORD> m_keysDown;
    std::set<int> m_buttonsDown;
};

} // namespace w16
