// The naming rules of compressed files: the '_' name, the stored character, and back.
#include "services/lz/compressed_name.h"

#include <gtest/gtest.h>

using namespace w16;

namespace {

// The missing field holds the character that '_' displaced, or 0 when '_' was added and displaced
// nothing.
struct NameCase {
    const char* original;
    const char* compressed;
    std::uint8_t missing;
};

class CompressedNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(CompressedNames, ReplaceTheLastCharacterOfTheExtensionAndComeBack) {
    const NameCase& c = GetParam();
    CompressedName n = compressedNameOf(c.original);
    EXPECT_EQ(n.name, c.compressed);
    EXPECT_EQ(n.missingChar, c.missing);
    // The name alone cannot give back the last letter ("A._" fits many originals), so the stored
    // character has to travel with it.
    std::string back = expandedNameOf(n.name, n.missingChar);
    std::string expected = c.original;
    if (!expected.empty() && expected.back() == '.') expected.pop_back(); // "FOO." is "FOO"
    EXPECT_EQ(back, expected);
}

// An extension gives up its last character in the case it had, so zephtb.dll stores 'l'. A name
// without one gains "._", and the dot in dir.d does not count as the file's extension.
INSTANTIATE_TEST_SUITE_P(Names, CompressedNames,
                         ::testing::Values(NameCase{"VANT.EXE", "VANT.EX_", 'E'},
                                           NameCase{"C:\\DISK\\README", "C:\\DISK\\README._", 0},
                                           NameCase{"dir.d/file", "dir.d/file._", 0},
                                           NameCase{"A.C", "A._", 'C'},
                                           NameCase{"FOO.", "FOO._", 0},
                                           NameCase{"zephtb.dll", "zephtb.dl_", 'l'}));

TEST(ExpandedNames, AppendedUnderscoreWithoutCharacterIsDropped) {
    // mscompress writes NAME_ and stores no character.
    EXPECT_EQ(expandedNameOf("readme.txt_", 0), "readme.txt");
    EXPECT_EQ(expandedNameOf("PLAIN.TXT", 'X'), "PLAIN.TXT");
    // An underscore that ends a directory is left alone.
    EXPECT_EQ(expandedNameOf("C:\\DIR_\\FILE", 'X'), "C:\\DIR_\\FILE");
}

TEST(MissingChar, OnlyWhenTheOutputIsTheCompressedName) {
    // The comparison ignores directories and letter case, while the result keeps the original's
    // case.
    EXPECT_EQ(missingCharFor("sub/VANT.EXE", "out/vant.ex_"), 'E');
    EXPECT_EQ(missingCharFor("doc.txt", "doc.txt_"), 0);
    EXPECT_EQ(missingCharFor("a.bin", "other.bi_"), 0);
}

} // namespace
