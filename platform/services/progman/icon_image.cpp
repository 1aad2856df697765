#include "services/progman/icon_image.h"

#include "host_io/replace_file.h"
#include "kernel/resource_images.h"
#include <w16/gdi.h>

#include <cstdio>
#include <memory>
#include <png.h>

namespace w16::progman {

std::optional<RgbaImage> ModuleIcon(HINSTANCE module, LPCSTR name) {
    auto view = FindIconImage(module, name, false);
    if (!view) return std::nullopt;
    return RgbaFromIconImage(*view);
}

RgbaImage DefaultItemIcon() {
    RgbaImage img;
    img.width = img.height = 32;
    img.pixels.assign(32 * 32, 0);
    for (int y = 4; y < 28; ++y)
        for (int x = 2; x < 30; ++x) {
            bool frame = y == 4 || y == 27 || x == 2 || x == 29;
            bool title = y > 4 && y < 9;
            std::uint32_t c = frame ? 0xFF000000u : title ? 0xFF000080u : 0xFFFFFFFFu;
            img.pixels[static_cast<std::size_t>(y) * 32 + x] = c;
        }
    return img;
}

HICON CreateIconFromImage(const RgbaImage& image) {
    if (image.width != 32 || image.height != 32) return 0;
    return CreateIconFromRgba(image);
}

namespace {

void writeToReplacement(png_structp png, png_bytep data, png_size_t size) {
    auto* file = static_cast<host::Replacement*>(png_get_io_ptr(png));
    if (!file->write(data, size)) png_error(png, "write failed");
}

void flushNothing(png_structp) {}

// libpng reports errors by a long jump; nothing with a destructor lives in this frame.
bool writeRows(png_structp png, png_infop info, host::Replacement* file, const RgbaImage& image,
               std::uint8_t* row) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_set_write_fn(png, file, writeToReplacement, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * image.width + x];
            std::uint8_t* px = row + static_cast<std::size_t>(x) * 4;
            px[0] = static_cast<std::uint8_t>(p >> 16);
            px[1] = static_cast<std::uint8_t>(p >> 8);
            px[2] = static_cast<std::uint8_t>(p);
            px[3] = static_cast<std::uint8_t>(p >> 24);
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    return true;
}

} // namespace

bool WritePngFile(const RgbaImage& image, const std::string& hostPath) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
        return false;
    auto file = host::Replacement::Begin(hostPath, host::ModeAfterUmask(0666));
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width) * 4);
    bool ok = png && info && writeRows(png, info, &*file, image, row.data());
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    return ok && file->commit();
}

} // namespace w16::progman
