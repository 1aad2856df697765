/*
 * Translates between the readable schedule source and a Schedule. ParseSource has a Parser walk
 * the lines once: named rows and tables go into fixed slots, extras wait until the end, and the
 * header is derived last, when the sections can be counted. WriteSource goes the other way and
 * leaves out what a build would supply by itself. Both directions share the name tables and treat
 * prices as bit patterns, so a value is not changed by rounding on the way. The factoids statement
 * has to come last, because it takes the rest of the text.
 */
#include "schedule_source.h"

#include "data/notes.h"
#include "data/rate_header.h"

#include <w16/codepage.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace vantdata {

namespace {

// In these tables the position of a name is the slot of its row or table in the data file, so the
// order must not change.
constexpr const char* kPostCardNames[] = {"first-class", "air-mail", "ground"};
constexpr const char* kDomesticNames[] = {"express", "first-class", "priority", "book-rate",
                                          "parcel-post"};
constexpr const char* kForeignNames[] = {"air-packets", "air-letters", "ground-letters",
                                         "ground-packets"};
// Notes have no slots to fill; a record's name follows from its place in the sequence.
constexpr const char* kNoteNames[] = {"general", "air-letters", "air-packets", "first-class"};

// ---- text ---------------------------------------------------------------------------
// The data file's text is Windows-1252, the source's UTF-8. The five bytes the set leaves
// unassigned are the C1 controls of the same value, so every byte string survives.

std::string Cp1252ToUtf8(const std::string& text) {
    std::string out(3 * text.size(), '\0'); // no byte takes more than three in UTF-8
    long length = w16_ansi_to_utf8(text.data(), text.size(), W16_CP_LOSSLESS, out.data(),
                                   out.size(), nullptr);
    // Cuts the buffer to the length really written. A negative length, the sign of failure, gives
    // an empty string.
    out.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return out;
}

// False, with the byte offset of the problem, when text is not UTF-8 of 1252 characters.
bool Utf8ToCp1252(const std::string& text, std::string& out, std::size_t& badOffset) {
    out.assign(text.size(), '\0'); // never longer than the UTF-8
    long length = w16_utf8_to_ansi(text.data(), text.size(), W16_CP_LOSSLESS, out.data(),
                                   out.size(), &badOffset);
    out.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    // A length of 0 is success, since empty text converts to empty text.
    return length >= 0;
}

// ---- values -------------------------------------------------------------------------

std::uint32_t FloatBits(float f) {
    std::uint32_t bits;
    // memcpy reads the bits without breaking the aliasing rules.
    std::memcpy(&bits, &f, 4);
    return bits;
}

// Writes the low byte first whatever the byte order of the host; GetBits is its inverse.
void PutFloat(std::uint8_t* p, std::uint32_t bits) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::uint32_t GetBits(const std::uint8_t* p) {
    // Each byte is widened before its shift, because a byte above 127 shifted by 24 would overflow
    // an int.
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

// The shortest text that reads back as the same single-precision bits.
std::string FormatValue(std::uint32_t bits) {
    // Only the all-zero pattern becomes "-". Negative zero has its sign bit set and comes out as
    // "-0".
    if (bits == 0) return "-";
    float f;
    std::memcpy(&f, &bits, 4);
    char text[32];
    if (std::isfinite(f)) {
        // Plain decimals read best; the exponent form only for what they cannot hold.
        if (std::fabs(f) < 1e7f)
            for (int decimals = 0; decimals <= 7; ++decimals) {
                // Adds decimals until the text reads back to the same bits. For the float nearest
                // 0.32, "0" and "0.3" fail and "0.32" is returned.
                std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(f));
                if (FloatBits(std::strtof(text, nullptr)) == bits) return text;
            }
        // Nine significant digits are enough to identify any single-precision value. Very small
        // numbers such as 1e-10 end here, because seven decimals show them as zero.
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(f));
        if (FloatBits(std::strtof(text, nullptr)) == bits) return text;
    }
    // Infinities and NaNs have no decimal form that ParseValue takes, so their bits are written:
    // positive infinity is bits:7f800000.
    std::snprintf(text, sizeof text, "bits:%08x", bits);
    return text;
}

// Reads the three forms FormatValue writes: "-", "bits:" with hex digits, and a decimal number.
bool ParseValue(const std::string& word, std::uint32_t& bits) {
    if (word == "-") return bits = 0, true;
    if (word.rfind("bits:", 0) == 0) {
        // Five characters of prefix and eight hex digits make 13.
        if (word.size() != 13) return false;
        char* end;
        unsigned long v = std::strtoul(word.c_str() + 5, &end, 16);
        if (*end) return false;
        bits = static_cast<std::uint32_t>(v);
        return true;
    }
    char* end;
    errno = 0;
    float f = std::strtof(word.c_str(), &end);
    // Refuses "inf", "nan" and numbers too large for a float, such as 1e39, which strtof turns
    // into infinity. Those bits can be given only in the "bits:" form.
    if (end == word.c_str() || *end || !std::isfinite(f)) return false;
    bits = FloatBits(f);
    return true;
}

// ---- parsing ------------------------------------------------------------------------

struct Line {
    int number;
    std::string text;
};

// Holds the reading position and everything that cannot go into the Schedule at once. Run
// dispatches on the first word of a line; Table and Note then read their own lines through the
// same NextLine until "end". An object serves for one Run, since the position and the seen flags
// are not reset.
class Parser {
  public:
    Parser(const std::string& text, const std::string& fileName)
        : m_text(text), m_fileName(fileName) {}
    bool Run(Schedule& s, std::string& error);

  private:
    bool NextLine(Line& line);
    // Always returns false, so a method can record the error and leave in one statement.
    bool Fail(int line, const std::string& problem) {
        m_error = m_fileName + ":" + std::to_string(line) + ": " + problem;
        return false;
    }
    bool Header(const std::vector<std::string>& words, int line);
    bool PostCard(const std::vector<std::string>& words, int line, Schedule& s);
    template <class Image>
    bool Table(const std::vector<std::string>& words, int line, const char* const* names, int named,
               int columns, int rows, std::vector<Image>& tables, std::vector<Image>& extras,
               std::vector<bool>& seen);
    bool Note(const std::vector<std::string>& words, int line, Schedule& s);
    bool Text(const std::string& utf8, int line, std::string& out);

    // A reference, so the caller's text must outlive the parser.
    const std::string& m_text;
    std::string m_fileName;
    // Byte offset of the next unread line, shared by all methods that read lines.
    std::size_t m_pos = 0;
    int m_lineNumber = 0;
    std::string m_error;

    // An issue or date the source does not give stays 0.
    int m_issue = 0, m_date[3] = {0, 0, 0};
    // These flags tell a given 0 from a missing statement: "facts 0" is stored as 0, while no
    // facts line means the counted number.
    bool m_hasFacts = false, m_hasRead = false, m_hasPairs = false;
    int m_facts = 0, m_read = 0;
    std::vector<int> m_pairs;
    // Set when a named row or table has been given, so that a second one is refused instead of
    // replacing the first.
    std::vector<bool> m_seenCards = std::vector<bool>(3), m_seenDomestic = std::vector<bool>(5),
                      m_seenForeign = std::vector<bool>(4);
    // Extras are kept apart because they must follow the fixed slots in the file, wherever the
    // source has them.
    std::vector<PostCardRow> m_extraCards;
    std::vector<DomesticImage> m_extraDomestic;
    std::vector<ForeignImage> m_extraForeign;
};

bool Parser::NextLine(Line& line) {
    if (m_pos >= m_text.size()) return false;
    std::size_t end = m_text.find('\n', m_pos);
    // The last line may lack its newline. m_pos then ends one past the text, which the test above
    // covers.
    if (end == std::string::npos) end = m_text.size();
    line.text = m_text.substr(m_pos, end - m_pos);
    // Accepts sources with CR LF line ends.
    if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
    line.number = ++m_lineNumber;
    m_pos = end + 1;
    return true;
}

// Words of a line, without a trailing comment.
std::vector<std::string> Words(const std::string& text) {
    // Without a '#', find gives npos and substr takes the whole line. Note lines and factoid text
    // do not pass through here, so a '#' in them is kept.
    std::string code = text.substr(0, text.find('#'));
    std::istringstream in(code);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Limited to what a signed 16-bit header word holds: -32768 passes and 40000 is refused.
bool ParseInt(const std::string& word, int& value) {
    char* end;
    errno = 0;
    long v = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end || errno || v < -32768 || v > 32767) return false;
    value = static_cast<int>(v);
    return true;
}

// Handles the one-line header statements. Their values are only remembered here and reach the
// header at the end of Run; if a statement is repeated, the last one counts.
bool Parser::Header(const std::vector<std::string>& words, int line) {
    const std::string& key = words[0];
    std::vector<int> values;
    for (std::size_t i = 1; i < words.size(); ++i) {
        int v;
        if (!ParseInt(words[i], v)) return Fail(line, "not a 16-bit number: " + words[i]);
        values.push_back(v);
    }
    if (key == "issue" && values.size() == 1)
        m_issue = values[0];
    else if (key == "date" && values.size() == 3)
        std::copy(values.begin(), values.end(), m_date);
    else if (key == "facts" && values.size() == 1)
        m_hasFacts = true, m_facts = values[0];
    else if (key == "read" && values.size() == 1)
        m_hasRead = true, m_read = values[0];
    else if (key == "pairs" && values.size() % 2 == 0 && values.size() <= 2 * kHeaderPairs)
        m_hasPairs = true, m_pairs = values;
    else if (key == "pairs")
        return Fail(line, "pairs takes up to 23 tag and value pairs");
    else
        return Fail(line, "wrong number of values for " + key);
    return true;
}

// Returns count for "extra", one past the last slot, and -1 for an unknown name. Callers compare
// with count to tell extras from named slots.
int NameIndex(const std::string& name, const char* const* names, int count) {
    for (int i = 0; i < count; ++i)
        if (name == names[i]) return i;
    return name == "extra" ? count : -1;
}

bool Parser::PostCard(const std::vector<std::string>& words, int line, Schedule& s) {
    if (words.size() < 2) return Fail(line, "postcard needs a row name");
    int index = NameIndex(words[1], kPostCardNames, 3);
    if (index < 0) return Fail(line, "unknown post-card row: " + words[1]);
    // The statement, the row name and nine prices make 11 words. Prices not given stay zero.
    if (words.size() > 11) return Fail(line, "a post-card row has at most 9 prices");
    PostCardRow row{};
    for (std::size_t i = 2; i < words.size(); ++i) {
        std::uint32_t bits;
        if (!ParseValue(words[i], bits)) return Fail(line, "not a price: " + words[i]);
        // The first price is words[2] and goes to byte 0, the next to byte 4.
        PutFloat(&row[4 * (i - 2)], bits);
    }
    if (index == 3) {
        m_extraCards.push_back(row);
    } else {
        if (m_seenCards[index]) return Fail(line, "post-card row given twice: " + words[1]);
        m_seenCards[index] = true;
        s.postCards[index] = row;
    }
    return true;
}

// Reads the rows after the opening line up to "end". columns includes the step, so there is one
// price fewer. Errors about the table as a whole name its opening line, errors in a row the row's
// own line.
template <class Image>
bool Parser::Table(const std::vector<std::string>& words, int line, const char* const* names,
                   int named, int columns, int rows, std::vector<Image>& tables,
                   std::vector<Image>& extras, std::vector<bool>& seen) {
    if (words.size() != 2) return Fail(line, words[0] + " needs one table name");
    int index = NameIndex(words[1], names, named);
    if (index < 0) return Fail(line, "unknown " + words[0] + " table: " + words[1]);
    // Zero-filled, so missing rows and short rows need no further work.
    Image image{};
    int row = 0;
    Line l;
    for (;;) {
        if (!NextLine(l)) return Fail(line, "table " + words[1] + " has no end");
        std::vector<std::string> w = Words(l.text);
        // Blank and comment lines do not use up a row; an empty row has to be written as "-".
        if (w.empty()) continue;
        if (w.size() == 1 && w[0] == "end") break;
        if (row >= rows) return Fail(l.number, "more than " + std::to_string(rows) + " rows");
        if (static_cast<int>(w.size()) > columns)
            return Fail(l.number,
                        "a row has a step and at most " + std::to_string(columns - 1) + " prices");
        for (std::size_t c = 0; c < w.size(); ++c) {
            std::uint32_t bits;
            if (!ParseValue(w[c], bits)) return Fail(l.number, "not a number: " + w[c]);
            // The image stores whole columns one after another. In a domestic table of 71 rows,
            // column 1 of row 2 is at 4 * (1 * 71 + 2) = 292.
            PutFloat(&image[4 * (c * rows + row)], bits);
        }
        ++row;
    }
    if (index == named) {
        extras.push_back(image);
    } else {
        if (seen[index]) return Fail(line, "table given twice: " + words[1]);
        seen[index] = true;
        tables[index] = image;
    }
    return true;
}

bool Parser::Text(const std::string& utf8, int line, std::string& out) {
    // bad is a byte offset from 0, and the message counts from 1.
    std::size_t bad;
    if (!Utf8ToCp1252(utf8, out, bad))
        return Fail(line, "character outside Windows-1252 at column " + std::to_string(bad + 1));
    return true;
}

// Builds one 700-byte record, either from hex after "raw" or from up to ten lines of text. The
// zero fill ends each text field and pads the rest.
bool Parser::Note(const std::vector<std::string>& words, int line, Schedule& s) {
    if (words.size() != 2) return Fail(line, "note needs one name");
    NoteRecord record{};
    Line l;
    if (words[1] == "raw") {
        std::string hex;
        for (;;) {
            if (!NextLine(l)) return Fail(line, "note has no end");
            std::vector<std::string> w = Words(l.text);
            if (w.size() == 1 && w[0] == "end") break;
            // The digits may be split over lines and words in any way, since only the joined text
            // counts.
            for (const std::string& part : w)
                hex += part;
        }
        if (hex.size() != 2 * record.size())
            return Fail(line, "a raw note record has 700 bytes in hex");
        for (std::size_t i = 0; i < record.size(); ++i) {
            char* end;
            std::string pair = hex.substr(2 * i, 2);
            record[i] = static_cast<std::uint8_t>(std::strtoul(pair.c_str(), &end, 16));
            if (*end) return Fail(line, "not hexadecimal: " + pair);
        }
    } else {
        std::size_t number = s.notes.size();
        // The name must fit the record's place, and raw records take a place too: after one raw
        // record the next named note must be air-letters. From the fifth on the name is "extra".
        const char* expected = number < 4 ? kNoteNames[number] : "extra";
        if (words[1] != expected)
            return Fail(line,
                        "note record " + std::to_string(number + 1) + " must be named " + expected);
        int lines = 0;
        for (;;) {
            if (!NextLine(l)) return Fail(line, "note has no end");
            // Compared with the whole line and not its words, because blanks, '#' and empty lines
            // are part of the note.
            if (l.text == "end") break;
            std::string text;
            if (!Text(l.text, l.number, text)) return false;
            if (lines == 10) return Fail(l.number, "a note has at most 10 lines");
            // Ten fields share 700 bytes, so 69 characters leave a zero at the end of each field.
            // The length is taken after conversion, when each character is one byte.
            if (text.size() > 69) return Fail(l.number, "a note line has at most 69 characters");
            // As a line this text would be taken for the end of the note when the record is read
            // back.
            if (text == kNoteEndMarker) return Fail(l.number, "a note line cannot read endMsg");
            if (text.find('\0') != std::string::npos)
                return Fail(l.number, "a note line cannot hold NUL");
            std::memcpy(&record[kNoteFieldBytes * lines++], text.data(), text.size());
        }
        // Three lines put the marker in the fourth field. A full note has no field left and goes
        // without one.
        if (lines < 10)
            std::memcpy(&record[kNoteFieldBytes * lines], kNoteEndMarker,
                        std::strlen(kNoteEndMarker));
    }
    s.notes.push_back(record);
    return true;
}

bool Parser::Run(Schedule& s, std::string& error) {
    s = Schedule{};
    // The fixed slots exist from the start and are zero, so a row or table the source leaves out
    // is still written, as zeros.
    s.postCards.resize(3);
    s.domestic.resize(5);
    s.foreign.resize(4);
    Line l;
    bool ok = true;
    while (ok && NextLine(l)) {
        std::vector<std::string> w = Words(l.text);
        if (w.empty()) continue;
        const std::string& key = w[0];
        if (key == "factoids") {
            if (w.size() != 1) ok = Fail(l.number, "factoids stands alone on its line");
            std::string text;
            // If "factoids" ends the text without a newline, m_pos is one past the end and substr
            // would throw, hence the test. The text is taken as it stands, with its line ends and
            // any '#'.
            if (ok && !Text(m_pos < m_text.size() ? m_text.substr(m_pos) : std::string(),
                            l.number + 1, text))
                ok = false;
            s.factoidText.assign(text.begin(), text.end());
            // Moves to the end of the text, which ends the loop.
            m_pos = m_text.size();
        } else if (key == "issue" || key == "date" || key == "facts" || key == "read" ||
                   key == "pairs") {
            ok = Header(w, l.number);
        } else if (key == "postcard") {
            ok = PostCard(w, l.number, s);
        } else if (key == "domestic") {
            // Ten columns, a step and nine prices, by 71 rows of four bytes make the 2840 bytes of
            // a DomesticImage.
            ok = Table(w, l.number, kDomesticNames, 5, 10, 71, s.domestic, m_extraDomestic,
                       m_seenDomestic);
        } else if (key == "foreign") {
            // Seven columns by 96 rows of four bytes make the 2688 bytes of a ForeignImage.
            ok = Table(w, l.number, kForeignNames, 4, 7, 96, s.foreign, m_extraForeign,
                       m_seenForeign);
        } else if (key == "note") {
            ok = Note(w, l.number, s);
        } else {
            ok = Fail(l.number, "unknown statement: " + key);
        }
    }
    if (!ok) {
        error = m_error;
        return false;
    }
    s.postCards.insert(s.postCards.end(), m_extraCards.begin(), m_extraCards.end());
    s.domestic.insert(s.domestic.end(), m_extraDomestic.begin(), m_extraDomestic.end());
    s.foreign.insert(s.foreign.end(), m_extraForeign.begin(), m_extraForeign.end());
    // Must come after the extras are appended, because it counts the sections as they stand.
    FillDefaultHeader(s, m_issue, m_date, m_hasFacts ? &m_facts : nullptr,
                      m_hasRead ? &m_read : nullptr);
    if (m_hasPairs) {
        // A pairs statement replaces all the derived pairs, so the section counts are then the
        // source's own and a read statement has no effect. The facts, issue and date words lie
        // outside this range and stay.
        std::fill(s.header.begin(), s.header.begin() + 4 * kHeaderPairs, 0);
        for (std::size_t i = 0; i < m_pairs.size(); ++i)
            PutWord(&s.header[2 * i], m_pairs[i]);
    }
    return true;
}

// ---- writing ------------------------------------------------------------------------

template <std::size_t N>
std::string RowText(const std::array<std::uint8_t, N>& image, int columns, int rows, int row) {
    std::string text;
    // Zeros after the last used column are dropped, and zeros before it are written as "-". Column
    // 0 is always written, so an empty row inside a table gives "-" and not a blank line, which
    // Table would skip, moving the later rows up.
    int last = 0;
    for (int c = 0; c < columns; ++c)
        if (GetBits(&image[4 * (c * rows + row)])) last = c;
    for (int c = 0; c <= last; ++c) {
        std::string value = FormatValue(GetBits(&image[4 * (c * rows + row)]));
        // Right-aligns to eight characters: "0.32" gets four blanks. Longer values still get one,
        // or two words would run together.
        text += std::string(value.size() < 8 ? 8 - value.size() : 1, ' ');
        text += value;
    }
    return text;
}

template <std::size_t N>
void WriteTable(std::ostringstream& out, const char* kind, const char* name,
                const std::array<std::uint8_t, N>& image, int columns, int rows) {
    out << kind << ' ' << name << '\n';
    // One past the last row with any bit set. Empty rows after it are left out, since Table leaves
    // them zero.
    int used = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (GetBits(&image[4 * (c * rows + r)])) used = r + 1;
    for (int r = 0; r < used; ++r)
        out << "  " << RowText(image, columns, rows, r) << '\n';
    out << "end\n\n";
}

// The lines of a record if building them back gives the same bytes.
bool NoteLines(const NoteRecord& record, std::vector<std::string>& lines) {
    lines.clear();
    for (int field = 0; field < 10; ++field) {
        const char* text = reinterpret_cast<const char*>(&record[kNoteFieldBytes * field]);
        // strnlen stops at the field's end, because a field filled to its last byte has no NUL.
        std::string line(text, strnlen(text, kNoteFieldBytes));
        if (line == kNoteEndMarker) break;
        lines.push_back(line);
    }
    // Bytes after a NUL or after the end marker do not appear in the lines. Comparing with a
    // rebuilt record finds them, and WriteSource then falls back to the raw form.
    NoteRecord rebuilt{};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // These are lines Note would refuse, would take for the end of the note or would split in
        // two.
        if (lines[i].size() > 69 || lines[i] == "end" ||
            lines[i].find_first_of("\r\n") != std::string::npos)
            return false;
        std::memcpy(&rebuilt[kNoteFieldBytes * i], lines[i].data(), lines[i].size());
    }
    // Copies the six letters of endMsg without a NUL; the zero fill supplies it.
    if (lines.size() < 10) std::memcpy(&rebuilt[kNoteFieldBytes * lines.size()], kNoteEndMarker, 6);
    return rebuilt == record;
}

} // namespace

// On failure error holds the file name, line number and problem, and schedule may be partly
// filled.
bool ParseSource(const std::string& text, const std::string& fileName, Schedule& schedule,
                 std::string& error) {
    Parser parser(text, fileName);
    return parser.Run(schedule, error);
}

std::string WriteSource(const Schedule& s) {
    std::ostringstream out;
    CRateHeader header =
        ParseRateHeader(*reinterpret_cast<const BYTE8(*)[kHeaderBytes]>(s.header.data()));
    out << "# rate schedule, written by vantdata decompile\n\n";
    out << "issue " << header.m_issue << '\n';
    out << "date " << header.m_date[0] << ' ' << header.m_date[1] << ' ' << header.m_date[2]
        << '\n';

    // Name only what differs from what build would put there by itself.
    Schedule defaults = s;
    FillDefaultHeader(defaults, header.m_issue, header.m_date, nullptr, nullptr);
    if (GetWord(&s.header[kFactsWordOffset]) != GetWord(&defaults.header[kFactsWordOffset]))
        out << "facts " << header.m_facts << '\n';
    // The source written here has no read statement: a differing fifth count shows up as a
    // difference in the pairs, which are then written out in full.
    if (!std::equal(s.header.begin(), s.header.begin() + 4 * kHeaderPairs,
                    defaults.header.begin())) {
        out << "pairs";
        // Zero pairs at the end are left out because the parser clears all pairs first. If every
        // pair is zero, the bare word "pairs" remains and has just that effect.
        int lastPair = 0;
        for (int p = 0; p < kHeaderPairs; ++p)
            if (GetWord(&s.header[4 * p]) || GetWord(&s.header[4 * p + 2])) lastPair = p + 1;
        for (int p = 0; p < lastPair; ++p)
            out << ' ' << GetWord(&s.header[4 * p]) << ' ' << GetWord(&s.header[4 * p + 2]);
        out << '\n';
    }
    out << '\n';

    // A post-card row is passed as a table of one row and nine columns, so each price follows the
    // last directly.
    for (std::size_t i = 0; i < s.postCards.size(); ++i)
        out << "postcard " << (i < 3 ? kPostCardNames[i] : "extra") << "  "
            << RowText(s.postCards[i], 9, 1, 0) << '\n';
    out << '\n';
    for (std::size_t i = 0; i < s.domestic.size(); ++i)
        WriteTable(out, "domestic", i < 5 ? kDomesticNames[i] : "extra", s.domestic[i], 10, 71);
    for (std::size_t i = 0; i < s.foreign.size(); ++i)
        WriteTable(out, "foreign", i < 4 ? kForeignNames[i] : "extra", s.foreign[i], 7, 96);

    for (std::size_t i = 0; i < s.notes.size(); ++i) {
        std::vector<std::string> lines;
        if (NoteLines(s.notes[i], lines)) {
            out << "note " << (i < 4 ? kNoteNames[i] : "extra") << '\n';
            for (const std::string& line : lines)
                out << Cp1252ToUtf8(line) << '\n';
        } else {
            out << "note raw\n";
            for (std::size_t b = 0; b < s.notes[i].size(); ++b) {
                char hex[3];
                std::snprintf(hex, sizeof hex, "%02x", s.notes[i][b]);
                // A break after every 35 bytes gives 20 lines for 700 bytes. The last one also
                // ends in a break, so "end" stands on its own line.
                out << hex << ((b + 1) % 35 == 0 ? "\n" : "");
            }
        }
        out << "end\n\n";
    }
    // Nothing may follow this text, not even a newline, because the parser would take it as part
    // of the factoids.
    out << "factoids\n" << Cp1252ToUtf8(std::string(s.factoidText.begin(), s.factoidText.end()));
    return out.str();
}

} // namespace vantdata
