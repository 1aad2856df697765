// A pixel surface: the memory every drawing call ends up in.
//
// Two formats exist. Colour surfaces hold one 32-bit XRGB word per pixel (0x00RRGGBB,
// the top byte always zero). Monochrome surfaces hold one bit per pixel, most significant
// bit first, each row padded to a 16-bit boundary as the platform's bitmap bits are;
// bit 1 is white, bit 0 black.
//
// pixel()/setPixel() speak XRGB for both formats: a monochrome pixel reads as 0x000000 or
// 0xFFFFFF, and setPixel() on a monochrome surface stores white for any colour that is
// at least as bright as mid grey (monoFromColour). Outside the surface they do nothing
// and read black.
#pragma once

#include "gdi/rect.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

namespace w16 {

// Memory that starts zeroed by the system: pages of a large surface that are never drawn
// on (most of a desktop-sized screen) take no memory.
template <typename T> struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <typename U> ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        void* p = std::calloc(n, sizeof(T));
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }
    // A new element is already zero: nothing is written.
    template <typename U> void construct(U*) noexcept {}
    template <typename U, typename... A> void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
    template <typename U> bool operator==(const ZeroedAllocator<U>&) const noexcept { return true; }
};

enum class PixelFormat : std::uint8_t { XRGB32, Mono1 };

// Largest surface we allocate: bad sizes from a program or a file fail instead of
// exhausting memory.
constexpr int kMaxSurfaceSide = 16384;
constexpr long long kMaxSurfacePixels = 64ll * 1024 * 1024;

constexpr std::uint32_t kXrgbWhite = 0xFFFFFF;

// The monochrome value of a colour: true (white) for light colours.
constexpr bool monoFromColour(std::uint32_t xrgb) {
    unsigned r = (xrgb >> 16) & 0xFF, g = (xrgb >> 8) & 0xFF, b = xrgb & 0xFF;
    return r * 30 + g * 59 + b * 11 >= 128 * 100;
}

class Surface {
  public:
    // A black surface. Sizes outside 0..kMaxSurfaceSide or above kMaxSurfacePixels give
    // an empty (0 by 0) surface; use isValidSize() first where that matters.
    Surface(int width, int height, PixelFormat format);

    static bool isValidSize(int width, int height) {
        return width >= 0 && height >= 0 && width <= kMaxSurfaceSide && height <= kMaxSurfaceSide &&
               static_cast<long long>(width) * height <= kMaxSurfacePixels;
    }
    static int strideFor(int width, PixelFormat format) {
        return format == PixelFormat::XRGB32 ? width * 4 : ((width + 15) / 16) * 2;
    }

    int width() const { return m_width; }
    int height() const { return m_height; }
    int stride() const { return m_stride; } // bytes from one row to the next
    PixelFormat format() const { return m_format; }
    bool isMono() const { return m_format == PixelFormat::Mono1; }
    Rect bounds() const { return {0, 0, m_width, m_height}; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    std::uint8_t* row(int y) { return m_bytes.data() + static_cast<std::size_t>(y) * m_stride; }
    const std::uint8_t* row(int y) const {
        return m_bytes.data() + static_cast<std::size_t>(y) * m_stride;
    }
    // Colour surfaces only: the pixels of row y.
    std::uint32_t* row32(int y) { return reinterpret_cast<std::uint32_t*>(row(y)); }
    const std::uint32_t* row32(int y) const {
        return reinterpret_cast<const std::uint32_t*>(row(y));
    }
    std::span<std::uint8_t> bytes() { return m_bytes; }
    std::span<const std::uint8_t> bytes() const { return m_bytes; }

    std::uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, std::uint32_t xrgb);
    bool monoBit(int x, int y) const { return (row(y)[x >> 3] >> (7 - (x & 7))) & 1; }
    void setMonoBit(int x, int y, bool white) {
        std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> (x & 7));
        std::uint8_t& b = row(y)[x >> 3];
        b = white ? (b | mask) : (b & ~mask);
    }

    // Every pixel set to the colour (monochrome: to its monoFromColour value).
    void fill(std::uint32_t xrgb);

  private:
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    PixelFormat m_format;
    std::vector<std::uint8_t, ZeroedAllocator<std::uint8_t>> m_bytes;
};

using SurfacePtr = std::shared_ptr<Surface>;

} // namespace w16
