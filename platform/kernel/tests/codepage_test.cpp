// The public calls over the codec: caller buffers, lengths, offsets of failures.
#include <w16/codepage.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CodePage, TextsGoBothWaysIntoCallerBuffers) {
    // The explicit length keeps the zero byte inside the text. In UTF-8 the seven bytes take 3 + 2
    // + 1 + 2 + 3 = 11: three letters, U+00E9, the zero, U+0081 and the euro sign.
    const std::string ansi = std::string("Caf\xE9\0\x81\x80", 7);
    char utf8[32];
    long n =
        w16_ansi_to_utf8(ansi.data(), ansi.size(), W16_CP_LOSSLESS, utf8, sizeof utf8, nullptr);
    ASSERT_EQ(n, 11);
    EXPECT_EQ(std::string(utf8, 11), std::string("Caf\xC3\xA9\0\xC2\x81\xE2\x82\xAC", 11));
    char back[16];
    EXPECT_EQ(w16_utf8_to_ansi(utf8, 11, W16_CP_LOSSLESS, back, sizeof back, nullptr), 7);
    EXPECT_EQ(std::string(back, 7), ansi);

    // A buffer too small gets what fits, and the result says how much is needed.
    char small[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(w16_ansi_to_utf8(ansi.data(), ansi.size(), W16_CP_LOSSLESS, small, 3, nullptr), 11);
    // The fourth byte is still 'x', so the call writes no terminator and stays within the size of
    // 3 it was given.
    EXPECT_EQ(std::string(small, 4), "Cafx");
    EXPECT_EQ(w16_ansi_to_utf8(ansi.data(), ansi.size(), W16_CP_LOSSLESS, nullptr, 0, nullptr), 11);
}

TEST(CodePage, EachModeSaysWhereItStops) {
    struct Case {
        W16_CODEPAGE_MODE mode;
        std::string utf8;
        long length;      // -1: refused
        size_t failedAt;  // when refused
        std::string ansi; // when converted
    };
    // An offset names the byte where the offending sequence starts, so the character after "a"
    // fails at 1 however long it is. When replacing, that three-byte character becomes one '?' and
    // the stray 0xFF another.
    const Case cases[] = {
        {W16_CP_STRICT, "ab\xC2\x81", -1, 2, ""},
        {W16_CP_LOSSLESS, "ab\xC2\x81", 3, 0, "ab\x81"},
        {W16_CP_REPLACING, "ab\xC2\x81", 3, 0, "ab?"},
        {W16_CP_LOSSLESS, "a\xE2\x98\x83", -1, 1, ""},
        {W16_CP_REPLACING, "a\xE2\x98\x83\xFF", 3, 0, "a??"},
        {W16_CP_STRICT, "ok\xC3", -1, 2, ""},
        {static_cast<W16_CODEPAGE_MODE>(7), "\xC2\x81", -1, 0, ""}, // unknown: strict
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        char out[16];
        // 99 lies beyond the end of these texts, so it cannot be mistaken for a reported offset,
        // and it shows that success leaves the variable alone.
        size_t failedAt = 99;
        long n = w16_utf8_to_ansi(c.utf8.data(), c.utf8.size(), c.mode, out, sizeof out, &failedAt);
        ASSERT_EQ(n, c.length);
        if (n < 0) {
            EXPECT_EQ(failedAt, c.failedAt);
        } else {
            EXPECT_EQ(std::string(out, static_cast<size_t>(n)), c.ansi);
            EXPECT_EQ(failedAt, 99u) << "untouched";
        }
    }
    size_t failedAt = 99;
    EXPECT_EQ(w16_ansi_to_utf8("a\x9D", 2, W16_CP_STRICT, nullptr, 0, &failedAt), -1);
    EXPECT_EQ(failedAt, 1u);
    char out[8];
    // Byte 0x9D is unassigned and becomes U+FFFD, three bytes in UTF-8, which with the "a" makes
    // 4.
    EXPECT_EQ(w16_ansi_to_utf8("a\x9D", 2, W16_CP_REPLACING, out, sizeof out, nullptr), 4);
    EXPECT_EQ(std::string(out, 4), "a\xEF\xBF\xBD");
}

TEST(CodePage, SingleCharactersAndSequences) {
    DWORD cp = 0;
    EXPECT_TRUE(w16_ansi_to_unicode(0x80, W16_CP_STRICT, &cp));
    EXPECT_EQ(cp, 0x20ACu);
    EXPECT_FALSE(w16_ansi_to_unicode(0x8F, W16_CP_STRICT, &cp));
    // The single-character calls have no substitute to offer, so the replacing mode refuses here
    // just as the strict one does.
    EXPECT_FALSE(w16_ansi_to_unicode(0x8F, W16_CP_REPLACING, &cp));
    EXPECT_TRUE(w16_ansi_to_unicode(0x8F, W16_CP_LOSSLESS, &cp));
    EXPECT_EQ(cp, 0x8Fu);
    BYTE ch = 0;
    EXPECT_TRUE(w16_unicode_to_ansi(0x0178, W16_CP_STRICT, &ch));
    EXPECT_EQ(ch, 0x9F);
    EXPECT_FALSE(w16_unicode_to_ansi(0x90, W16_CP_STRICT, &ch));
    EXPECT_TRUE(w16_unicode_to_ansi(0x90, W16_CP_LOSSLESS, &ch));
    EXPECT_EQ(ch, 0x90);

    // The result is the length of the first sequence alone; the "!" after it is not counted.
    EXPECT_EQ(w16_utf8_decode("\xE2\x82\xAC!", 4, &cp), 3);
    EXPECT_EQ(cp, 0x20ACu);
    EXPECT_EQ(w16_utf8_decode("\xE2\x82\xAC", 2, &cp), 0) << "cut short by n";
    EXPECT_EQ(w16_utf8_decode(nullptr, 5, &cp), 0);
    // Four bytes hold the longest sequence with no room for a terminator, so the encoder must not
    // write one.
    char utf8[4];
    EXPECT_EQ(w16_utf8_encode(0x1F600, utf8), 4);
    EXPECT_EQ(std::string(utf8, 4), "\xF0\x9F\x98\x80");
}

} // namespace
