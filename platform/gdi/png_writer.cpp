/*
 * Writes a surface out through libpng one row at a time: monochrome rows go straight from the
 * surface, colour rows through a scratch line of RGB bytes. The FILE closes itself through a
 * unique_ptr, while the libpng structs have to be destroyed by hand on each way out. Errors inside
 * libpng jump back to the setjmp point.
 */
#include "gdi/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace w16 {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

bool WritePng(const Surface& surface, const std::string& hostPath) {
    if (surface.width() == 0 || surface.height() == 0) return false;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(hostPath.c_str(), "wb"));
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Allocated before setjmp, so the error return still runs its destructor.
    std::vector<png_byte> line(static_cast<std::size_t>(surface.width()) * 3);
    // Gives 0 on the first pass; an error in a later png_ call lands here with a nonzero value.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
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
            // Pixels are XRGB: 0x123456 becomes the bytes 12, 34, 56 in hex.
            line[x * 3] = static_cast<png_byte>(src[x] >> 16);
            line[x * 3 + 1] = static_cast<png_byte>(src[x] >> 8);
            line[x * 3 + 2] = static_cast<png_byte>(src[x]);
        }
        png_write_row(png, line.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Flushing here brings out late write errors, since the closer ignores what fclose returns.
    return std::fflush(file.get()) == 0;
}

} // namespace w16
