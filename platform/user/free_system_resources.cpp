// GetFreeSystemResources: the kernel's estimate of the free share of the two 64 KB heaps.
#include "kernel/free_resources.h"

#include <w16/user.h>

UINT GetFreeSystemResources(UINT fuSysResource) {
    w16::ResourceHeap heap = fuSysResource == GFSR_GDIRESOURCES    ? w16::ResourceHeap::Gdi
                             : fuSysResource == GFSR_USERRESOURCES ? w16::ResourceHeap::User
                                                                   : w16::ResourceHeap::System;
    return static_cast<UINT>(w16::freeResourcesPercent(heap));
}
