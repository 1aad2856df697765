// What the page sends: one short text message per event, fields separated by tabs.
//
//   m X Y            pointer moved to screen point X, Y
//   d X Y B, u X Y B button B (0 left, 1 middle, 2 right) down or up at X, Y
//   w N              wheel, N lines (positive: away from the user)
//   k D CODE KEY M   key down (D 1) or up (D 0); CODE and KEY as the browser names them,
//                    M the modifier bits of browser_keys.h
//   t TEXT           text an input method composed
//   c TEXT           the browser's clipboard text, sent before the key that pastes it
//   b                the page lost the focus
//   s N              sync: answer N when the program next waits for input
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace w16 {

struct BrowserMessage {
    enum class Kind : std::uint8_t { Move, Down, Up, Wheel, Key, Text, Clipboard, Blur, Sync };
    Kind kind = Kind::Move;
    int x = 0;
    int y = 0;
    int button = 0;
    int lines = 0;
    bool down = false;
    unsigned modifiers = 0;
    std::uint32_t sync = 0;
    std::string code; // keys
    std::string key;
    std::string text; // text and clipboard, UTF-8 as sent
};

// The message, or nothing when it is malformed (unknown kind, missing or bad fields).
// Points are not clipped here; numbers outside their ranges make the message malformed.
std::optional<BrowserMessage> parseBrowserMessage(std::string_view text);

} // namespace w16
