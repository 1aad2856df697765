// Any bytes as the fees text file: every topic's section is read without a crash.
#include "data/fees_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    for (const CFeesTopic& topic : kFeesTopics) {
        std::unique_ptr<CRateFile> file = OpenRateBytes(bytes, size);
        ReadFeesSection(*file, topic.m_key);
    }
    return 0;
}
