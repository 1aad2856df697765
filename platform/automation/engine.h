// The automation engine: reads the script one line at a time and runs the next command
// each time the program waits for input; writes results to its output.
//
// Lines are read only when a command is due, so the script may be a pipe that a test
// writes to while the program runs. When the script ends, the engine's finish action
// runs (for a program: flush and exit with status 0).
#pragma once

#include "automation/automation_backend.h"
#include "automation/command.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace w16 {

// Where the script's lines come from (a file, a pipe, a string in a test).
class LineSource {
  public:
    virtual ~LineSource() = default;
    // The next line without its ending; false at the end.
    virtual bool next(std::string& line) = 0;
    // Whether next() can answer without waiting for a writer.
    virtual bool ready() { return true; }
};

// Lines from a host file; a line longer than the limit is cut there and flagged.
class FileLineSource final : public LineSource {
  public:
    static constexpr std::size_t kMaxLine = 64 * 1024;
    // A live source is a pipe that runs beside a person's own input: it is read only
    // when a whole line is waiting, so the program never stops for its writer. Any pipe
    // is read so while the program answers other programs (its DDE services).
    explicit FileLineSource(std::FILE* file, bool live = false);
    ~FileLineSource() override;
    bool next(std::string& line) override;
    bool ready() override;
    bool lastWasCut() const { return m_cut; }

  private:
    std::FILE* m_file;
    bool m_live;
    bool m_pipe = false;
    bool m_cut = false;
};

class AutomationEngine {
  public:
    using Output = std::function<void(const std::string& line)>;
    AutomationEngine(std::unique_ptr<LineSource> script, Output output, AutomationBackend& input,
                     std::function<void()> finished);

    // Runs the next command of the script; false when there was none left (the finish
    // action has then run) or a live script has no line ready yet.
    bool step();
    // Runs one command (the script's or a test's).
    void run(const Command& c);
    // TRUE when the last command run queued input (pointer, keys, typing).
    bool queuedInput() const { return m_queuedInput; }

  private:
    void runPointer(const Command& c);
    void runKey(const Command& c);
    void runType(const std::string& text);
    void runTexts();
    void runScreenshot(const std::string& path);
    void error(const std::string& message);
    void inject(InputEvent::Kind kind, int x = 0, int y = 0, MouseButton b = MouseButton::Left,
                WORD vk = 0, BYTE ch = 0);

    std::unique_ptr<LineSource> m_script;
    Output m_output;
    AutomationBackend& m_input;
    std::function<void()> m_finished;
    bool m_done = false;
    bool m_queuedInput = false;
};

// Wraps the backend when the settings name a script: opens the script and the output,
// installs the engine in the wait path and returns the wrapping backend. A script that
// cannot be opened ends the program with status 1, saying why on standard error.
std::unique_ptr<Backend> automateIfAsked(std::unique_ptr<Backend> backend);

// Starts an engine over a backend the caller made (tests); replaces an earlier one.
void startAutomation(std::unique_ptr<LineSource> script, AutomationEngine::Output output,
                     AutomationBackend& input, std::function<void()> finished);
void stopAutomation();

} // namespace w16
