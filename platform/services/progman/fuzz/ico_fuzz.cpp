// Item icons are read from any .ICO file a group names.
#include "services/progman/icon_image.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace w16::progman;
    for (int index = 0; index < 2; ++index) {
        auto image = decodeIcoFile({data, size}, index);
        if (image && image->pixels.size() != static_cast<std::size_t>(image->width) * image->height)
            std::abort();
    }
    return 0;
}
