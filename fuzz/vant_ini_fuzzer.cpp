// Any bytes as VANT.INI: the lookup state read from it holds only selections VANT knows,
// and quoting the selection it replays stays inside the engine's answers.
#include "saved_lookup.h"

#include "data/rate_data.h"
#include "engine/postage.h"
#include "engine/weight.h"

#include <w16testing/harness.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    w16testing::ScratchInstance instance;
    std::ofstream(instance.driveC() + "/WINDOWS/VANT.INI", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const CSavedLookup saved = ReadSavedLookup();
    const struct {
        const char* key;
        WORD value;
    } values[] = {{"m_pkgTyp", saved.m_pkgTyp},           {"m_whrTyp", saved.m_whrTyp},
                  {"m_lstDom", saved.m_lstDom},           {"m_lstFirst", saved.m_lstFirst},
                  {"m_lstFourth", saved.m_lstFourth},     {"m_lstExpress", saved.m_lstExpress},
                  {"m_lstPriority", saved.m_lstPriority}, {"m_lstCntry", saved.m_lstCntry},
                  {"m_lstFor", saved.m_lstFor},           {"m_clsTyp", saved.m_clsTyp}};
    for (const auto& v : values)
        Check(IsKnownLookupValue(v.key, v.value));

    // The class the start-up replays, quoted for the saved weight texts.
    std::string ounces = ReadSavedWeightText("initoz", "1");
    std::string pounds = ReadSavedWeightText("initlb", "0");
    for (unsigned char c : ounces + pounds)
        Check(c >= 0x20 && c != 0x7F);
    static const CRateData empty;
    const WORD cls = saved.m_whrTyp == 0 ? saved.m_lstDom : saved.m_lstFor;
    double lb = ParseWeightField(pounds.c_str()), oz = ParseWeightField(ounces.c_str());
    NormalizeWeight(lb, oz);
    std::string due = PostageDueText(empty, cls, saved.m_lstFirst, saved.m_pkgTyp + 1, lb, oz);
    Check(!due.empty());
    return 0;
}
