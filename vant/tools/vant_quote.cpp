// vant-quote: the postage for one selection and weight, as the rate program shows it.
#include "quote_names.h"

#include "data/rate_data.h"
#include "engine/compare.h"
#include "engine/mail_commands.h"
#include "engine/postage.h"
#include "engine/weight.h"

#include "dos_path_of.h"
#include "host_io/standard_output.h"

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The schedule the suite ships, for a tool run outside its folder: the installed suite
// (bin/../share/w16suite/suite) or the build's (bin/../suite). Empty when neither is there.
std::string ShippedRateData() {
    char self[4096];
    // readlink does not end the text with a NUL, so the string below is built from the returned
    // length.
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    fs::path bin = fs::path(std::string(self, static_cast<std::size_t>(n))).parent_path();
    // The installed layout is tried before the build's.
    for (const fs::path& candidate :
         {bin / "../share/w16suite/suite/VANT.DTA", bin / "../suite/VANT.DTA"}) {
        std::error_code ec;
        // With an error_code a missing or unreadable path counts as false instead of throwing.
        // lexically_normal then folds the "..", so /opt/bin/../suite/VANT.DTA is shown as
        // /opt/suite/VANT.DTA.
        if (fs::is_regular_file(candidate, ec)) return candidate.lexically_normal().string();
    }
    return {};
}

// Whether the current directory holds vant.dta under any case of its name.
bool RateDataInCurrentDirectory() {
    // A directory that cannot be opened gives an empty iteration, and so the answer false.
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(".", ec)) {
        std::string name = entry.path().filename().string();
        if (name.size() == std::strlen(kRateDataFileName) &&
            ::strcasecmp(name.c_str(), kRateDataFileName) == 0)
            return true;
    }
    return false;
}

const char* kUsage =
    "usage: vant-quote [--data PATH] CLASS CHOICE KIND POUNDS OUNCES\n"
    "       vant-quote [--data PATH] --compare WHERE KIND POUNDS OUNCES\n"
    "\n"
    "Prints the Applied and Postage Due texts for a mail class, choice and item kind\n"
    "at a weight, or (--compare) the rates of every class side by side. POUNDS and\n"
    "OUNCES are read exactly as typed into the weight fields: empty or non-numeric\n"
    "text counts as 0. The rate data file is vant.dta in the current directory,\n"
    "else the VANT.DTA the suite ships beside this tool, unless --data names another.\n"
    "\n";

// Returns 1, the status for a bad command line, so that callers can return the call itself.
// Trouble with the data file gives 2 instead.
int Usage(const char* problem) {
    if (problem) std::fprintf(stderr, "vant-quote: %s\n", problem);
    std::fputs(kUsage, stderr);
    std::fputs(QuoteNamesHelp(), stderr);
    return 1;
}

void PrintLine(const char* label, const std::string& text) {
    std::printf("%s: %s\n", label, text.c_str());
}

// Reads the weight fields the way the weight entry bar does.
void ParseWeight(const char* poundsText, const char* ouncesText, double& pounds, double& ounces) {
    pounds = ParseWeightField(poundsText);
    ounces = ParseWeightField(ouncesText);
    // Normalizing takes both values together, so it has to wait until both fields are read.
    NormalizeWeight(pounds, ounces);
}

// Expects the five arguments in the order CLASS, CHOICE, KIND, POUNDS, OUNCES; Run has checked the
// count.
int Quote(const CRateData& data, const std::vector<std::string>& args) {
    int clsTyp, choice, itemKind;
    if (!ParseClassArgument(args[0], clsTyp)) return Usage(("unknown CLASS: " + args[0]).c_str());
    // The class id from the line above decides which choice names are valid, so these two calls
    // cannot change places.
    if (!ParseChoiceArgument(args[1], clsTyp, choice))
        return Usage(("unknown CHOICE: " + args[1]).c_str());
    if (!ParseKindArgument(args[2], itemKind)) return Usage(("unknown KIND: " + args[2]).c_str());
    double pounds, ounces;
    ParseWeight(args[3].c_str(), args[4].c_str(), pounds, ounces);
    PrintLine("Applied", AppliedText(data, clsTyp, choice, itemKind, pounds, ounces));
    PrintLine("Postage Due", PostageDueText(data, clsTyp, choice, itemKind, pounds, ounces));
    return 0;
}

// Expects the four arguments WHERE, KIND, POUNDS, OUNCES; Run has checked the count. WHERE is
// compared exactly, so "Domestic" is refused although the other names ignore case.
int Compare(const CRateData& data, const std::vector<std::string>& args) {
    int where, itemKind;
    if (args[0] == "0" || args[0] == "domestic")
        where = kWhereDomestic;
    else if (args[0] == "1" || args[0] == "foreign")
        where = kWhereForeign;
    else
        return Usage(("WHERE must be 0 or 1: " + args[0]).c_str());
    if (!ParseKindArgument(args[1], itemKind)) return Usage(("unknown KIND: " + args[1]).c_str());
    double pounds, ounces;
    ParseWeight(args[2].c_str(), args[3].c_str(), pounds, ounces);

    if (where == kWhereDomestic) {
        // Labels are matched to cells by position alone, so they must follow the order of
        // DomesticCompareCells, and there must be at least as many labels as cells.
        static const char* const kLabels[] = {"Express", "First Class", "Priority", "Parcel Post",
                                              "Book Rate"};
        std::vector<CCompareCell> cells = DomesticCompareCells(data, itemKind, pounds, ounces);
        for (std::size_t i = 0; i < cells.size(); ++i)
            PrintLine(kLabels[i], cells[i].m_text);
    } else {
        static const char* const kLabels[] = {"Canada", "Mexico", "Western Hemisphere",
                                              "Europe", "Asia",   "Pacific Rim"};
        std::vector<CCompareCell> cells = ForeignCompareCells(data, itemKind, pounds, ounces);
        // The foreign cells come as two halves with the same country order, and each line joins
        // one cell from either half. With 12 cells, groups is 6 and Canada shows cells 0 and 6.
        const std::size_t groups = cells.size() / 2;
        for (std::size_t i = 0; i < groups; ++i)
            PrintLine(kLabels[i], cells[i].m_text + " | " + cells[groups + i].m_text);
    }
    // The dialog normalizes the weight once more before it shows it; that changes nothing.
    NormalizeWeight(pounds, ounces);
    PrintLine("Weight", WeightCaption(pounds, ounces));
    return 0;
}

} // namespace

// Returns 0 on success, 1 for a bad command line and 2 when the rate data cannot be used.
int Run(int argc, char** argv) {
    std::string dataPath = kRateDataFileName; // found in the current directory by the platform
    bool compare = false;
    // Index of the --data path in argv. 0 means the option was not given, since argv[0] is never
    // an option.
    int dataArg = 0;
    int i = 1;
    // Options come first, so that a negative weight such as -3 is never taken for one.
    for (; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(kUsage, stdout);
            std::fputs(QuoteNamesHelp(), stdout);
            return 0;
        }
        if (!std::strcmp(argv[i], "--data")) {
            // Steps onto the path, so the loop does not read it as an option. If --data is
            // repeated, the last one counts.
            if (++i >= argc) return Usage("--data needs a PATH");
            dataArg = i;
            dataPath = DosPathOf(argv[i]); // the platform opens DOS paths
        } else if (!std::strcmp(argv[i], "--compare")) {
            compare = true;
        } else if (!std::strcmp(argv[i], "--")) {
            // "--" itself is skipped and everything after it is an argument, even a word that
            // looks like an option.
            ++i;
            break;
        } else {
            break;
        }
    }
    std::vector<std::string> args(argv + i, argv + argc);
    // Checked before any file is opened. Quote and Compare index args without further checks and
    // rely on this.
    if (args.size() != (compare ? 4u : 5u)) return Usage("wrong number of arguments");

    // Messages show the host path the user knows, while dataPath holds the DOS form for the
    // loader.
    std::string shown = dataArg ? argv[dataArg] : kRateDataFileName;
    // A file in the current directory wins over the shipped one. When neither exists, dataPath
    // keeps the plain file name and the message below names it.
    if (!dataArg && !RateDataInCurrentDirectory()) {
        std::string shipped = ShippedRateData();
        if (!shipped.empty()) {
            dataPath = DosPathOf(shipped);
            shown = shipped;
        }
    }
    // Static storage keeps the rate tables off the stack.
    static CRateData data;
    if (!LoadRateData(data, dataPath.c_str())) {
        std::fprintf(stderr,
                     "vant-quote: cannot open rate data file %s (name one with --data PATH)\n",
                     shown.c_str());
        return 2;
    }
    // The file was opened but its content was found wanting, so the data is freed here before the
    // error return.
    if (!data.m_problem.empty()) {
        std::fprintf(stderr, "vant-quote: %s: %s\n", shown.c_str(), data.m_problem.c_str());
        FreeRateData(data);
        return 2;
    }
    // The status is kept so that the data is also freed when Quote or Compare ends in a usage
    // error.
    int status = compare ? Compare(data, args) : Quote(data, args);
    FreeRateData(data);
    return status;
}

int main(int argc, char** argv) {
    // Run is evaluated first, so its output has been written to stdout by the time
    // finishStandardOutput gets the status.
    return w16::host::finishStandardOutput("vant-quote", Run(argc, argv), 1);
}
