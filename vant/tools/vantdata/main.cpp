// vantdata: builds rate data files from their readable source, and shows or takes them apart.
#include "schedule.h"
#include "schedule_source.h"

#include "data/notes.h"
#include "data/rate_data.h"
#include "data/rate_header.h"

#include "dos_path_of.h"
#include "host_io/regular_file.h"
#include "host_io/replace_file.h"
#include "host_io/standard_output.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

using namespace vantdata;

namespace {

const char* kUsage = "usage: vantdata dump PATH\n"
                     "       vantdata build SOURCE -o PATH\n"
                     "       vantdata decompile PATH\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 1;
}

// Sources and images are small; anything larger than this is not one.
constexpr std::size_t kMaxInputBytes = 64u << 20;

// Reads the whole file, up to the limit above. On failure bytes is left as it was.
bool ReadFile(const std::string& path, std::string& bytes) {
    auto content = w16::host::readRegularFile(path, kMaxInputBytes);
    if (!content) return false;
    bytes = std::move(*content);
    return true;
}

// Writes beside the target and renames, so a failed build never leaves a half file.
bool WriteFileAtomically(const std::string& path, const Bytes& bytes, std::string& why) {
    // The bytes are viewed as characters without a copy. The new file's mode starts from 0666 and
    // goes through the umask, as for a file made in the usual way.
    return w16::host::replaceFile(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
        w16::host::modeAfterUmask(0666), &why);
}

// Prints one line per used row, each led by the prefix. Prices are rounded to three decimals, so
// this output is for reading and comparing and cannot rebuild the file.
void PrintPrices(const char* prefix, const CRateData& data) {
    for (int i = 0; i < CRateData::kPostCardRows; ++i) {
        std::printf("%s postcard %d:", prefix, i);
        for (int k = 0; k < 9; ++k)
            std::printf(" %.3f", data.m_postCard[i].Price(k));
        std::printf("\n");
    }
    for (int t = 0; t < CRateData::kDomesticTables; ++t)
        for (int r = 0; r < CDomesticTable::kRows; ++r) {
            const CDomesticTable& table = data.m_domestic[t];
            // A row whose step is 0 is left out, but the others keep their own index, so gaps in
            // the row numbers are real.
            if (table.Step(r) == 0) continue;
            std::printf("%s domestic %d row %d: step %g prices", prefix, t, r, table.Step(r));
            for (int k = 0; k < 9; ++k)
                std::printf(" %.3f", table.Price(r, k));
            std::printf("\n");
        }
    for (int t = 0; t < CRateData::kForeignTables; ++t)
        for (int r = 0; r < CForeignTable::kRows; ++r) {
            const CForeignTable& table = data.m_foreign[t];
            if (table.Step(r) == 0) continue;
            std::printf("%s foreign %d row %d: step %g prices", prefix, t, r, table.Step(r));
            // Foreign rows have six prices beside the step, where domestic rows have nine.
            for (int k = 0; k < 6; ++k)
                std::printf(" %.3f", table.Price(r, k));
            std::printf("\n");
        }
}

int Dump(const char* path) {
    static CRateData data;
    // The loader opens DOS paths through the platform; the command line names host files.
    if (!LoadRateData(data, DosPathOf(path).c_str())) {
        std::fprintf(stderr, "vantdata: cannot open %s\n", path);
        return 2;
    }
    if (!data.m_problem.empty()) {
        std::fprintf(stderr, "vantdata: %s: %s\n", path, data.m_problem.c_str());
        FreeRateData(data);
        return 2;
    }
    std::printf("status: %s\n", data.m_dataStatus.c_str());
    for (int s = 0; s < CRateData::kNoteSets; ++s)
        for (int i = 0; i < data.m_noteSets[s].m_numLines; ++i)
            std::printf("note %d %d: %s\n", s, i, data.m_noteSets[s].m_lines[i].c_str());
    // Factoids count from 0 and their lines from 1. An empty line is skipped without renumbering,
    // so a factoid with only its third line filled prints as "factoid 0 3".
    int f = 0;
    for (const CFactoid* factoid = data.m_factoids.First(); factoid; factoid = factoid->m_next, ++f)
        for (int l = 0; l < 3; ++l)
            if (!factoid->m_line[l].empty())
                std::printf("factoid %d %d: %s\n", f, l + 1, factoid->m_line[l].c_str());
    PrintPrices("table", data);
    FreeRateData(data);
    return 0;
}

// Reads and parses the whole source before the target is touched, so a mistake in the source
// leaves an existing data file as it was.
int Build(const char* sourcePath, const char* outPath) {
    std::string text;
    if (!ReadFile(sourcePath, text)) {
        std::fprintf(stderr, "vantdata: cannot read %s\n", sourcePath);
        return 2;
    }
    Schedule schedule;
    std::string error;
    if (!ParseSource(text, sourcePath, schedule, error)) {
        std::fprintf(stderr, "vantdata: %s\n", error.c_str());
        return 2;
    }
    // The image is built in full in memory; why gets the reason if writing fails.
    if (std::string why; !WriteFileAtomically(outPath, WriteImage(schedule), why)) {
        std::fprintf(stderr, "vantdata: cannot write %s: %s\n", outPath, why.c_str());
        return 2;
    }
    return 0;
}

// Writes the source to stdout and messages to stderr, so the output can be redirected into a file
// and built again.
int Decompile(const char* path) {
    std::string bytes;
    if (!ReadFile(path, bytes)) {
        std::fprintf(stderr, "vantdata: cannot open %s\n", path);
        return 2;
    }
    Schedule schedule;
    std::string error;
    // Bytes go into the image unchanged, with no text conversion at this point.
    if (!ReadImage(Bytes(bytes.begin(), bytes.end()), schedule, error)) {
        std::fprintf(stderr, "vantdata: %s: %s\n", path, error.c_str());
        return 2;
    }
    // A pair is two 16-bit words, so the pairs fill 4 * kHeaderPairs bytes. What lies between them
    // and the facts word has no statement in the source, and a build sets it to zero. One warning
    // is enough, and the source is still written with status 0.
    for (int i = 4 * kHeaderPairs; i < kFactsWordOffset; ++i)
        if (schedule.header[i]) {
            std::fprintf(stderr,
                         "vantdata: %s: unused header bytes are not zero; they are not kept\n",
                         path);
            break;
        }
    std::string source = WriteSource(schedule);
    // fwrite takes the length from the string, because factoid text may contain NUL bytes, where
    // fputs would stop.
    std::fwrite(source.data(), 1, source.size(), stdout);
    return 0;
}

} // namespace

// Each command needs its exact argument count, and build takes -o only between SOURCE and PATH.
// Anything else gives the usage text and status 1.
int Run(int argc, char** argv) {
    if (argc == 3 && !std::strcmp(argv[1], "dump")) return Dump(argv[2]);
    if (argc == 3 && !std::strcmp(argv[1], "decompile")) return Decompile(argv[2]);
    if (argc == 5 && !std::strcmp(argv[1], "build") && !std::strcmp(argv[3], "-o"))
        return Build(argv[2], argv[4]);
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    return Usage();
}

int main(int argc, char** argv) {
    // Run finishes all its printing before finishStandardOutput is called with its status.
    return w16::host::finishStandardOutput("vantdata", Run(argc, argv), 2);
}
