// Any bytes as the fees text file: every topic's section of the three dialogs is read
// without a crash, within what the text box holds, and made of whole CR LF lines.
#include "data/fees_file.h"

#include <cstdlib>

namespace {
void Check(const std::uint8_t* bytes, std::size_t size, const CFeesTopic* topics,
           std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<CRateFile> file = OpenRateBytes(bytes, size);
        const std::string text = ReadFeesSection(*file, topics[i].m_key);
        if (text.size() > kFeesSectionLimit) std::abort();
        if (!text.empty() && text.compare(text.size() - 2, 2, "\r\n") != 0) std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    Check(bytes, size, kFeesTopics, std::size(kFeesTopics));
    Check(bytes, size, kSecondClassTopics, std::size(kSecondClassTopics));
    Check(bytes, size, kThirdClassTopics, std::size(kThirdClassTopics));
    return 0;
}
