/*
 * Drives a program from a script by hooking the message queue's wait path. When the program waits,
 * the hook calls step(), which reads lines until one is a command or an error and handles that
 * one. Pointer, key and typing commands become InputEvents handed to the AutomationBackend; the
 * others move the clock or write result lines through the output function. automateIfAsked builds
 * the chain from the settings, and startAutomation and stopAutomation install and remove it. The
 * hook holds a bare engine pointer, so hook and engine must be replaced together.
 */
#include "automation/engine.h"

#include "automation/json_writer.h"
#include "automation/text_window.h"
#include "automation/window_dump.h"
#include "gdi/png_writer.h"
#include "gdi/screen.h"
#include "gdi/text_log.h"
#include "kernel/clock.h"
#include "kernel/instance.h"
#include "kernel/settings.h"
#include "user/message_queue.h"

#include <w16/user.h>

#include <w16/vkeys.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace w16 {

FileLineSource::FileLineSource(std::FILE* file, bool live) : m_file(file), m_live(live) {
    struct stat st {};
    // If fstat fails the source counts as an ordinary file, and ready() holds it back only when it
    // is live.
    m_pipe = m_file && fstat(fileno(m_file), &st) == 0 && S_ISFIFO(st.st_mode);
    // Unbuffered, so what poll() sees is all there is.
    if (m_pipe) std::setvbuf(m_file, nullptr, _IONBF, 0);
}

// A missing file is ready, so that next() gets called and can report the end. The zero timeout
// makes poll() answer at once.
bool FileLineSource::ready() {
    if (!m_file || !(m_live || (m_pipe && waitServices().present()))) return true;
    pollfd p{fileno(m_file), POLLIN, 0};
    // The end of the pipe (POLLHUP) is ready too: it ends the script.
    return ::poll(&p, 1, 0) > 0;
}

FileLineSource::~FileLineSource() {
    if (m_file && m_file != stdin) std::fclose(m_file);
}

// Returns true for an empty line and for a last line without a newline; only an end of file with
// nothing before it gives false. The excess of an overlong line is still read up to its newline,
// so it cannot turn up as the next command.
bool FileLineSource::next(std::string& line) {
    line.clear();
    m_cut = false;
    if (!m_file) return false;
    int c;
    bool any = false;
    while ((c = std::getc(m_file)) != EOF) {
        any = true;
        if (c == '\n') return true;
        if (line.size() < kMaxLine)
            line += static_cast<char>(c);
        else
            m_cut = true;
    }
    return any;
}

AutomationEngine::AutomationEngine(std::unique_ptr<LineSource> script, Output output,
                                   AutomationBackend& input, std::function<void()> finished)
    : m_script(std::move(script)), m_output(std::move(output)), m_input(input),
      m_finished(std::move(finished)) {}

// Handles at most one command: for the lines "# a", "" and "dump", a single call reads all three
// and runs the dump. A faulty line counts as the command of its step. The step that meets the end
// of the script returns true as well, and later calls return false.
bool AutomationEngine::step() {
    if (m_done || !m_script->ready()) return false;
    std::string line;
    // Cleared before each command, so queuedInput() speaks of this step alone.
    m_queuedInput = false;
    while (m_script->next(line)) {
        ParsedLine parsed = ParseCommand(line);
        if (std::holds_alternative<NoCommand>(parsed)) continue;
        if (auto* e = std::get_if<CommandError>(&parsed))
            error(e->message);
        else
            run(std::get<Command>(parsed));
        return true;
    }
    // Set before the finish action, so a step() made from inside that action returns false instead
    // of finishing twice.
    m_done = true;
    if (m_finished) m_finished();
    return true;
}

void AutomationEngine::error(const std::string& message) {
    m_output("{\"error\": " + jsonQuoted(message) + "}");
}

// Input goes through here so that the flag read by the wait hook is set along with it.
void AutomationEngine::inject(InputEvent::Kind kind, int x, int y, MouseButton b, WORD vk,
                              BYTE ch) {
    m_queuedInput = true;
    m_input.inject(InputEvent{kind, x, y, b, vk, ch});
}

void AutomationEngine::run(const Command& c) {
    switch (c.kind) {
    case CommandKind::Advance:
        if (!isManualClock()) return error("advance needs the manual clock (W16_CLOCK=manual)");
        advanceManualClock(c.ms);
        return;
    case CommandKind::Move:
    case CommandKind::Down:
    case CommandKind::Up:
    case CommandKind::Click:
    case CommandKind::DoubleClick:
        return runPointer(c);
    case CommandKind::Key:
        return runKey(c);
    case CommandKind::Type:
        return runType(c.text);
    case CommandKind::Dump:
        for (const std::string& line : dumpWindows())
            m_output(line);
        return;
    case CommandKind::Texts:
        return runTexts();
    case CommandKind::Screenshot:
        return runScreenshot(c.text);
    case CommandKind::Echo:
        m_output(c.text);
        return;
    }
}

void AutomationEngine::runPointer(const Command& c) {
    using K = InputEvent::Kind;
    // The move comes first so that the button events follow a pointer already at their position. A
    // plain move ends here, through the default case.
    inject(K::MouseMove, c.x, c.y, c.button);
    switch (c.kind) {
    case CommandKind::Down:
        inject(K::ButtonDown, c.x, c.y, c.button);
        break;
    case CommandKind::Up:
        inject(K::ButtonUp, c.x, c.y, c.button);
        break;
    case CommandKind::Click:
        inject(K::ButtonDown, c.x, c.y, c.button);
        inject(K::ButtonUp, c.x, c.y, c.button);
        break;
    // Sent as two plain press and release pairs at one point, with the left button whatever the
    // command holds.
    case CommandKind::DoubleClick:
        for (int i = 0; i < 2; ++i) {
            inject(K::ButtonDown, c.x, c.y, MouseButton::Left);
            inject(K::ButtonUp, c.x, c.y, MouseButton::Left);
        }
        break;
    default:
        break;
    }
}

// Modifiers go down before the key and come up after it in reverse order: ctrl+shift+F4 gives
// control, shift and F4 down, then F4, shift and control up.
void AutomationEngine::runKey(const Command& c) {
    using K = InputEvent::Kind;
    static constexpr struct {
        unsigned bit;
        WORD vk;
    } kMods[] = {{kCtrl, VK_CONTROL}, {kShift, VK_SHIFT}, {kAlt, VK_MENU}};
    for (const auto& m : kMods)
        if (c.modifiers & m.bit) inject(K::KeyDown, 0, 0, MouseButton::Left, m.vk);
    inject(K::KeyDown, 0, 0, MouseButton::Left, c.vk);
    inject(K::KeyUp, 0, 0, MouseButton::Left, c.vk);
    // The 2 is the last index of kMods and must change with the size of that table.
    for (int i = 2; i >= 0; --i)
        if (c.modifiers & kMods[i].bit) inject(K::KeyUp, 0, 0, MouseButton::Left, kMods[i].vk);
}

namespace {

// The key of the US layout that makes a character (0 for characters without one).
WORD keyForChar(unsigned char ch) {
    // Letter keys have the code of the capital: 'a' is 97 - 97 + 65 = 65.
    if (ch >= 'a' && ch <= 'z') return static_cast<WORD>(ch - 'a' + 'A');
    if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) return ch;
    switch (ch) {
    case ' ':
        return VK_SPACE;
    case '\t':
        return VK_TAB;
    case ';':
    case ':':
        return VK_OEM_1;
    case '=':
    case '+':
        return VK_OEM_PLUS;
    case ',':
    case '<':
        return VK_OEM_COMMA;
    case '-':
    case '_':
        return VK_OEM_MINUS;
    case '.':
    case '>':
        return VK_OEM_PERIOD;
    case '/':
    case '?':
        return VK_OEM_2;
    case '`':
    case '~':
        return VK_OEM_3;
    case '[':
    case '{':
        return VK_OEM_4;
    case '\\':
    case '|':
        return VK_OEM_5;
    case ']':
    case '}':
        return VK_OEM_6;
    case '\'':
    case '"':
        return VK_OEM_7;
    // The shifted digits of the US layout map back to their digit keys.
    case ')':
        return '0';
    case '!':
        return '1';
    case '@':
        return '2';
    case '#':
        return '3';
    case '$':
        return '4';
    case '%':
        return '5';
    case '^':
        return '6';
    case '&':
        return '7';
    case '*':
        return '8';
    case '(':
        return '9';
    }
    return 0;
}

// A COLORREF is split into red, green and blue, so RGB(255, 0, 128) gives "#ff0080". Those seven
// characters and the terminator fill the buffer exactly.
std::string colour(COLORREF c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return buf;
}

} // namespace

// The character travels with the key press, and no shift key is injected: 'a' and 'A' send the
// same key and differ only in that character. A character without a key is still sent, with key 0.
// Reading the bytes as unsigned keeps those above 127 positive.
void AutomationEngine::runType(const std::string& text) {
    using K = InputEvent::Kind;
    for (unsigned char ch : text) {
        WORD vk = keyForChar(ch);
        inject(K::KeyDown, 0, 0, MouseButton::Left, vk, ch);
        inject(K::KeyUp, 0, 0, MouseButton::Left, vk);
    }
}

void AutomationEngine::runTexts() {
    for (const TextRecord& r : takeTextLog()) {
        JsonWriter j;
        // Texts drawn before the engine started have no window yet: the one under the
        // point is the best answer left.
        HWND hwnd = r.hwnd ? r.hwnd : WindowFromPoint(r.reference);
        j.add("hwnd", static_cast<std::int64_t>(hwnd));
        j.add("x", static_cast<std::int64_t>(r.reference.x));
        j.add("y", static_cast<std::int64_t>(r.reference.y));
        j.add("text", r.text);
        j.add("fg", colour(r.foreground));
        j.add("bg", colour(r.background));
        j.addBool("opaque", r.opaque);
        m_output(j.finish());
    }
}

// A failed write becomes an error line, and the script goes on.
void AutomationEngine::runScreenshot(const std::string& path) {
    if (!writePng(Screen(), path)) error("cannot write " + path);
}

namespace {

struct AutomationState {
    std::unique_ptr<AutomationEngine> engine;
};

// Owns the output file that automateIfAsked opens; standard output is left open.
struct OutputFile {
    std::FILE* file = nullptr;
    ~OutputFile() {
        if (file && file != stdout) std::fclose(file);
    }
};

} // namespace

void startAutomation(std::unique_ptr<LineSource> script, AutomationEngine::Output output,
                     AutomationBackend& input, std::function<void()> finished) {
    auto& s = Instance::the<AutomationState>();
    // An earlier engine is destroyed here while its hook is still set, so nothing may wait on the
    // queue before the new hook is in place.
    s.engine = std::make_unique<AutomationEngine>(std::move(script), std::move(output), input,
                                                  std::move(finished));
    AutomationEngine* engine = s.engine.get();
    messageQueue().setWaitHook([engine](WaitKind kind) {
        // A blocking wait takes a command at once, without the count of empty peeks.
        if (kind == WaitKind::Blocking) return engine->step();
        // A polling program is waiting once it found the queue empty twice in a row, so it
        // has made its idle pass; then one command runs. Unless that command queued input
        // the poll still finds the queue empty, and the program makes its next idle pass
        // (a tip's delay, a banner's time) with what the command did, such as a moved
        // clock, before another command runs.
        MessageQueue& q = messageQueue();
        if (q.emptyPeeksInARow() < 2) return false;
        const bool ran = engine->step();
        // Counting starts again, so two more empty peeks must pass before the next command.
        q.restartEmptyPeeks();
        return ran && engine->queuedInput();
    });
    setTextWindowResolver(windowOfText);
}

// The hook goes first, because it points to the engine that is destroyed last.
void stopAutomation() {
    messageQueue().setWaitHook(nullptr);
    setTextWindowResolver(nullptr);
    Instance::the<AutomationState>().engine.reset();
}

// Without a script in the settings the backend comes back unwrapped and no engine is started.
std::unique_ptr<Backend> automateIfAsked(std::unique_ptr<Backend> backend) {
    const Settings& settings = currentSettings();
    if (settings.automation.empty()) return backend;
    std::FILE* script = std::fopen(settings.automation.c_str(), "r");
    if (!script) {
        std::fprintf(stderr, "w16: cannot read the automation script %s: %s\n",
                     settings.automation.c_str(), std::strerror(errno));
        std::fflush(stderr);
        // _exit skips the usual flushing and exit handlers, hence the explicit flush before it.
        _exit(1);
    }
    auto& out = Instance::the<OutputFile>();
    out.file = stdout;
    if (!settings.automationOut.empty()) {
        out.file = std::fopen(settings.automationOut.c_str(), "w");
        if (!out.file) {
            std::fprintf(stderr, "w16: cannot write the automation output %s: %s\n",
                         settings.automationOut.c_str(), std::strerror(errno));
            std::fflush(stderr);
            _exit(1);
        }
    }
    // The callbacks copy the bare pointer; OutputFile stays the owner and must outlive their use.
    std::FILE* file = out.file;
    // A pipe beside a backend with input of its own must not freeze that input while
    // the pipe's writer has nothing to say.
    struct stat st {};
    bool pipe = fstat(fileno(script), &st) == 0 && S_ISFIFO(st.st_mode);
    // A pipe beside the headless backend is not live, so reading it may wait for the writer. The
    // name must be read before the backend is moved away below.
    bool live = pipe && std::strcmp(backend->name(), "headless") != 0;
    auto wrapped = std::make_unique<AutomationBackend>(std::move(backend));
    if (pipe) wrapped->setScriptPipe(fileno(script), live);
    // The engine keeps a reference to the wrapper. Returning the unique_ptr does not move the
    // object itself, but the caller must keep it alive as long as the engine runs.
    startAutomation(
        std::make_unique<FileLineSource>(script, live),
        [file](const std::string& line) {
            std::fputs(line.c_str(), file);
            std::fputc('\n', file);
            // Flushed per line, so a reader on a pipe sees each result before the next command.
            std::fflush(file);
        },
        *wrapped,
        [file] {
            // The script is the whole run: nothing after it may wait or ask anything.
            std::fflush(file);
            std::fflush(stdout);
            std::fflush(stderr);
            _exit(0);
        });
    return wrapped;
}

} // namespace w16
