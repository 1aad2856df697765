/*
 * Checks how a rate file becomes a CRateData: the header counts, price tables, note sets,
 * factoids, the status line and the text that names damage. Most tests build the file's bytes with
 * DtaBuilder, pass them through Load and look at the fields that were filled. The sections lie one
 * behind another, so a wrong count for one shifts all that follow, and many expected values are
 * chosen to show such a shift. The remaining tests cover opening a file by path or from the
 * current directory, the two ways of reading a line, and the helpers that pick a note set or
 * factoid and trim text.
 */
#include "data/factoids.h"
#include "data/notes.h"
#include "data/rate_data.h"
#include "data/rate_file.h"
#include "dta_builder.h"
#include "engine/mail_commands.h"
#include <w16testing/harness.h>

#include <gtest/gtest.h>
#include <w16/kernel.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

namespace {

// The reader is destroyed when Load returns, so what the tests look at afterwards must be held by
// data itself.
void Load(CRateData& data, const std::vector<std::uint8_t>& bytes) {
    std::unique_ptr<CRateFile> file = OpenRateBytes(bytes.data(), bytes.size());
    LoadRateDataFrom(data, *file);
}

// Joins the three lines of each factoid with "|", empty ones included, so a factoid with one line
// reads "a||" and a line in the wrong place shows up.
std::vector<std::string> FactoidLines(const CRateData& data) {
    std::vector<std::string> out;
    for (const CFactoid* f = data.m_factoids.First(); f; f = f->m_next)
        out.push_back(f->m_line[0].str() + "|" + f->m_line[1].str() + "|" + f->m_line[2].str());
    return out;
}

} // namespace

TEST(LoadRateData, SkipsExtraRowsAndTablesByTheHeaderCounts) {
    // Five post-card rows: the first domestic table starts at 208 + 5 * 36 = 388.
    DtaBuilder b;
    // Each pair gives a slot in the header, a section tag and a count. Tags 1 to 5 are the post
    // cards, domestic tables, foreign tables, notes and factoids.
    b.Pair(0, 1, 5).Pair(1, 2, 3).Pair(2, 3, 4);
    // Items writes a number of records of one size whose first value counts up from the last
    // argument, so a value tells which record was read. With only three card rows skipped, the
    // first domestic table would begin at the fourth card and show 103.
    b.Items(5, 36, 100).Items(5, 2840, 200).Items(4, 2688, 300);
    CRateData data;
    Load(data, b.Bytes());
    EXPECT_EQ(data.m_postCard[2].Price(0), 102);
    EXPECT_EQ(data.m_domestic[0].Step(0), 200); // not row 103 of the post cards
    EXPECT_EQ(data.m_domestic[4].Step(0), 204); // a count of 3 still reads five tables
    EXPECT_EQ(data.m_foreign[3].Step(0), 303);
}

TEST(LoadRateData, LastPairOfATagWinsAndUnusedHeaderBytesAreIgnored) {
    DtaBuilder b = DtaBuilder::Standard(2, 0);
    // The standard header already gives tag 4 a count of 2, and this later pair raises it to 4.
    // Only with 4 does the record "four" reach the last note set.
    b.Pair(10, 4, 4);
    b.Word(120, 4).Word(122, 1); // a tag in the unused part of the header
    b.Note({"one", "endMsg"})
        .Note({"two", "endMsg"})
        .Note({"three", "endMsg"})
        .Note({"four", "endMsg"});
    CRateData data;
    Load(data, b.Bytes());
    EXPECT_EQ(data.m_noteSets[3].m_numLines, 1);
    EXPECT_EQ(data.m_noteSets[3].m_lines[0], "four");
}

TEST(LoadRateData, MissingTagsTakeTheSectionMinimum) {
    // Without tags the loader still takes 3 card rows, 5 domestic and 4 foreign tables, no notes
    // and one factoid. The text follows the tables directly, so reading a note record here would
    // swallow it.
    DtaBuilder b; // no pairs at all
    b.Items(3, 36, 100).Items(5, 2840, 200).Items(4, 2688, 300).Text("Only factoid\n");
    CRateData data;
    Load(data, b.Bytes());
    EXPECT_EQ(data.m_foreign[3].Step(0), 303);
    EXPECT_EQ(FactoidLines(data), std::vector<std::string>{"Only factoid||"});
}

TEST(LoadRateData, FormatsTheDataStatus) {
    DtaBuilder b = DtaBuilder::Standard(0, 0);
    // The words at 202, 204 and 206 are month, day and year, 200 is the issue and 198 the number
    // of facts. That number is only shown; it does not decide how many factoids are read.
    b.Word(202, 12).Word(204, 31).Word(206, 95).Word(200, 3).Word(198, 120);
    CRateData data;
    Load(data, b.Bytes());
    EXPECT_EQ(data.m_dataStatus, "Data Date: 12/31/95   Issue: 3   Facts: 120");
}

TEST(LoadRateData, AShortFileStopsWhereItEndsAndSaysSo) {
    DtaBuilder b;
    // 30000 note records of 700 bytes make the 21000000 promised. What is there is one whole
    // record and the 14 characters of "partial record", 714 in all.
    b.Pair(0, 1, 3).Pair(1, 2, 5).Pair(2, 3, 4).Pair(3, 4, 30000).Pair(4, 5, 30000);
    b.Items(3, 36, 100).Items(5, 2840, 200).Items(4, 2688, 300);
    b.Note({"kept", "endMsg"});
    b.Text("partial record");
    CRateData data;
    Load(data, b.Bytes());
    EXPECT_EQ(data.m_noteSets[0].m_lines[0], "kept");
    // Reading stops inside the notes, so the factoids after them are not tried, although their tag
    // promises 30000.
    EXPECT_TRUE(data.m_factoids.IsEmpty());
    EXPECT_FALSE(data.m_dataStatus.empty());
    EXPECT_EQ(data.m_domestic[0].Step(0), 200) << "whole tables before the cut are kept";
    EXPECT_EQ(data.m_problem,
              "the file ends inside the note records: 21000000 bytes promised, 714 there");

    // Cut inside the second domestic table: no price of the cut tables is quoted.
    std::vector<std::uint8_t> cut = DtaBuilder::Standard(0, 0).Take();
    // Keeps the header, the three card rows, one whole domestic table and 4 bytes of the next,
    // which gives the 2844 bytes in the message.
    cut.resize(208 + 3 * 36 + 2840 + 4);
    CRateData partial;
    Load(partial, cut);
    EXPECT_EQ(partial.m_problem,
              "the file ends inside the domestic rate tables: 14200 bytes promised, 2844 there");
    // The card rows and the first domestic table were complete in the file, yet they stay at 0
    // too: a cut inside the tables discards all prices, unlike a cut in the notes.
    EXPECT_EQ(partial.m_postCard[0].Price(0), 0);
    EXPECT_EQ(partial.m_domestic[0].Step(0), 0);
    EXPECT_EQ(partial.m_domestic[1].Step(0), 0);
}

// Damage of every kind is named, and the tables of a file with damaged tables stay empty.
TEST(LoadRateData, DamagedFilesAreNamed) {
    // Takes an undamaged file and overwrites the four bytes of one float, so the message can only
    // come from that value.
    auto withValue = [](std::size_t offset, float value) {
        std::vector<std::uint8_t> bytes = DtaBuilder::Standard(0, 0).Take();
        std::memcpy(&bytes[offset], &value, 4);
        return bytes;
    };
    // The cards begin at 208, the domestic tables at 316 and the foreign ones at 14516. Tables are
    // stored column by column, with 284 bytes (71 rows) to a domestic column and 384 (96 rows) to
    // a foreign one. So domestic + 2840 * 2 + 284 * 3 + 8 is the third table, column 3, third row.
    // Column 0 holds the weight steps, which is why the last case is reported as a step. The
    // messages count tables and rows from 1.
    const std::size_t domestic = 208 + 3 * 36, foreign = domestic + 5 * 2840;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string problem;
        bool tablesKept;
    } cases[] = {
        {"whole", DtaBuilder::Standard(0, 0).Take(), "", true},
        {"empty", {}, "the file is empty", false},
        {"header cut", std::vector<std::uint8_t>(100, 0),
         "the file ends inside its header: 100 of 208 bytes are there", false},
        {"post cards cut", std::vector<std::uint8_t>(208 + 40, 0),
         "the file ends inside the post-card price rows: 108 bytes promised, 40 there", false},
        {"foreign cut",
         [] {
             // One missing byte is enough to reject the tables: 4 * 2688 is 10752, and 10751 are
             // left.
             auto b = DtaBuilder::Standard(0, 0).Take();
             b.pop_back();
             return b;
         }(),
         "the file ends inside the foreign rate tables: 10752 bytes promised, 10751 there", false},
        {"negative price", withValue(domestic + 2840 * 2 + 284 * 3 + 8, -1.5f),
         "domestic rate table 3 holds an impossible price (-1.5) in row 3", false},
        {"price past the ceiling", withValue(foreign + 384 + 4, 1e12f),
         "foreign rate table 1 holds an impossible price (1e+12) in row 2", false},
        {"infinite post card", withValue(208 + 36 + 8, std::numeric_limits<float>::infinity()),
         "post-card row 2 holds an impossible price (inf)", false},
        {"nan step",
         withValue(foreign + 2688 * 3 + 4 * 95, std::numeric_limits<float>::quiet_NaN()),
         "foreign rate table 4 holds an impossible weight step (nan) in row 96", false},
    };
    for (const Case& c : cases) {
        CRateData data;
        Load(data, c.bytes);
        EXPECT_EQ(data.m_problem, c.problem) << c.name;
        // Checks the first domestic and the last foreign table, so damage in one group must also
        // empty the other.
        EXPECT_EQ(data.m_domestic[0].Step(0), c.tablesKept ? 200 : 0) << c.name;
        EXPECT_EQ(data.m_foreign[3].Step(0), c.tablesKept ? 303 : 0) << c.name;
    }
}

TEST(LoadRateData, MissingFileLeavesEverythingEmpty) {
    CRateData data;
    EXPECT_FALSE(LoadRateData(data, "/nonexistent/dir/vant.dta"));
    EXPECT_TRUE(data.m_dataStatus.empty());
    EXPECT_TRUE(data.m_factoids.IsEmpty());
}

TEST(LoadRateData, FindsTheFileWithoutRegardToCase) {
    // The process id keeps test programs running at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("vant-case-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<std::uint8_t> bytes = DtaBuilder::Standard(0, 0).Take();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the loader opens it.
    std::ofstream(dir / "VANT.DTA", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Make the directory the platform's current one.
    std::string dosDir = w16testing::dosPath(dir.string());
    // _chdir sets the current directory of a drive but does not switch to that drive, so _chdrive
    // has to follow. It counts drives from 1, so 'C' - 'A' + 1 gives 3. The old drive is restored
    // before the directory is removed.
    int previousDrive = _getdrive();
    ASSERT_EQ(_chdir(dosDir.c_str()), 0) << dosDir;
    ASSERT_EQ(_chdrive(dosDir[0] - 'A' + 1), 0);
    CRateData data;
    EXPECT_TRUE(LoadRateData(data));
    _chdrive(previousDrive);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(data.m_domestic[0].Step(0), 200);
}

TEST(BuildNoteSet, TakesFieldsUpToTheEndMarker) {
    CRateData data;
    // Five records are promised but there are only four note sets; the fifth must be read past
    // without overwriting one.
    DtaBuilder b = DtaBuilder::Standard(5, 0);
    b.Note({"first", "second", "endMsg", "hidden", "hidden"});
    b.Note({"endMsg", "hidden"});
    b.Note({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
    b.Note({"", "after empty", "endMsg "}); // "endMsg " is not the marker
    b.Note({"fifth record is ignored"});
    Load(data, b.Bytes());
    EXPECT_EQ(data.m_noteSets[0].m_numLines, 2);
    EXPECT_EQ(data.m_noteSets[0].m_lines[1], "second");
    // The text after the marker must not be stored either, even though the line count already
    // hides it.
    EXPECT_EQ(data.m_noteSets[0].m_lines[2], "");
    EXPECT_EQ(data.m_noteSets[1].m_numLines, 0);
    EXPECT_EQ(data.m_noteSets[2].m_numLines, 10);
    // No field here equals the marker exactly, so all ten count, including the empty ones at the
    // front and the end.
    EXPECT_EQ(data.m_noteSets[3].m_numLines, 10);
    EXPECT_EQ(data.m_noteSets[3].m_lines[2], "endMsg ");

    // A field with no NUL ends at its seventieth byte.
    std::vector<std::uint8_t> record(700, 'x');
    BuildNoteSet(data, record.data(), 1);
    EXPECT_EQ(data.m_noteSets[0].m_lines[0], std::string(70, 'x'));
    EXPECT_EQ(data.m_noteSets[0].m_numLines, 10);
}

TEST(CurrentNoteSet, PicksTheSetForTheSelection) {
    CRateData data;
    // Sets 1 and 2 need a foreign destination by air, and set 3 a domestic First Class post card;
    // the other selections fall back to set 0. The last two cases pair a class with the other
    // destination, to check that both are looked at. Addresses are compared, because the function
    // returns a reference into data.
    struct Case {
        int where, cls, kind, set;
    } cases[] = {
        {kWhereForeign, ID_AIRMAIL, kItemLetter, 1},
        {kWhereForeign, ID_AIRMAIL, kItemParcel, 2},
        {kWhereForeign, ID_AIRMAIL, kItemPostCard, 0},
        {kWhereForeign, ID_GROUND, kItemLetter, 0},
        {kWhereDomestic, ID_FIRSTCLASS, kItemPostCard, 3},
        {kWhereDomestic, ID_PRIORITY, kItemParcel, 0},
        {kWhereDomestic, ID_AIRMAIL, kItemLetter, 0},
        {kWhereForeign, ID_FIRSTCLASS, kItemLetter, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(&CurrentNoteSet(data, c.where, c.cls, c.kind), &data.m_noteSets[c.set])
            << c.where << " " << c.cls << " " << c.kind;
}

TEST(ReadFactoid, GroupsLinesIntoFactoids) {
    // The results fit one reading call more than the count. For "a\n\n\nb" a count of 1 gives two
    // calls, "a" and the extra blank line, which adds no factoid; a count of 2 reaches "b". A
    // fourth line in a block ends all reading, so "e" is not found although the count is 5.
    struct Case {
        const char* name;
        std::string text;
        int factoidsToRead;
        std::vector<std::string> want;
    } cases[] = {
        {"three blocks", "a1\na2\n\nb1\nb2\n\nc1\nc2\n", 3, {"a1|a2|", "b1|b2|", "c1|c2|"}},
        {"four lines end the factoids", "a\nb\nc\nd\n\ne\n", 5, {"a|b|c"}},
        {"a second blank line takes a call", "a\n\n\nb\n\nc\n", 1, {"a||"}},
        {"and one call more reaches the next", "a\n\n\nb\n\nc\n", 2, {"a||", "b||"}},
        {"N5 of 0 still reads one", "a\n\nb\n", 0, {"a||"}},
        {"blank lines with CR LF and trimming", "  a  \r\n   \r\nb\r\n", 2, {"a||", "b||"}},
        {"tabs are not blanks", "\tx\t\n", 1, {"\tx\t||"}},
        {"no newline at the end", "a\nb", 3, {"a|b|"}},
    };
    for (const Case& c : cases) {
        DtaBuilder b = DtaBuilder::Standard(0, c.factoidsToRead);
        b.Text(c.text);
        CRateData data;
        Load(data, b.Bytes());
        EXPECT_EQ(FactoidLines(data), c.want) << c.name;
    }
}

TEST(ReadFactoid, SplitsLongLinesIn98CharacterPieces) {
    DtaBuilder b = DtaBuilder::Standard(0, 1);
    // A line of 150 characters fills the first line with 98 and the second with the remaining 52,
    // within one factoid.
    b.Text(std::string(98, 'a') + std::string(52, 'b') + "\n");
    CRateData data;
    Load(data, b.Bytes());
    ASSERT_EQ(data.m_factoids.Count(), 1);
    EXPECT_EQ(data.m_factoids.First()->m_line[0].view(), std::string(98, 'a'));
    EXPECT_EQ(data.m_factoids.First()->m_line[1].view(), std::string(52, 'b'));
}

TEST(ReadFactoid, ANulEndsTheTextOfItsLine) {
    DtaBuilder b = DtaBuilder::Standard(0, 1);
    // The length of 27 must be given, because building the string from the literal alone would
    // stop at the NUL inside it.
    b.Text(std::string("Stamps\0 hidden\nsecond line\n", 27));
    CRateData data;
    Load(data, b.Bytes());
    ASSERT_EQ(data.m_factoids.Count(), 1);
    EXPECT_EQ(data.m_factoids.First()->m_line[0].view(), "Stamps");
    EXPECT_EQ(data.m_factoids.First()->m_line[1].view(), "second line");
}

// A line read where it lies is the line ReadLine copies out, piece for piece.
TEST(RateFile, LinesReadInPlaceMatchTheLinesCopiedOut) {
    const std::string texts[] = {"a\nbb\n\nccc",
                                 "no feed",
                                 "",
                                 "\n\n",
                                 std::string(300, 'x') + "\ny\n",
                                 std::string("nul\0inside\nnext\n", 17)};
    for (const std::string& text : texts)
        for (int size : {2, 5, 99}) {
            // Each way of reading gets its own reader, because a call moves the position in the
            // file.
            std::unique_ptr<CRateFile> copied = OpenRateBytes(text.data(), text.size());
            std::unique_ptr<CRateFile> inPlace = OpenRateBytes(text.data(), text.size());
            for (;;) {
                char a[128], b[128];
                const char* line = nullptr;
                const int n = copied->ReadLine(a, size);
                ASSERT_EQ(inPlace->ReadLineInPlace(b, size, line), n) << text << " " << size;
                // A negative result is the end of the file. An empty line gives 0 and must not end
                // the loop, as "\n\n" checks.
                if (n < 0) break;
                // The text is compared by its length, since a line that lies in the file need not
                // be followed by a NUL.
                EXPECT_EQ(std::string(line, n), std::string(a, n)) << text << " " << size;
            }
        }
}

TEST(CurrentFactoid, WrapsToTheFirstPastTheEnd) {
    CRateData data;
    for (int i = 0; i < 5; ++i) {
        data.m_factoids.Add()->m_line[0].assign(std::to_string(i));
    }
    // CurrentFactoid takes the index by reference and corrects it. With five factoids 4 is the
    // last valid index, and both 5 and -3 become 0.
    short index = 4;
    EXPECT_EQ(CurrentFactoid(data, index)->m_line[0].view(), "4");
    EXPECT_EQ(index, 4);
    index = 5;
    EXPECT_EQ(CurrentFactoid(data, index)->m_line[0].view(), "0");
    EXPECT_EQ(index, 0);
    index = -3;
    EXPECT_EQ(CurrentFactoid(data, index)->m_line[0].view(), "0");
    EXPECT_EQ(index, 0);

    FreeRateData(data);
    // An empty list gives null, but the index is still set back to 0.
    index = 2;
    EXPECT_EQ(CurrentFactoid(data, index), nullptr);
    EXPECT_EQ(index, 0);
}

TEST(TrimText, TrimsByMode) {
    // Mode 1 strips blanks at the front, 2 strips blanks, CR and LF at the end, and 3 does both; 0
    // and 4 change nothing. The front keeps its CR and LF, so "\r\n" in mode 1 stays whole. Tabs
    // stay in every mode tried.
    struct Case {
        const char* text;
        int mode;
        const char* want;
    } cases[] = {
        {"  a b  ", 1, "a b  "},  {"  a b \r\n", 2, "  a b"},
        {"  a b \r\n", 3, "a b"}, {" \r\n ", 3, ""},
        {"\ta\t", 3, "\ta\t"},    {"  a  ", 0, "  a  "},
        {"  a  ", 4, "  a  "},    {"", 3, ""},
        {"\r\n", 1, "\r\n"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        TrimText(text, c.mode);
        EXPECT_EQ(text, c.want) << '"' << c.text << "\" mode " << c.mode;
    }
}
