// Feeds arbitrary bytes to the DIB readers: as a packed DIB (header, colour table, bits),
// and, when that is accepted, through the drawing calls that decode DIBs.
#include "gdi/dib.h"
#include "kernel/instance.h"

#include <w16/gdi.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto dib = w16::DibReader::fromPacked(std::span(data, size));
    if (!dib) return 0;
    // Decoding must stay inside the buffer; keep the work bounded for the fuzzer.
    if (static_cast<long long>(dib->width()) * dib->height() > 1 << 16) return 0;
    auto surface = dib->decode(w16::PixelFormat::XRGB32);
    auto mono = dib->decode(w16::PixelFormat::Mono1);
    (void)surface;
    (void)mono;

    w16::Instance instance;
    // The API calls read header and bits through separate pointers, as programs pass them.
    std::vector<std::uint8_t> copy(data, data + size);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(copy.data());
    const std::size_t offset =
        copy.size() - static_cast<std::size_t>(dib->rows()) * dib->rowBytes();
    const void* bits = copy.data() + offset;
    HDC dc = CreateCompatibleDC(0);
    HBITMAP target = CreateCompatibleBitmap(0, 64, 64);
    HGDIOBJ old = SelectObject(dc, target);
    SetDIBitsToDevice(dc, 0, 0, dib->width(), dib->height(), 0, 0, 0, dib->rows(), bits, info,
                      DIB_RGB_COLORS);
    StretchDIBits(dc, 0, 0, 64, 64, 0, 0, dib->width(), dib->height(), bits, info, DIB_RGB_COLORS,
                  SRCCOPY);
    HBITMAP made = CreateDIBitmap(0, &info->bmiHeader, CBM_INIT, bits, info, DIB_RGB_COLORS);
    DeleteObject(made);
    HBRUSH brush = CreateDIBPatternBrushPt(copy.data(), DIB_RGB_COLORS);
    DeleteObject(brush);
    SelectObject(dc, old);
    DeleteObject(target);
    DeleteDC(dc);
    return 0;
}
