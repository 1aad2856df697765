/*
 * Makes and converts item icons held as 32-bit pixels, with alpha in the top byte, then red, green
 * and blue. Images come from a module's resources or are drawn here, and leave as a platform icon
 * handle or as PNG bytes. PNG encoding is split in two: encodePng owns the buffers and the libpng
 * structures, while writeRows makes the calls that may jump out on an error.
 */
#include "services/progman/icon_image.h"

#include "kernel/atomic_file.h"
#include "kernel/resource_images.h"
#include <w16/gdi.h>

#include <memory>
#include <png.h>

namespace w16::progman {

std::optional<RgbaImage> moduleIcon(HINSTANCE module, LPCSTR name) {
    auto view = findIconImage(module, name, ImageKind::Icon);
    if (!view) return std::nullopt;
    return rgbaFromIconImage(*view);
}

RgbaImage defaultItemIcon() {
    RgbaImage img;
    img.width = img.height = 32;
    img.pixels.assign(32 * 32, 0);
    // The pixels outside rows 4 to 27 and columns 2 to 29 stay 0, which is fully transparent.
    for (int y = 4; y < 28; ++y)
        for (int x = 2; x < 30; ++x) {
            bool frame = y == 4 || y == 27 || x == 2 || x == 29;
            bool title = y > 4 && y < 9;
            // The frame is tested before the title: at x 2, y 6 the pixel is black although row 6
            // belongs to the blue title bar.
            std::uint32_t c = frame ? 0xFF000000u : title ? 0xFF000080u : 0xFFFFFFFFu;
            img.pixels[static_cast<std::size_t>(y) * 32 + x] = c;
        }
    return img;
}

HICON createIconFromImage(const RgbaImage& image) {
    if (image.width != 32 || image.height != 32) return 0;
    return createIconFromRgba(image);
}

RgbaImage enlargedImage(const RgbaImage& image, int factor) {
    RgbaImage out;
    if (factor < 1 || factor > 16) return out;
    out.width = image.width * factor;
    out.height = image.height * factor;
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    // Integer division finds the source pixel: with factor 3, output columns 0 to 2 read source
    // column 0, and 3 to 5 read column 1.
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.pixels[static_cast<std::size_t>(y) * out.width + x] =
                image.pixels[static_cast<std::size_t>(y / factor) * image.width + x / factor];
    return out;
}

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
}

// The bytes are already in the string. Passing no function would make libpng use its default
// flush, which expects a FILE.
void noFlush(png_structp) {}

// libpng reports errors by a long jump; nothing with a destructor lives in this frame.
bool writeRows(png_structp png, png_infop info, std::string* out, const RgbaImage& image,
               std::uint8_t* row) {
    // Set before the calls below, since an error in any of them returns here with a nonzero value.
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_set_write_fn(png, out, appendBytes, noFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * image.width + x];
            std::uint8_t* px = row + static_cast<std::size_t>(x) * 4;
            // PNG wants the bytes as red, green, blue, alpha. Shifting gives that order on any
            // host: 0xFF000080 becomes 00 00 80 FF.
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

std::optional<std::string> encodePng(const RgbaImage& image) {
    // writeRows indexes the pixels without checks, so their number has to match the dimensions
    // here.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
        return std::nullopt;
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The row lives here because a jump out of writeRows would skip its destructor there.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width) * 4);
    bool ok = png && info && writeRows(png, info, &bytes, image, row.data());
    // Reached on success and failure alike. After an error the string may hold part of a PNG, so
    // it is not returned.
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    if (!ok) return std::nullopt;
    return bytes;
}

bool writePngFile(const RgbaImage& image, const std::string& hostPath) {
    std::optional<std::string> bytes = encodePng(image);
    return bytes && replaceFileContents(hostPath, *bytes);
}

} // namespace w16::progman
