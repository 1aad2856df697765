// Menu templates from outside: the walker that finds the end of a template without a size
// and the builder behind LoadMenuIndirect must accept or refuse, never read past the bytes.
#include "kernel/instance.h"
#include "user/menu.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    w16::Instance instance;
    auto limit = static_cast<DWORD>(size > 65535 ? 65535 : size);
    DWORD length = w16::menuTemplateLength(data, limit);
    if (length > limit) __builtin_trap();
    HMENU m = LoadMenuIndirectSized(data, limit);
    if (m) {
        int n = GetMenuItemCount(m);
        for (int i = 0; i < n; ++i) {
            char text[32];
            GetMenuString(m, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            (void)GetMenuState(m, static_cast<UINT>(i), MF_BYPOSITION);
        }
        DestroyMenu(m);
    }
    return 0;
}
