#include "services/progman/icon_image.h"

#include "kernel/resource_images.h"
#include <w16/gdi.h>

#include <cstdio>
#include <memory>
#include <png.h>

namespace w16::progman {

namespace {

std::uint32_t rd16(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | b[at + 1] << 8;
}
std::uint32_t rd32(std::span<const std::uint8_t> b, std::size_t at) {
    return rd16(b, at) | rd16(b, at + 2) << 16;
}

// One colour pixel of a DIB row.
std::uint32_t dibPixel(const DibView& dib, int x, int y) {
    const std::uint8_t* row =
        dib.bits.data() + static_cast<std::size_t>(dib.height - 1 - y) * dib.stride();
    auto palette = [&](unsigned i) -> std::uint32_t {
        std::size_t at = i * 4;
        if (at + 3 > dib.colours.size()) return 0;
        return dib.colours[at + 2] << 16 | dib.colours[at + 1] << 8 | dib.colours[at];
    };
    switch (dib.bitCount) {
    case 1:
        return palette(row[x / 8] >> (7 - x % 8) & 1);
    case 4:
        return palette(row[x / 2] >> (x % 2 ? 0 : 4) & 0xF);
    case 8:
        return palette(row[x]);
    case 24:
        return row[x * 3 + 2] << 16 | row[x * 3 + 1] << 8 | row[x * 3];
    }
    return 0;
}

RgbaImage fromIconView(const IconImageView& view) {
    RgbaImage out;
    out.width = view.width;
    out.height = view.height;
    out.pixels.resize(static_cast<std::size_t>(view.width) * view.height);
    for (int y = 0; y < view.height; ++y) {
        const std::uint8_t* mask =
            view.mask.data() + static_cast<std::size_t>(view.height - 1 - y) * view.maskStride();
        for (int x = 0; x < view.width; ++x) {
            bool transparent = mask[x / 8] >> (7 - x % 8) & 1;
            out.pixels[static_cast<std::size_t>(y) * view.width + x] =
                transparent ? 0 : 0xFF000000u | dibPixel(view.image, x, y);
        }
    }
    return out;
}

} // namespace

std::optional<RgbaImage> DecodeIcoFile(std::span<const std::uint8_t> bytes, int index) {
    if (bytes.size() < 6 || rd16(bytes, 0) != 0 || rd16(bytes, 2) != 1) return std::nullopt;
    std::uint32_t count = rd16(bytes, 4);
    if (count == 0 || index < 0 || static_cast<std::uint32_t>(index) >= count) return std::nullopt;
    std::size_t entry = 6 + static_cast<std::size_t>(index) * 16;
    if (entry + 16 > bytes.size()) return std::nullopt;
    std::uint32_t size = rd32(bytes, entry + 8);
    std::uint32_t offset = rd32(bytes, entry + 12);
    if (offset > bytes.size() || size > bytes.size() - offset) return std::nullopt;
    auto view = ParseIconImage(bytes.subspan(offset, size), false);
    if (!view || view->width <= 0 || view->height <= 0 || view->width > 256 || view->height > 256)
        return std::nullopt;
    if (view->image.bits.size() < static_cast<std::size_t>(view->image.stride()) * view->height ||
        view->mask.size() < static_cast<std::size_t>(view->maskStride()) * view->height)
        return std::nullopt;
    return fromIconView(*view);
}

std::optional<RgbaImage> ModuleIcon(HINSTANCE module, LPCSTR name) {
    auto view = FindIconImage(module, name, false);
    if (!view || view->width <= 0 || view->height <= 0) return std::nullopt;
    return fromIconView(*view);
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
    std::vector<std::uint8_t> andBits(4 * 32, 0);
    std::vector<std::uint8_t> xorBits(32 * 32 * 4, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * 32 + x];
            std::size_t at = (static_cast<std::size_t>(y) * 32 + x) * 4;
            if ((p >> 24) == 0) {
                andBits[static_cast<std::size_t>(y) * 4 + x / 8] |=
                    static_cast<std::uint8_t>(0x80 >> (x % 8));
                continue;
            }
            xorBits[at] = static_cast<std::uint8_t>(p);
            xorBits[at + 1] = static_cast<std::uint8_t>(p >> 8);
            xorBits[at + 2] = static_cast<std::uint8_t>(p >> 16);
        }
    return CreateIcon(0, 32, 32, 1, 32, andBits.data(), xorBits.data());
}

namespace {

// libpng reports errors by a long jump; nothing with a destructor lives in this frame.
bool writeRows(png_structp png, png_infop info, FILE* f, const RgbaImage& image,
               std::uint8_t* row) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_init_io(png, f);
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
    std::string temp = hostPath + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width) * 4);
    bool ok = png && info && writeRows(png, info, f, image, row.data());
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    if (std::fclose(f) != 0) ok = false;
    if (ok) ok = std::rename(temp.c_str(), hostPath.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

} // namespace w16::progman
