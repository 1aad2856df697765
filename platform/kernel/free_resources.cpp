/*
 * Estimates free heap space from the number of live handles. Each kind in the cost table adds its
 * count times its size to a fixed base, and the totals become percentages of 64 KB. Kinds outside
 * the table cost nothing.
 */
#include "kernel/free_resources.h"

#include "kernel/instance.h"

#include <algorithm>
#include <cstddef>

namespace w16 {

namespace {

constexpr long kHeapBytes = 65536;
// What the desktop, the stock objects and the system's own windows took at start.
constexpr long kGdiBase = 8 * 1024;
constexpr long kUserBase = 12 * 1024;

struct Cost {
    HandleKind kind;
    long gdi;
    long user;
};

// Approximate sizes of each object's record in the two heaps.
constexpr Cost kCosts[] = {
    {HandleKind::Window, 0, 96},  {HandleKind::Menu, 0, 64},   {HandleKind::Icon, 0, 48},
    {HandleKind::Cursor, 0, 48},  {HandleKind::DC, 192, 0},    {HandleKind::Pen, 40, 0},
    {HandleKind::Brush, 40, 0},   {HandleKind::Font, 72, 0},   {HandleKind::Bitmap, 48, 0},
    {HandleKind::Palette, 64, 0}, {HandleKind::Region, 48, 0},
};

// Division rounds down: the bare GDI base of 8192 leaves 57344 * 100 / 65536 = 87. Usage beyond
// the heap goes negative and is clamped to 0.
int percentFree(long used) {
    long free = kHeapBytes - used;
    return static_cast<int>(std::clamp(free * 100 / kHeapBytes, 0L, 100L));
}

} // namespace

int freeResourcesPercent(ResourceHeap heap) {
    // ensure() creates an instance if the program has none yet.
    const HandleTable& table = Instance::ensure().handles();
    long gdi = kGdiBase, user = kUserBase;
    for (const Cost& cost : kCosts) {
        long n = static_cast<long>(table.count(cost.kind));
        gdi += n * cost.gdi;
        user += n * cost.user;
    }
    switch (heap) {
    case ResourceHeap::Gdi:
        return percentFree(gdi);
    case ResourceHeap::User:
        return percentFree(user);
    default:
        return std::min(percentFree(gdi), percentFree(user));
    }
}

} // namespace w16
