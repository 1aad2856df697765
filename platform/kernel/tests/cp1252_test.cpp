/*
 * Checks the Windows-1252 codec value by value, over whole texts and on malformed UTF-8, then the
 * filter for typed text. The expected values come from tables kept here, so an error in the codec
 * cannot confirm itself. The modes differ in how they treat input without a counterpart: Strict
 * refuses it, Lossless maps the five unassigned bytes to the code points of the same value and
 * refuses the rest, and Replacing substitutes and counts. A failed conversion reports the offset
 * where it stopped.
 */
#include "kernel/cp1252.h"
#include "kernel/typed_text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace w16 {
namespace {

// The tests that loop over this array cover a mode only if it is listed here.
constexpr Cp1252Mode kModes[] = {Cp1252Mode::Strict, Cp1252Mode::Lossless, Cp1252Mode::Replacing};

// Bytes 0x80..0x9F as the set assigns them; all others are their own code point.
const std::map<std::uint8_t, char32_t> kAssignedHighBytes = {
    {0x80, 0x20AC}, {0x82, 0x201A}, {0x83, 0x0192}, {0x84, 0x201E}, {0x85, 0x2026}, {0x86, 0x2020},
    {0x87, 0x2021}, {0x88, 0x02C6}, {0x89, 0x2030}, {0x8A, 0x0160}, {0x8B, 0x2039}, {0x8C, 0x0152},
    {0x8E, 0x017D}, {0x91, 0x2018}, {0x92, 0x2019}, {0x93, 0x201C}, {0x94, 0x201D}, {0x95, 0x2022},
    {0x96, 0x2013}, {0x97, 0x2014}, {0x98, 0x02DC}, {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A},
    {0x9C, 0x0153}, {0x9E, 0x017E}, {0x9F, 0x0178}};

// These five and the 27 keys of kAssignedHighBytes together make up the 32 bytes 0x80 to 0x9F. A
// byte moved from one list must go into the other.
bool isUnassigned(int byte) {
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

// Each byte stands at the offset equal to its value, which the check of failedAt against 0x81
// relies on.
std::string everyByte() {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

TEST(Cp1252, EveryByteInEveryMode) {
    for (Cp1252Mode mode : kModes)
        for (int b = 0; b < 256; ++b) {
            SCOPED_TRACE(testing::Message() << "byte " << b << " mode " << static_cast<int>(mode));
            // The loop counts in an int because an eight-bit counter would wrap from 255 to 0 and
            // never end.
            auto byte = static_cast<std::uint8_t>(b);
            std::optional<char32_t> cp = codePointOfCp1252(byte, mode);
            if (isUnassigned(b)) {
                if (mode == Cp1252Mode::Lossless) {
                    EXPECT_EQ(cp, char32_t(b));
                } else {
                    EXPECT_FALSE(cp);
                }
                continue;
            }
            auto assigned = kAssignedHighBytes.find(byte);
            // Byte 0x80 is in the table and gives U+20AC; 0xE9 is not and gives U+00E9, its own
            // value.
            char32_t expected = assigned != kAssignedHighBytes.end() ? assigned->second : b;
            ASSERT_EQ(cp, expected);
            EXPECT_EQ(cp1252OfCodePoint(expected, mode), byte) << "and back";
        }
}

// Every code point of the first planes that has a byte is the one the byte decodes to.
TEST(Cp1252, CodePointsWithABytePairWithItExactly) {
    for (Cp1252Mode mode : kModes) {
        int withByte = 0;
        // The range covers planes 0 to 2, surrogates included.
        for (char32_t cp = 0; cp < 0x30000; ++cp) {
            std::optional<std::uint8_t> byte = cp1252OfCodePoint(cp, mode);
            if (!byte) continue;
            ++withByte;
            // Two code points sharing a byte would fail here, since the byte decodes to just one
            // of them. Together with the count below, this proves the pairing is one to one.
            ASSERT_EQ(codePointOfCp1252(*byte, mode), cp) << std::hex << unsigned(cp);
        }
        // 251 is 256 less the five unassigned bytes.
        EXPECT_EQ(withByte, mode == Cp1252Mode::Lossless ? 256 : 251);
    }
    // Cut down to eight bits these would be 0x00 and 0xFF, both valid bytes, so the range has to
    // be checked before any narrowing.
    EXPECT_FALSE(cp1252OfCodePoint(0x110000, Cp1252Mode::Lossless));
    EXPECT_FALSE(cp1252OfCodePoint(0xFFFFFFFF, Cp1252Mode::Lossless));
}

TEST(Cp1252, WholeTextsOfEveryByte) {
    const std::string bytes = everyByte();
    Cp1252Conversion lossless = utf8FromCp1252(bytes, Cp1252Mode::Lossless);
    ASSERT_TRUE(lossless.ok);
    Cp1252Conversion back = cp1252FromUtf8(lossless.text, Cp1252Mode::Lossless);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.text, bytes) << "every byte survives the round trip";

    Cp1252Conversion strict = utf8FromCp1252(bytes, Cp1252Mode::Strict);
    EXPECT_FALSE(strict.ok);
    // Byte 0x80 is the euro sign and converts, so 0x81 is the first to fail. The text before it is
    // not handed back.
    EXPECT_EQ(strict.failedAt, 0x81u);
    EXPECT_TRUE(strict.text.empty());
    EXPECT_FALSE(cp1252FromUtf8(lossless.text, Cp1252Mode::Strict).ok)
        << "the C1 controls are not characters of the set";

    Cp1252Conversion replaced = utf8FromCp1252(bytes, Cp1252Mode::Replacing);
    ASSERT_TRUE(replaced.ok);
    EXPECT_EQ(replaced.replaced, 5u);
    // The five bytes are now U+FFFD, which has no byte in the set, so the way back replaces the
    // same five places with '?'.
    Cp1252Conversion again = cp1252FromUtf8(replaced.text, Cp1252Mode::Replacing);
    EXPECT_EQ(again.replaced, 5u) << "U+FFFD has no byte either";
    std::string expected = bytes;
    for (char& c : expected)
        if (isUnassigned(static_cast<unsigned char>(c))) c = '?';
    EXPECT_EQ(again.text, expected);
}

// One failedAt serves both Strict and Lossless because no row holds any of the five code points on
// which the two disagree. For a row that converts, replacedText is also the plain result.
struct Utf8Case {
    const char* name;
    std::string utf8;
    std::size_t failedAt;     // in Strict and Lossless; npos when both convert it
    std::string replacedText; // in Replacing with '?'
    std::size_t replaced;
};

const std::size_t kConverts = std::string::npos;

// The replacement counts show the rule: a well-formed character outside the set counts once, while
// malformed input counts once for each bad byte. The snowman's three bytes give one '?', but its
// neighbour cut to two bytes gives two, and decoding resumes at the very next byte, so the "Z"
// survives.
const Utf8Case kUtf8Cases[] = {
    {"ASCII and a zero", std::string("a\0b", 3), kConverts, std::string("a\0b", 3), 0},
    {"Latin-1 and the euro", "caf\xC3\xA9 \xE2\x82\xAC", kConverts, "caf\xE9 \x80", 0},
    {"a character outside the set", "x\xE2\x98\x83y", 1, "x?y", 1},
    {"outside the Basic Multilingual Plane", "\xF0\x9F\x98\x80!", 0, "?!", 1},
    {"a lone continuation byte", "a\x80", 1, "a?", 1},
    {"a sequence cut short", "a\xE2\x82", 1, "a??", 2},
    {"a sequence cut by a letter", "\xE2\x82Z", 0, "??Z", 2},
    {"an overlong zero", "\xC0\x80", 0, "??", 2},
    {"an overlong slash", "\xE0\x80\xAF", 0, "???", 3},
    {"a surrogate", "\xED\xA0\x80", 0, "???", 3},
    {"past U+10FFFF", "\xF4\x90\x80\x80", 0, "????", 4},
    {"a five-byte form", "\xF8\x88\x80\x80\x80", 0, "?????", 5},
    {"bytes never in UTF-8", "\xFE\xFF", 0, "??", 2},
};

TEST(Cp1252, Utf8TextsInEveryMode) {
    for (const Utf8Case& c : kUtf8Cases) {
        SCOPED_TRACE(c.name);
        for (Cp1252Mode mode : {Cp1252Mode::Strict, Cp1252Mode::Lossless}) {
            Cp1252Conversion r = cp1252FromUtf8(c.utf8, mode);
            EXPECT_EQ(r.ok, c.failedAt == kConverts);
            if (r.ok) {
                EXPECT_EQ(r.text, c.replacedText);
            } else {
                EXPECT_EQ(r.failedAt, c.failedAt);
            }
        }
        Cp1252Conversion replaced = cp1252FromUtf8(c.utf8, Cp1252Mode::Replacing);
        EXPECT_TRUE(replaced.ok);
        EXPECT_EQ(replaced.text, c.replacedText);
        EXPECT_EQ(replaced.replaced, c.replaced);
        // A zero replacement drops the character but still counts it. The expected text can be
        // made by erasing each '?' because no input in the table contains one of its own.
        Cp1252Conversion dropped = cp1252FromUtf8(c.utf8, Cp1252Mode::Replacing, {0, 0});
        std::string kept = c.replacedText;
        std::erase(kept, '?');
        EXPECT_EQ(dropped.text, kept);
        EXPECT_EQ(dropped.replaced, c.replaced);
    }
}

TEST(Cp1252, UnassignedCodePointsConvertOnlyLosslessly) {
    const std::string c1 = "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D";
    EXPECT_EQ(cp1252FromUtf8(c1, Cp1252Mode::Lossless).text, "\x81\x8D\x8F\x90\x9D");
    EXPECT_FALSE(cp1252FromUtf8(c1, Cp1252Mode::Strict).ok);
    EXPECT_EQ(cp1252FromUtf8(c1, Cp1252Mode::Replacing).text, "?????");
    // The assigned C1 positions are other characters: U+0080 is not the euro.
    EXPECT_FALSE(cp1252FromUtf8("\xC2\x80", Cp1252Mode::Lossless).ok);
    // The first member of the pair serves conversion to Windows-1252 and the second conversion to
    // UTF-8, so '#' appears here and not '?'.
    EXPECT_EQ(utf8FromCp1252("\x81", Cp1252Mode::Replacing, {'?', U'#'}).text, "#");
    EXPECT_EQ(utf8FromCp1252("a\x81z", Cp1252Mode::Replacing, {'?', 0}).text, "az");
}

struct CodePointForm {
    char32_t codePoint;
    std::string utf8;
};

// The rows stand on both sides of each change of length: 0x7F and 0x80, 0x7FF and 0x800, 0xFFFF
// and 0x10000, then the last code point of all.
const CodePointForm kForms[] = {
    {0x00, std::string(1, '\0')},
    {0x7F, "\x7F"},
    {0x80, "\xC2\x80"},
    {0x7FF, "\xDF\xBF"},
    {0x800, "\xE0\xA0\x80"},
    {0xFFFF, "\xEF\xBF\xBF"},
    {0x10000, "\xF0\x90\x80\x80"},
    {0x10FFFF, "\xF4\x8F\xBF\xBF"},
};

TEST(Cp1252, Utf8FormsAtEveryLengthBoundary) {
    for (const CodePointForm& f : kForms) {
        std::string out;
        appendUtf8(out, f.codePoint);
        EXPECT_EQ(out, f.utf8) << std::hex << unsigned(f.codePoint);
        // 0xDEAD is a surrogate, which no valid sequence decodes to, so an output left unwritten
        // would show.
        char32_t cp = 0xDEAD;
        EXPECT_EQ(decodeUtf8(f.utf8 + "tail", cp), f.utf8.size());
        EXPECT_EQ(cp, f.codePoint);
    }
    for (char32_t bad : {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000)}) {
        std::string out;
        appendUtf8(out, bad);
        EXPECT_EQ(out, "\xEF\xBF\xBD");
    }
    char32_t cp = 0;
    EXPECT_EQ(decodeUtf8("", cp), 0u);
}

// What a keyboard types: the set's characters, nothing else, no zero, no unassigned byte.
TEST(Cp1252, TypeableTextKeepsOnlyWhatTheSetHas) {
    EXPECT_EQ(typeableAnsi(std::string("a\0b", 3)), "ab");
    // The snowman leaves nothing behind, not even a '?', so the space before it meets the "!"
    // directly.
    EXPECT_EQ(typeableAnsi("caf\xC3\xA9 \xE2\x82\xAC \xE2\x98\x83!"), "caf\xE9 \x80 !");
    EXPECT_EQ(typeableAnsi("\xC2\x81x\xFF\xE2\x82y"), "xy");
}

} // namespace
} // namespace w16
