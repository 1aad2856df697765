// Resource bytes from outside through the readers the menu, dialog, accelerator and image
// layers use: each must accept or refuse, never read out of bounds.
#include "kernel/resource_images.h"
#include "kernel/resource_templates.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const BYTE> bytes(data, size);
    (void)w16::parseMenuTemplate(bytes);
    (void)w16::parseDialogTemplate(bytes);
    (void)w16::parseAccelerators(bytes);
    if (auto dib = w16::parseDib(bytes)) {
        volatile BYTE sink = 0;
        for (BYTE b : dib->bits)
            sink = sink ^ b;
    }
    if (auto icon = w16::parseIconImage(bytes, size % 2 == 0 ? w16::ImageKind::Cursor
                                                             : w16::ImageKind::Icon)) {
        volatile BYTE sink = 0;
        for (BYTE b : icon->mask)
            sink = sink ^ b;
    }
    return 0;
}
