// Message filter hooks, kept per program run, newest first.
#include "kernel/instance.h"

#include <w16/hooks.h>

#include <algorithm>
#include <vector>

namespace w16 {
namespace {

struct MsgFilterHooks {
    struct Hook {
        HHOOK id;
        HOOKPROC proc;
    };
    std::vector<Hook> chain; // newest first
    HHOOK nextId = 1;

    // The hook after `id` in the chain (the first one for id 0), or nullptr.
    const Hook* after(HHOOK id) const {
        auto it = chain.begin();
        if (id) {
            it = std::find_if(chain.begin(), chain.end(),
                              [id](const Hook& h) { return h.id == id; });
            if (it == chain.end()) return nullptr;
            ++it;
        }
        return it == chain.end() ? nullptr : &*it;
    }
};

MsgFilterHooks& hooks() {
    return Instance::the<MsgFilterHooks>();
}

LRESULT callFrom(HHOOK id, int code, WPARAM wParam, LPARAM lParam) {
    const MsgFilterHooks::Hook* h = hooks().after(id);
    // Copied out: the hook may install or remove hooks while it runs.
    HOOKPROC proc = h ? h->proc : nullptr;
    return proc ? proc(code, wParam, lParam) : 0;
}

} // namespace
} // namespace w16

HHOOK SetWindowsHookEx(int idHook, HOOKPROC lpfn, HINSTANCE, HANDLE) {
    if (idHook != WH_MSGFILTER || !lpfn) return 0;
    auto& s = w16::hooks();
    HHOOK id = s.nextId++;
    s.chain.insert(s.chain.begin(), {id, lpfn});
    return id;
}

BOOL UnhookWindowsHookEx(HHOOK hHook) {
    auto& chain = w16::hooks().chain;
    auto it =
        std::find_if(chain.begin(), chain.end(), [hHook](const auto& h) { return h.id == hHook; });
    if (it == chain.end()) return FALSE;
    chain.erase(it);
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hHook, int nCode, WPARAM wParam, LPARAM lParam) {
    if (!hHook) return 0;
    return w16::callFrom(hHook, nCode, wParam, lParam);
}

BOOL CallMsgFilter(MSG* lpMsg, int nCode) {
    if (!lpMsg) return FALSE;
    return w16::callFrom(0, nCode, 0, reinterpret_cast<LPARAM>(lpMsg)) != 0;
}
