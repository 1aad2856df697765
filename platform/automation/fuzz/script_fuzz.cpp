// An automation script of arbitrary bytes, parsed and run against a live window on the
// headless backend: no line may crash the engine, read out of bounds or hang the loop.
// Screenshot lines are left out, since their path would be any file of the host. Each
// input gets a fresh platform, so nothing one script leaves behind hides in the next.
#include "automation/command.h"
#include "automation/engine.h"
#include "backends/headless/headless_backend.h"
#include "kernel/instance.h"
#include "kernel/settings.h"
#include "kernel/typed_text.h"
#include "user/user_state.h"

#include <w16/user.h>

#include <cstdint>
#include <sstream>
#include <string>

namespace {

class Lines final : public w16::LineSource {
  public:
    explicit Lines(std::string text) : m_in(std::move(text)) {}
    bool next(std::string& line) override {
        if (++m_count > 64 || !std::getline(m_in, line)) return false;
        w16::ParsedLine parsed = w16::ParseCommand(line);
        if (auto* c = std::get_if<w16::Command>(&parsed);
            c && c->kind == w16::CommandKind::Screenshot)
            line = "# " + line;
        return true;
    }

  private:
    std::istringstream m_in;
    int m_count = 0;
};

LRESULT CALLBACK fuzzProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_CLOSE) return 0; // alt+f4 keeps the window for the next lines
    return DefWindowProc(h, m, w, l);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // The pure readers first, line by line.
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        w16::ParseCommand(line);
        w16::KeyChord chord;
        w16::parseKeyChord(line, chord);
        w16::typeableAnsi(line);
    }
    w16::Instance instance;
    w16::Settings s = w16::currentSettings();
    s.clock = w16::ClockMode::Manual;
    s.backend = "headless";
    s.automation.clear();
    s.screenWidth = 320;
    s.screenHeight = 240;
    w16::overrideSettings(s);
    auto backend =
        std::make_unique<w16::AutomationBackend>(std::make_unique<w16::HeadlessBackend>());
    w16::AutomationBackend& input = *backend;
    w16::userState().setBackend(std::move(backend));
    WNDCLASS wc{};
    wc.lpfnWndProc = fuzzProc;
    wc.lpszClassName = "Fuzz";
    RegisterClass(&wc);
    HWND w = CreateWindow("Fuzz", "Fuzz", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150, 0, 0,
                          0, nullptr);
    CreateWindow("Fuzz", "child", WS_CHILD | WS_VISIBLE, 5, 5, 50, 20, w, 1, 0, nullptr);
    std::size_t bytes = 0;
    w16::startAutomation(
        std::make_unique<Lines>(std::move(text)),
        [&](const std::string& line) { bytes += line.size(); }, input, [] { PostQuitMessage(0); });
    MSG m;
    for (int i = 0; i < 100000 && GetMessage(&m, 0, 0, 0); ++i) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    w16::stopAutomation();
    return 0;
}
