/*
 * Queues input events in arrival order and keeps the sets of held keys and buttons beside the
 * queue. Press and release calls maintain the sets as they queue, releaseAll empties them through
 * ordinary release events, and take drains the queue from the front.
 */
#include "backends/common/host_input.h"

namespace w16 {

void HostInput::emit(InputEvent::Kind kind, int x, int y, MouseButton b, WORD vk, BYTE ch) {
    m_events.push_back(InputEvent{kind, x, y, b, vk, ch});
}

void HostInput::keyDown(WORD held, WORD vk, std::string_view typed) {
    using K = InputEvent::Kind;
    // A set holds a repeated press once, so releaseAll queues one KeyUp for it; held may differ
    // from vk.
    if (held) m_keysDown.insert(held);
    // Typed "ab" gives KeyDown with 'a', then Char with 'b'.
    emit(K::KeyDown, 0, 0, MouseButton::Left, vk, typed.empty() ? 0 : static_cast<BYTE>(typed[0]));
    for (std::size_t i = 1; i < typed.size(); ++i)
        emit(K::Char, 0, 0, MouseButton::Left, 0, static_cast<BYTE>(typed[i]));
}

void HostInput::keyUp(WORD vk) {
    m_keysDown.erase(vk);
    emit(InputEvent::Kind::KeyUp, 0, 0, MouseButton::Left, vk);
}

void HostInput::button(bool down, MouseButton b, POINT at) {
    if (down)
        m_buttonsDown.insert(static_cast<int>(b));
    else
        m_buttonsDown.erase(static_cast<int>(b));
    emit(down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp, at.x, at.y, b);
}

void HostInput::releaseAll(POINT at) {
    for (WORD vk : m_keysDown)
        emit(InputEvent::Kind::KeyUp, 0, 0, MouseButton::Left, vk);
    m_keysDown.clear();
    for (int b : m_buttonsDown)
        emit(InputEvent::Kind::ButtonUp, at.x, at.y, static_cast<MouseButton>(b));
    m_buttonsDown.clear();
}

bool HostInput::take(InputEvent& event) {
    if (m_events.empty()) return false;
    event = m_events.front();
    m_events.pop_front();
    return true;
}

} // namespace w16
