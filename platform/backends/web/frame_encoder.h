// The screen's changed rectangles as one binary message for the page.
//
// Layout (little-endian): 'F', u16 count, count × (u16 x, y, w, h), then one zlib stream
// of the rectangles' pixels in order, rows top-down, 3 bytes (R, G, B) each. The cursor
// is laid over the pixels here, as a desktop window would show it.
#pragma once

#include "backends/backend.h"

#include <span>
#include <string>
#include <vector>

namespace w16 {

constexpr char kFrameMessage = 'F';
constexpr char kControlMessage = 'J';
// Beyond this many rectangles one bounding rectangle is cheaper to describe.
constexpr std::size_t kMaxFrameRects = 256;

// The message for the rectangles (clipped to the screen); empty when nothing is left.
std::string encodeFrame(const ScreenPixels& screen, std::span<const RECT> changed,
                        const CursorOverlay& cursor);
// A control message: kControlMessage and a JSON object in UTF-8.
std::string controlMessage(std::string_view json);
// A JSON string literal of UTF-8 text (quotes, backslashes and control characters escaped).
std::string jsonUtf8(std::string_view utf8);

} // namespace w16
