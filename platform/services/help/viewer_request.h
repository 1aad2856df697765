// What a program asks of the help viewer: the execute strings sent over DDE, the viewer's
// command line words, and the service name a viewer of one file registers.
#pragma once

#include <w16/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace w16::help {

struct ViewerRequest {
    enum class Kind { Context, Contents, Search, HelpOnHelp, Quit, Show } kind = Kind::Contents;
    DWORD context = 0; // for Context
};

// "[Context(4)]", "[Contents()]", "[Search()]", "[HelpOnHelp()]", "[Quit()]", "[Show()]".
std::string formatViewerRequest(const ViewerRequest& request);
// The request of an execute string; nullopt when it is not one.
std::optional<ViewerRequest> parseViewerRequest(std::string_view text);

// The command line words before the file: "-c 4", "-k", "-h" or nothing.
std::vector<std::string> viewerArguments(const ViewerRequest& request);

struct ViewerCommandLine {
    ViewerRequest request;
    std::string file; // empty when none was given
};
// The viewer's own command line: [-c N | -k | -h] [FILE].
ViewerCommandLine parseViewerCommandLine(const std::vector<std::string>& words);

// "WINHELP_" and 16 hex digits naming the file's DOS path without regard to case.
std::string viewerServiceName(std::string_view dosPath);
constexpr const char* kViewerTopic = "HELP";

} // namespace w16::help
