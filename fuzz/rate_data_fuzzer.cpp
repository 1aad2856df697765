// Any bytes as a rate data file: the loader must stay inside what it read, and a file
// that decompiles must build back to the same bytes.
#include "data/factoids.h"
#include "data/rate_data.h"
#include "data/rate_file.h"
#include "engine/postage.h"
#include "vantdata/schedule.h"
#include "vantdata/schedule_source.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static CRateData* data = new CRateData;
    std::unique_ptr<CRateFile> file = OpenRateBytes(bytes, size);
    LoadRateDataFrom(*data, *file);
    short index = static_cast<short>(size);
    CurrentFactoid(*data, index);
    PostageDueText(*data, 601, 33000, 2, 0, 3);
    AppliedText(*data, 34012, 33003, 3, 1, 2);
    FreeRateData(*data);

    vantdata::Bytes image(bytes, bytes + size);
    vantdata::Schedule schedule;
    std::string error;
    if (!vantdata::ReadImage(image, schedule, error)) return 0;
    for (int i = 92; i < 198; ++i)
        image[i] = 0; // not kept by the source
    std::memset(schedule.header.data() + 92, 0, 198 - 92);
    vantdata::Schedule rebuilt;
    if (!vantdata::ParseSource(vantdata::WriteSource(schedule), "fuzz", rebuilt, error))
        std::abort();
    if (vantdata::WriteImage(rebuilt) != image) std::abort();
    return 0;
}
