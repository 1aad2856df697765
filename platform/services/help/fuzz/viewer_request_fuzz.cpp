// What programs ask the help viewer: execute strings over DDE and the viewer's command
// line. A request read back from its own text is the same request.
#include "kernel/command_line.h"
#include "services/help/viewer_request.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool same(const w16::help::ViewerRequest& a, const w16::help::ViewerRequest& b) {
    using Kind = w16::help::ViewerRequest::Kind;
    return a.kind == b.kind && (a.kind != Kind::Context || a.context == b.context);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace w16::help;
    if (size > 8192) return 0;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto request = parseViewerRequest(text)) {
        auto again = parseViewerRequest(formatViewerRequest(*request));
        if (!again || !same(*again, *request)) std::abort();
    }
    ViewerCommandLine line = parseViewerCommandLine(w16::splitCommandLine(text));
    std::vector<std::string> words = viewerArguments(line.request);
    ViewerCommandLine back = parseViewerCommandLine(words);
    if (!same(back.request, line.request)) std::abort();
    viewerServiceName(line.file);
    return 0;
}
