/*
 * Encodes a surface as PNG through libpng and streams the bytes into a host::Replacement, which is
 * committed once the whole picture has been written. writePng owns the libpng structures, the row
 * buffer and the replacement, while writeImage makes the calls that can long jump. A failed write
 * travels from the write callback through png_error back to writeImage, which returns false;
 * writePng then frees the structures and skips the commit.
 */
#include "gdi/png_writer.h"

#include "host_io/replace_file.h"

#include <png.h>

#include <optional>
#include <vector>

namespace w16 {
namespace {

// png_error does not return, so libpng never carries on after a short write.
void writeToReplacement(png_structp png, png_bytep data, png_size_t size) {
    auto* file = static_cast<host::Replacement*>(png_get_io_ptr(png));
    if (!file->write(data, size)) png_error(png, "write failed");
}

// With a null flush callback libpng would fall back on its own, which takes the io pointer for a
// FILE*.
void flushNothing(png_structp) {}

// libpng reports errors by a long jump; nothing with a destructor lives in this frame.
bool writeImage(png_structp png, png_infop info, host::Replacement* file, const Surface& surface,
                png_bytep line) {
    // This must come before the other libpng calls here, since an error in one of them jumps back
    // to this point.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, file, writeToReplacement, flushNothing);
    const bool mono = surface.isMono();
    png_set_IHDR(png, info, surface.width(), surface.height(), mono ? 1 : 8,
                 mono ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < surface.height(); ++y) {
        if (mono) {
            // Our monochrome rows are already MSB-first bits with 1 = white.
            png_write_row(png, const_cast<png_bytep>(surface.row(y)));
            continue;
        }
        const std::uint32_t* src = surface.row32(y);
        for (int x = 0; x < surface.width(); ++x) {
            // XRGB words are split by shifts, so 0x112233 becomes the bytes 11 22 33 on any byte
            // order.
            line[x * 3] = static_cast<png_byte>(src[x] >> 16);
            line[x * 3 + 1] = static_cast<png_byte>(src[x] >> 8);
            line[x * 3 + 2] = static_cast<png_byte>(src[x]);
        }
        png_write_row(png, line);
    }
    png_write_end(png, info);
    return true;
}

} // namespace

// The picture appears under its name only when complete, synced to the disk.
bool writePng(const Surface& surface, const std::string& hostPath) {
    // PNG does not allow a zero width or height.
    if (surface.width() == 0 || surface.height() == 0) return false;
    std::optional<host::Replacement> file =
        host::Replacement::Begin(hostPath, host::modeAfterUmask(0666));
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The row buffer belongs to this frame, so a long jump inside writeImage does not skip its
    // destructor.
    std::vector<png_byte> line(static_cast<std::size_t>(surface.width()) * 3);
    bool ok = png && info && writeImage(png, info, &*file, surface, line.data());
    // Reached on success and failure alike, also when only the first structure could be created.
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    return ok && file->commit();
}

} // namespace w16
