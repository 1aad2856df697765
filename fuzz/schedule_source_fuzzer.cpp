// Any text as a schedule source: errors are reported, never a crash.
#include "vantdata/schedule_source.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(bytes), size);
    vantdata::Schedule schedule;
    std::string error;
    if (vantdata::ParseSource(text, "fuzz", schedule, error)) vantdata::WriteImage(schedule);
    return 0;
}
