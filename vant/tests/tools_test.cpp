// The command-line tools, run as users run them, on the shipped data and on hand-made files.
#include "dta_builder.h"
#include "tool_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Goes through BuildDir, so an environment override moves the data together with the tools.
std::string ShippedData() {
    return BuildDir() + "/suite/VANT.DTA";
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // The stream is a temporary and is closed at the end of the statement, so the bytes are
    // written out before a tool opens the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Binary mode keeps CR LF pairs and odd bytes as they are, which the byte comparisons need. A file
// that cannot be opened gives an empty text and no error.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Takes the arguments by value because the data option is put in front of them. A failed run is
// reported here together with the tool's error text, and the caller still gets whatever was
// printed.
std::string Quote(std::vector<std::string> args) {
    args.insert(args.begin(), {"--data", ShippedData()});
    ToolResult r = RunTool("vant-quote", args);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

} // namespace

TEST(VantQuote, QuotesTheShippedSchedule) {
    // The arguments are class, service or zone, kind of piece, pounds and ounces, the first three
    // as numbers or as words. Weight goes up to the next step: 2.5 ounces are charged as 3.0, and
    // 1 pound 15 ounces as 2.0 pounds. Express has a half-pound step that still takes 7 ounces,
    // while 8 ounces go to 2.0 pounds. A post card has no weight step, so "abc" and 99 change
    // nothing.
    struct Case {
        std::vector<std::string> args;
        const char* out;
    } cases[] = {
        {{"601", "33000", "2", "0", "1"}, "Applied: 1.0 ozs.\nPostage Due: $0.32\n"},
        {{"601", "33000", "2", "", "2.5"}, "Applied: 3.0 ozs.\nPostage Due: $0.78\n"},
        {{"first-class", "regular", "card", "abc", "99"},
         "Applied: Post Card...\nPostage Due: $0.20\n"},
        {{"601", "33000", "2", "0", "12"},
         "Applied: Use Priority Mail\nPostage Due: Not available...\n"},
        {{"605", "33000", "3", "1", "0"}, "Applied: 1.0 lbs.\nPostage Due: $1.24\n"},
        {{"priority", "zone-8", "parcel", "1", "15"}, "Applied: 2.0 lbs.\nPostage Due: $3.00\n"},
        {{"express", "po-to-addressee", "letter", "0", "7"},
         "Applied: 0.5 lbs.\nPostage Due: $10.75\n"},
        {{"express", "po-to-addressee", "letter", "0", "8"},
         "Applied: 2.0 lbs.\nPostage Due: $15.00\n"},
        {{"34012", "33000", "2", "0", "1"}, "Applied: 1.0 ozs.\nPostage Due: Use Air Mail...\n"},
        {{"602", "33000", "2", "0", "1"},
         "Applied: Not available...\nPostage Due: Not available...\n"},
        {{"601", "40000", "2", "0", "1"}, "Applied: \nPostage Due: \n"},
        {{"606", "33000", "3", "-3", "-2"}, "Applied: 2.0 lbs.\nPostage Due: $2.12\n"},
        {{"parcel-post", "local", "parcel", "80", "0"},
         "Applied: Not available...\nPostage Due: Not available...\n"},
        // Air post cards: 50 cents to every group but Canada and Mexico.
        {{"air-mail", "canada", "card", "0", "1"}, "Applied: Post Card...\nPostage Due: $0.40\n"},
        {{"air-mail", "mexico", "card", "0", "1"}, "Applied: Post Card...\nPostage Due: $0.35\n"},
        {{"34013", "33002", "1", "0", "1"}, "Applied: Post Card...\nPostage Due: $0.50\n"},
        {{"34013", "33003", "1", "0", "1"}, "Applied: Post Card...\nPostage Due: $0.50\n"},
        {{"34013", "33004", "1", "0", "1"}, "Applied: Post Card...\nPostage Due: $0.50\n"},
        {{"34013", "33005", "1", "0", "1"}, "Applied: Post Card...\nPostage Due: $0.50\n"},
    };
    // Quote also expects exit status 0, so "Not available..." and even the blank answers for 40000
    // count as successful runs.
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args)
            joined += "'" + a + "' ";
        EXPECT_EQ(Quote(c.args), c.out) << joined;
    }
}

TEST(VantQuote, ComparesSideBySide) {
    // After the option come 0 for domestic or 1 for foreign, the piece, pounds and ounces. Ounces
    // above 16 carry over: 1 pound 20 ounces are 36 ounces, shown as 2 lbs 4 ozs. The two spaces
    // before "ozs" are part of the expected output.
    EXPECT_EQ(
        Quote({"--compare", "0", "2", "1", "20"}),
        "Express: $15.00\nFirst Class: Not available...\nPriority: $4.00\nParcel Post: $2.19\n"
        "Book Rate: $2.24\nWeight: 2 lbs 4  ozs\n");
    std::string foreign = Quote({"--compare", "1", "letter", "0", "1"});
    EXPECT_EQ(foreign,
              "Canada: $0.52 | Use Air Mail...\nMexico: $0.46 | Use Air Mail...\n"
              "Western Hemisphere: $1.00 | $0.40\nEurope: $1.00 | $0.40\nAsia: $1.00 | $0.40\n"
              "Pacific Rim: $1.00 | $0.40\nWeight: 1 ozs\n");
    // Only two lines are checked here. The newlines around the weight tie it to a whole line, so
    // "10 lbs" could not pass for "0 lbs".
    std::string domestic = Quote({"--compare", "0", "card", "", ""});
    EXPECT_NE(domestic.find("First Class: $0.20\n"), std::string::npos) << domestic;
    EXPECT_NE(domestic.find("\nWeight: 0 lbs\n"), std::string::npos) << domestic;
}

TEST(VantQuote, FailsCleanlyWithoutItsDataFile) {
    ToolResult r =
        RunTool("vant-quote", {"--data", "/nonexistent/rates.dta", "601", "33000", "2", "0", "1"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("/nonexistent/rates.dta"), std::string::npos);
    // The first newline has to be the last character. With an empty text both sides would be the
    // same npos value, which is why the path is looked for first.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line";

    // Two arguments are too few for a quote. Any nonzero status will do here, but nothing may
    // reach the standard output.
    ToolResult usage = RunTool("vant-quote", {"601", "33000"});
    EXPECT_NE(usage.status, 0);
    EXPECT_TRUE(usage.out.empty());
}

TEST(VantQuote, FindsVantDtaInTheCurrentDirectoryWhateverItsCase) {
    std::string dir = MakeTempDir("vant-quote");
    std::filesystem::copy_file(ShippedData(), dir + "/Vant.Dta");
    ToolResult r = RunTool("vant-quote", {"601", "33000", "2", "0", "1"}, dir);
    // The folder goes before the results are checked, so a failed expectation leaves nothing
    // behind.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Applied: 1.0 ozs.\nPostage Due: $0.32\n");
}

// Run from a folder without vant.dta, the tool quotes the schedule the suite ships.
TEST(VantQuote, FallsBackToTheShippedScheduleOutsideTheSuite) {
    std::string dir = MakeTempDir("vant-quote-elsewhere");
    // This run happens while the folder is still empty. The copy made afterwards has another name
    // and is used only because the option points to it.
    ToolResult elsewhere = RunTool("vant-quote", {"601", "33000", "2", "0", "1"}, dir);
    std::filesystem::copy_file(ShippedData(), dir + "/other.dta");
    ToolResult named =
        RunTool("vant-quote", {"--data", dir + "/other.dta", "601", "33000", "2", "0", "1"});
    std::filesystem::remove_all(dir);
    EXPECT_EQ(elsewhere.status, 0) << elsewhere.err;
    EXPECT_EQ(elsewhere.out, named.out);
    EXPECT_EQ(elsewhere.out, "Applied: 1.0 ozs.\nPostage Due: $0.32\n");
}

TEST(VantData, DumpsStatusNotesAndFactoidsInOrder) {
    std::string dir = MakeTempDir("vantdata");
    DtaBuilder b = DtaBuilder::Standard(2, 2);
    // The words at 202, 204 and 206 are month, day and year, 200 is the issue and 198 the number
    // of facts, which gives "1/2/95", 7 and 2 in the status line.
    b.Word(202, 1).Word(204, 2).Word(206, 95).Word(200, 7).Word(198, 2);
    // "endMsg" closes a note and is not printed. Notes and their lines count from 0 in the dump.
    b.Note({"general one", "general two", "endMsg"}).Note({"air", "endMsg"});
    // A blank line separates two facts. Facts count from 0 but their lines from 1, so "line two"
    // becomes "factoid 0 2".
    b.Text("fact one\nline two\n\nfact two\n");
    WriteBytes(dir + "/hand.dta", b.Bytes());
    ToolResult r = RunTool("vantdata", {"dump", dir + "/hand.dta"});
    std::filesystem::remove_all(dir);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string head = "status: Data Date: 1/2/95   Issue: 7   Facts: 2\n"
                       "note 0 0: general one\nnote 0 1: general two\nnote 1 0: air\n"
                       "factoid 0 1: fact one\nfactoid 0 2: line two\nfactoid 1 1: fact two\n";
    EXPECT_EQ(r.out.substr(0, head.size()), head);
    // What follows the expected start is other data. It is checked only for lines of the three
    // kinds above, all of which must have come before it.
    std::istringstream rest(r.out.substr(head.size()));
    for (std::string line; std::getline(rest, line);) {
        std::string word = line.substr(0, line.find(' '));
        EXPECT_TRUE(word != "status" && word != "note" && word != "factoid") << line;
    }
    EXPECT_EQ(RunTool("vantdata", {"dump", "/nonexistent.dta"}).status, 2);
}

TEST(VantData, DecompileThenBuildGivesTheSameBytes) {
    std::string dir = MakeTempDir("vantdata");
    // An unusual file: extra post-card rows and tables, a note record build would not
    // write itself, a count below the minimum, and factoids with CR LF.
    DtaBuilder odd;
    odd.Pair(0, 1, 4).Pair(1, 2, 6).Pair(2, 3, 1).Pair(3, 4, 2).Pair(4, 5, 9).Pair(7, 1, 4);
    odd.Word(198, -5).Word(200, 2).Word(202, 6).Word(204, 30).Word(206, 96);
    // 1.5 and -2.25 are exact in binary and 1e-8 is not, so the source text needs enough digits to
    // lead back to the same float.
    odd.Items(4, 36, 1.5f).Items(6, 2840, -2.25f).Items(4, 2688, 1e-8f);
    odd.Note({"line", "endMsg", "garbage after the end"}).Note({"end", "endMsg"});
    // 0x81 has no character in Windows-1252, so this byte would be lost by a plain conversion to
    // text and back.
    odd.Text("caf\xe9 \x99\r\n\r\n\x81 odd byte\r\n");
    std::vector<std::string> files = {ShippedData(), dir + "/odd.dta"};
    WriteBytes(files[1], odd.Bytes());
    for (const std::string& file : files) {
        ToolResult source = RunTool("vantdata", {"decompile", file});
        ASSERT_EQ(source.status, 0) << file << ": " << source.err;
        std::ofstream(dir + "/source.txt", std::ios::binary) << source.out;
        // Each round overwrites source.txt and rebuilt.dta, so the comparison has to stay inside
        // the loop.
        ToolResult build =
            RunTool("vantdata", {"build", dir + "/source.txt", "-o", dir + "/rebuilt.dta"});
        ASSERT_EQ(build.status, 0) << file << ": " << build.err;
        EXPECT_EQ(ReadText(dir + "/rebuilt.dta"), ReadText(file)) << file;
    }
    std::filesystem::remove_all(dir);
}

TEST(VantData, SourceErrorsNameFileAndLineAndWriteNothing) {
    std::string dir = MakeTempDir("vantdata");
    // A missing end is reported at the line where the table began. Eleven values are a step and 10
    // prices, one over the limit of 9, and eight values are one over the limit of 6. Columns count
    // bytes: the two characters that are accepted take 2 and 3 bytes, which puts the rejected one
    // at 11 and not at 8. 40000 is above 32767, the largest signed 16-bit number.
    struct Case {
        std::string source;
        std::string error;
    } cases[] = {
        {"issue 1\nbogus 3\n", "bad.txt:2: unknown statement: bogus"},
        {"postcard first-class 0.2 x\n", "bad.txt:1: not a price: x"},
        {"domestic express\n  1 2\n", "bad.txt:1: table express has no end"},
        {"domestic priority\n  1 2 3 4 5 6 7 8 9 10 11\nend\n",
         "bad.txt:2: a row has a step and at most 9 prices"},
        {"foreign air-letters\n  1 2 3 4 5 6 7 8\nend\n",
         "bad.txt:2: a row has a step and at most 6 prices"},
        {"note general\n" + std::string(70, 'x') + "\nend\n",
         "bad.txt:2: a note line has at most 69 characters"},
        {"note air-letters\nend\n", "bad.txt:1: note record 1 must be named general"},
        {"note general\ncaf\xc3\xa9 \xe2\x82\xac \xe4\xb8\xad\nend\n",
         "bad.txt:2: character outside Windows-1252 at column 11"},
        {"date 1 1\n", "bad.txt:1: wrong number of values for date"},
        {"issue 40000\n", "bad.txt:1: not a 16-bit number: 40000"},
    };
    for (const Case& c : cases) {
        std::ofstream(dir + "/bad.txt", std::ios::binary) << c.source;
        // The tool runs inside the folder and gets the bare name, so the expected messages hold no
        // temporary path.
        ToolResult r = RunTool("vantdata", {"build", "bad.txt", "-o", dir + "/out.dta"}, dir);
        EXPECT_EQ(r.status, 2) << c.source;
        EXPECT_EQ(r.err, "vantdata: " + c.error + "\n") << c.source;
        EXPECT_FALSE(std::filesystem::exists(dir + "/out.dta"));
    }
    std::filesystem::remove_all(dir);
}

namespace {

// The texts VANT.HLP quotes, in double quotes.
std::vector<std::string> QuotedInHelp() {
    std::string help = ReadText(BuildDir() + "/suite/VANT.HLP");
    std::vector<std::string> quoted;
    // Quote marks are taken in pairs, and each search starts behind the last closing mark. A mark
    // left without a partner ends the loop and adds nothing.
    for (std::size_t at = help.find('"'); at != std::string::npos;) {
        std::size_t end = help.find('"', at + 1);
        if (end == std::string::npos) break;
        std::string text = help.substr(at + 1, end - at - 1);
        // The help breaks its lines inside quoted texts, while the answers and resources have them
        // on one line.
        for (char& c : text)
            if (c == '\n' || c == '\r') c = ' ';
        quoted.push_back(text);
        at = help.find('"', end + 1);
    }
    return quoted;
}

} // namespace

// Every text the help quotes is one the program shows: an answer of the engine for the
// cases the help describes, or a text of VANT's resources.
TEST(VantHelp, QuotesOnlyWhatTheProgramShows) {
    // The weights are chosen to round up: 1.5 ounces to 2.0 ozs. and 1 pound 10 ounces to 2.0 lbs.
    // The two checks that follow make sure those answers are present before the help is held
    // against them.
    const std::string answers = Quote({"first-class", "regular", "letter", "0", "1.5"}) +
                                Quote({"priority", "zone-1", "parcel", "1", "10"}) +
                                Quote({"first-class", "regular", "letter", "0", "14"}) +
                                Quote({"ground", "canada", "letter", "0", "1"}) +
                                Quote({"parcel-post", "local", "parcel", "80", "0"});
    EXPECT_NE(answers.find("Applied: 2.0 ozs."), std::string::npos) << answers;
    EXPECT_NE(answers.find("Applied: 2.0 lbs."), std::string::npos) << answers;
    const std::string resources = ReadText(std::string(W16_SOURCE_DIR) + "/vant/res/vant.rc");
    const std::vector<std::string> quoted = QuotedInHelp();
    // A help file that is missing or has no quotes gives an empty list, and the loop below would
    // then pass without checking anything.
    EXPECT_GE(quoted.size(), 6u);
    // A quote has to match a whole answer, from the colon to the end of the line, or a whole
    // quoted resource text. "2.0 ozs." matches the answer "Applied: 2.0 ozs.", while "2.0" alone
    // does not.
    for (const std::string& text : quoted)
        EXPECT_TRUE(answers.find(": " + text + "\n") != std::string::npos ||
                    resources.find('"' + text + '"') != std::string::npos)
            << "VANT.HLP quotes \"" << text << "\", which the program does not show";
}
