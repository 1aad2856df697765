// Free system resources: the share of the window manager's and the graphics heaps that is
// still free, as the platform's 64 KB heaps reported it.
//
// Each live handle is charged what its object cost in those heaps; a fixed part stands for
// what the system itself kept there. The percentage is clamped to 0..100.
#pragma once

namespace w16 {

enum class ResourceHeap { System, Gdi, User };

// Percent free of one heap; System is the lower of the two.
int freeResourcesPercent(ResourceHeap heap = ResourceHeap::System);

} // namespace w16
