// The harness's free functions: programs run inside the test process, what they drew,
// their dump lines and DOS paths, each over the platform's own calls.
#include <w16testing/harness.h>

#include "automation/window_dump.h"
#include "gdi/text_log.h"
#include "kernel/dos_paths.h"
#include "kernel/instance.h"
#include "kernel/module_program.h"
#include "kernel/settings.h"
#include "kernel/winexec.h"
#include "user/message_queue.h"

#include <filesystem>
#include <system_error>

namespace w16testing {

namespace {
// Fills in an empty host path with this process's executable, so the platform gets a resolved
// path. An empty module name is passed on as it is.
w16::ProgramStart platformStart(const ProgramStart& start) {
    std::string host =
        start.hostPath.empty() ? w16::programStartFromProcess().hostPath : start.hostPath;
    return {host, start.moduleName, start.commandLine, start.showCommand};
}
} // namespace

int runProgram(WinMainProc winMain, const ProgramStart& start) {
    return w16::runProgram(winMain, platformStart(start));
}

HINSTANCE registerProgram(const ProgramStart& start) {
    return w16::registerProgramModule(platformStart(start));
}

ProgramStart programStartFromArgs(int argc, char** argv) {
    w16::ProgramStart s = w16::programStartFromArgs(argc, argv);
    return {s.hostPath, s.moduleName, s.commandLine, s.showCommand};
}

int waitForProgram(UINT started) {
    return w16::waitForProgram(started);
}

void setWaitHook(std::function<bool(WaitKind)> hook) {
    // An empty function must be passed on as nullptr: wrapped in the lambda below it would look
    // like a real hook and throw when called.
    if (!hook) {
        w16::messageQueue().setWaitHook(nullptr);
        return;
    }
    // The lambda owns the hook and translates the platform's wait kind into the harness's own
    // enum, which keeps platform headers out of the tests.
    w16::messageQueue().setWaitHook([hook = std::move(hook)](w16::WaitKind kind) {
        return hook(kind == w16::WaitKind::Blocking ? WaitKind::Blocking : WaitKind::EmptyPeek);
    });
}

std::vector<DrawnText> takeDrawnTexts() {
    std::vector<DrawnText> texts;
    for (w16::TextRecord& r : w16::takeTextLog())
        texts.push_back({std::move(r.text), r.screen, r.hwnd});
    return texts;
}

std::string dumpWindow(HWND hwnd) {
    return w16::dumpWindow(hwnd);
}

std::string dosPath(const std::string& hostPath, bool asOnHost) {
    return w16::hostToDosPath(hostPath, asOnHost ? w16::DosCase::AsOnHost : w16::DosCase::Upper);
}

namespace {
// One throw-away drive C for the whole process: made at first use, removed at exit.
const std::string& sharedScratchDrive() {
    // A function-local static, so a process that never asks for the shared drive makes no folder.
    static const struct Drive {
        std::string path;
        Drive() {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "w16-scratch-XXXXXX").string();
            // mkdtemp replaces the X's in the pattern itself, so on success the pattern is the new
            // path. On failure the path stays empty and the destructor removes nothing.
            path = ::mkdtemp(pattern.data()) ? pattern : std::string();
        }
        ~Drive() {
            // The error code form keeps a failed removal from throwing out of a destructor during
            // exit.
            std::error_code ec;
            if (!path.empty()) std::filesystem::remove_all(path, ec);
        }
    } drive;
    return drive.path;
}
} // namespace

struct ScratchInstance::Impl {
    w16::Instance instance;
    std::string driveC;
};

ScratchInstance::ScratchInstance() : ScratchInstance(sharedScratchDrive()) {}

// The platform instance is built with Impl, before the settings are overridden. Settings come from
// the environment, with only drive C replaced.
ScratchInstance::ScratchInstance(const std::string& driveC) : m(std::make_unique<Impl>()) {
    m->driveC = driveC;
    w16::Settings settings = w16::Settings::fromEnvironment();
    settings.driveC = driveC;
    w16::overrideSettings(settings);
    // An existing WINDOWS directory is no error, so instances can share one drive; other failures
    // are ignored here.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(driveC) / "WINDOWS", ec);
}

// Defaulted here because unique_ptr needs the complete Impl to delete it.
ScratchInstance::~ScratchInstance() = default;

const std::string& ScratchInstance::driveC() const {
    return m->driveC;
}

} // namespace w16testing
