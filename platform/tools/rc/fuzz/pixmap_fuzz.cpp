// Pixel maps from outside, compiled as bitmap, icon and cursor.
#include "pixmap.h"

#include <cstddef>
#include <cstdint>

// Feeds the same bytes to parsePixelMap as a bitmap, an icon and a cursor, skipping a kind that is
// refused. An accepted map must hold exactly width times height pixels or the run traps; the
// matching writer then runs on it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    using w16::rc::PixmapKind;
    for (PixmapKind kind : {PixmapKind::Bitmap, PixmapKind::Icon, PixmapKind::Cursor}) {
        w16::rc::PixmapResult r = w16::rc::parsePixelMap(text, kind);
        if (!r.error.empty()) continue;
        if (r.map.pixels.size() != static_cast<std::size_t>(r.map.width) * r.map.height)
            __builtin_trap();
        if (kind == PixmapKind::Bitmap) (void)w16::rc::bitmapResource(r.map);
        if (kind == PixmapKind::Icon) (void)w16::rc::IcoFile(r.map);
        if (kind == PixmapKind::Cursor) (void)w16::rc::cursorResource(r.map);
    }
    return 0;
}
