// Dialog initialisation records from arbitrary bytes: the reader must stay inside them.
#include <fw/dialog.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    std::size_t total = 0;
    fw::ForEachDlgInitRecord(
        data, static_cast<DWORD>(size),
        [](void* ctx, WORD, WORD, LPCSTR text) {
            *static_cast<std::size_t*>(ctx) += std::strlen(text);
        },
        &total);
    return 0;
}
