// Any bytes as a help file: the reader and the layout of every topic must stay in bounds.
#include "services/help/help_file.h"
#include "services/help/topic_layout.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace w16::help;
    HelpFile f = parseHelpText({reinterpret_cast<const char*>(data), size});
    (void)f.index();
    (void)f.contentsContext();
    auto measure = [](std::string_view s) { return static_cast<int>(s.size()) * 7; };
    for (const Topic& t : f.topics) {
        TopicLayout l = layOutParagraphs(t.paragraphs, 200, 16, 6, measure);
        (void)l.linkAt(10, 10, 16);
    }
    return 0;
}
