// The host's printing system: its printer queues, the paper its locale uses, and handing
// a finished PDF to a queue. Programs run through argv (posix_spawnp), never a shell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace w16 {

enum class Paper { Letter, A4 };

struct PaperSize {
    int widthPx, heightPx; // at the printer's resolution
    double widthPt, heightPt;
};

constexpr int kPrinterDpi = 300;

// Letter, unless the host's locale (LC_ALL, LC_PAPER, LANG) names a country that uses A4.
Paper hostPaper();
PaperSize paperSizeOf(Paper paper);

// The queue names in the output of `lpstat -e`: one a line, at most 64, lines that
// cannot be queue names skipped.
std::vector<std::string> parseQueueList(std::string_view output);

// The queues `lpstat -e` lists; empty when CUPS is absent or answers nothing.
std::vector<std::string> hostPrinterQueues();

// Runs `lp -d QUEUE -t TITLE FILE` and waits for it. False, with a message for the user,
// when lp cannot be started or reports failure.
bool submitToHostPrinter(const std::string& queue, const std::string& hostFile,
                         const std::string& title, std::string* error);

} // namespace w16
