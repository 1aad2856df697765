// Dialog templates from outside bytes: read, then made into a dialog with its controls
// (at most 64 KB of template), shown and destroyed.
#include <w16testing/harness.h>

#include <w16/dialogs.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

BOOL fuzzDialogProc(HWND, UINT msg, WPARAM, LPARAM) {
    return msg == WM_INITDIALOG;
}

} // namespace

// Fontconfig keeps its caches for the life of the process; they are not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    // A fresh platform per input: nothing one template leaves behind reaches the next, and
    // whatever a template leaks shows as a leak.
    auto harness = std::make_unique<w16testing::Harness>(640, 480);
    HWND dlg = CreateDialogIndirectSized(0, data, static_cast<DWORD>(size), 0, fuzzDialogProc, 0);
    harness->runUntilIdle();
    if (dlg) {
        // The keyboard interface walks whatever controls were made.
        HWND c = GetNextDlgTabItem(dlg, 0, FALSE);
        GetNextDlgGroupItem(dlg, c, TRUE);
        DestroyWindow(dlg);
        harness->runUntilIdle();
    }
    return 0;
}
