/*
 * Builds the settings from environment variables and keeps one set per instance. The first call of
 * currentSettings reads them unless overrideSettings has stored a set before; later changes to the
 * environment are then not seen. Sizes, scale and clock keep their defaults when missing or
 * malformed, and relative directories are resolved against the working directory at the time of
 * reading.
 */
#include "kernel/settings.h"

#include "kernel/instance.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>

namespace w16 {

namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::optional<int> parseInt(std::string_view text, int lo, int hi) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so the end test refuses trailing
    // text such as "12px"; empty text fails too.
    if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi)
        return std::nullopt;
    return value;
}

std::string defaultDriveC() {
    std::string data = env("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME counts as unset, and /tmp stands in when HOME is empty as well.
    if (data.empty() || data[0] != '/') {
        std::string home = env("HOME");
        data = (home.empty() ? std::string("/tmp") : home) + "/.local/share";
    }
    return data + "/w16/drive_c";
}

// The build puts libw16 in lib/ and the platform's programs in bin/ beside it.
std::string defaultPrograms() {
    Dl_info info{};
    // The address of this function lets dladdr name the loaded file that holds it:
    // /opt/w16/lib/libw16.so leads to /opt/w16/bin.
    if (dladdr(reinterpret_cast<void*>(&defaultPrograms), &info) && info.dli_fname) {
        std::error_code ec;
        auto lib = std::filesystem::weakly_canonical(info.dli_fname, ec);
        if (!ec) return (lib.parent_path().parent_path() / "bin").string();
    }
    return {};
}

// Directories are kept absolute, so they mean the same wherever they are used.
std::string absolute(const std::string& dir) {
    if (dir.empty() || dir[0] == '/') return dir;
    std::error_code ec;
    auto path = std::filesystem::absolute(dir, ec);
    return ec ? dir : path.lexically_normal().string();
}

// "WxH" into width and height; anything else leaves them as they are.
void parseSize(const std::string& text, int& width, int& height) {
    auto x = text.find_first_of("xX");
    if (x == std::string::npos) return;
    auto w = parseInt(std::string_view(text).substr(0, x), 64, 16384);
    auto h = parseInt(std::string_view(text).substr(x + 1), 64, 16384);
    // Both halves must be valid before either is stored, so "1280x10" changes nothing and no mixed
    // size arises.
    if (!w || !h) return;
    width = *w;
    height = *h;
}

struct SettingsState {
    std::optional<Settings> settings;
};

} // namespace

Settings Settings::fromEnvironment() {
    Settings s;
    parseSize(env("W16_SCREEN"), s.screenWidth, s.screenHeight);
    parseSize(env("W16_DESKTOP"), s.desktopWidth, s.desktopHeight);
    std::string clock = env("W16_CLOCK");
    // The lambda takes unsigned char because tolower is undefined for negative char values.
    std::transform(clock.begin(), clock.end(), clock.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (clock == "manual") s.clock = ClockMode::Manual;
    s.driveC = env("W16_DRIVE_C");
    if (s.driveC.empty()) s.driveC = defaultDriveC();
    s.driveC = absolute(s.driveC);
    s.backend = env("W16_BACKEND");
    std::transform(s.backend.begin(), s.backend.end(), s.backend.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    s.programs = env("W16_PROGRAMS");
    if (s.programs.empty()) s.programs = defaultPrograms();
    s.programs = absolute(s.programs);
    s.automation = env("W16_AUTOMATION");
    s.automationOut = env("W16_AUTOMATION_OUT");
    if (auto scale = parseInt(env("W16_SCALE"), 1, 16)) s.scale = *scale;
    return s;
}

const Settings& currentSettings() {
    auto& state = Instance::the<SettingsState>();
    // Callers get a reference into the instance's state, so a later overrideSettings changes what
    // they see through it.
    if (!state.settings) state.settings = Settings::fromEnvironment();
    return *state.settings;
}

void overrideSettings(Settings settings) {
    Instance::the<SettingsState>().settings = std::move(settings);
}

} // namespace w16
