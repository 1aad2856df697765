// The resource-script compiler: the bytes each statement makes, and its error messages.
#include "codegen.h"
#include "compiler.h"
#include "icon_section.h"

#include <w16/styles.h>
#include <w16/vkeys.h>

#include <gtest/gtest.h>

#include <map>

using namespace w16::rc;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Files the scripts may read, instead of the host file system.
CompileOptions withFiles(std::map<std::string, std::string> files) {
    // Sets one include directory, "inc", so that tests can tell a file found beside the script
    // from one found through the search path.
    CompileOptions options;
    options.includeDirs = {"inc"};
    // The reader owns its copy of the map, so the options may outlive the caller's argument. Paths
    // must match a key exactly; other paths read as absent.
    options.readFile =
        [files = std::move(files)](const std::string& path) -> std::optional<std::string> {
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    };
    return options;
}

// Compiles text under the name app.rc, which is the file name the expected error messages show.
CompileResult compile(const std::string& script, std::map<std::string, std::string> files = {}) {
    return compileScriptText("app.rc", script, withFiles(std::move(files)));
}

// Gives the first match by numeric type and name. The pointer leads into r.resources and is valid
// only while that result lives; no match gives null.
const CompiledResource* find(const CompileResult& r, std::uint16_t type, ResourceId name) {
    for (const CompiledResource& c : r.resources)
        if (c.type.id == type && c.name == name) return &c;
    return nullptr;
}

// A missing resource is recorded as a failure but yields empty bytes, so the caller's comparison
// still runs instead of reading through null.
Bytes bytesOf(const CompileResult& r, std::uint16_t type, ResourceId name) {
    const CompiledResource* c = find(r, type, name);
    EXPECT_NE(c, nullptr) << "no resource " << name.id << name.name << " of type " << type;
    return c ? c->data : Bytes{};
}

// Stores the low 16 bits of each value, low byte first, the layout of the words in the expected
// resources.
void append(Bytes& out, std::initializer_list<unsigned> words16) {
    for (unsigned w : words16) {
        out.push_back(static_cast<std::uint8_t>(w));
        out.push_back(static_cast<std::uint8_t>(w >> 8));
    }
}
void append32(Bytes& out, std::uint32_t v) {
    append(out, {v & 0xFFFF, v >> 16});
}
// Adds the terminating zero, so an empty string still takes one byte.
void appendText(Bytes& out, std::string_view s) {
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
}

} // namespace

// Builds the expected bytes by hand in script order. A popup has a flags word and its text but no
// id; a plain item has flags, id and text. MF_END marks the last entry of each list, so nested
// lists need no counts.
TEST(RcMenu, PopupsItemsOptionsAndSeparatorsInTheClassicLayout) {
    CompileResult r =
        compile("#include \"ids.h\"\n"
                "IDM_MAIN MENU DISCARDABLE\n"
                "BEGIN\n"
                "  POPUP \"&File\"\n"
                "  BEGIN\n"
                "    MENUITEM \"&Open...\\tCtrl+O\", IDM_OPEN\n"
                "    MENUITEM SEPARATOR\n"
                "    MENUITEM \"E&xit\", IDM_OPEN + 1, GRAYED, CHECKED\n"
                "  END\n"
                "  POPUP \"&Help\", HELP\n"
                "  { MENUITEM \"&About\" , 300 MENUBREAK }\n"
                "END\n",
                {{"ids.h", "#pragma once\n#define IDM_MAIN 1\n#define IDM_OPEN 100 // open\n"}});
    ASSERT_TRUE(r.ok()) << r.error;
    Bytes expected;
    // The menu opens with two zero words before the first entry.
    append(expected, {0, 0});
    append(expected, {MF_POPUP});
    appendText(expected, "&File");
    append(expected, {0, 100});
    appendText(expected, "&Open...\tCtrl+O");
    // A separator is an item with zero flags, a zero id and an empty text.
    append(expected, {0, 0});
    appendText(expected, "");
    // IDM_OPEN + 1 is worked out to 101, and the two options join MF_END because this item closes
    // the File popup.
    append(expected, {MF_GRAYED | MF_CHECKED | MF_END, 101});
    appendText(expected, "E&xit");
    // Help is the last entry of the outer list, so the popup itself carries MF_END, and so does
    // its only item below.
    append(expected, {MF_POPUP | MF_HELP | MF_END});
    appendText(expected, "&Help");
    append(expected, {MF_MENUBREAK | MF_END, 300});
    appendText(expected, "&About");
    EXPECT_EQ(bytesOf(r, 4, {1, ""}), expected);
    // The included header is listed; the script, handed over as text, is not.
    EXPECT_EQ(r.dependencies, (std::vector<std::string>{"ids.h"}));
}

// Covers the dialog header and six controls, with each kind of class and text encoding. The header
// fields are expected in a fixed order, menu, class, caption and font, although the script gives
// them in another.
TEST(RcDialog, HeaderAndControlsWithDefaultStylesAndNot) {
    CompileResult r =
        compile("About DIALOG 10, 20, 160, 80\n"
                "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION\n"
                "CAPTION \"About \xE2\x84\xA2\"\n"
                "FONT 8, \"MS Sans Serif\"\n"
                "MENU 7\n"
                "CLASS \"VantDlg\"\n"
                "BEGIN\n"
                "  LTEXT \"Hi\", -1, 1, 2, 30, 8\n"
                "  DEFPUSHBUTTON \"OK\", IDOK, 5, 6, 40, 14, NOT WS_TABSTOP | WS_GROUP\n"
                "  EDITTEXT 200, 0, 0, 50, 12, ES_AUTOHSCROLL\n"
                "  ICON 5, 201, 3, 4\n"
                "  CONTROL \"x\", 202, \"zbar\", WS_BORDER | 7, 1, 1, 9, 9\n"
                "  CONTROL \"\", 203, Button, BS_AUTOCHECKBOX, 2, 2, 8, 8\n"
                "END\n");
    ASSERT_TRUE(r.ok()) << r.error;
    const std::uint32_t child = WS_CHILD | WS_VISIBLE;
    Bytes e;
    // The FONT statement adds DS_SETFONT to the styles the script names.
    append32(e, DS_MODALFRAME | WS_POPUP | WS_CAPTION | DS_SETFONT);
    // The number of controls, in a single byte.
    e.push_back(6);
    append(e, {10, 20, 160, 80});
    // A 0xFF byte says that a number follows in place of a string, here menu 7.
    e.push_back(0xFF);
    append(e, {7});
    appendText(e, "VantDlg");
    // The trademark sign takes three bytes in the UTF-8 script and one, 0x99, in Windows-1252.
    appendText(e, "About \x99");
    append(e, {8});
    appendText(e, "MS Sans Serif");
    // Appends the part the controls share: x, y, width, height and id as words, then the 32-bit
    // style. Class, text and a closing zero byte follow each call.
    auto item = [&](std::initializer_list<unsigned> rectId, std::uint32_t style) {
        append(e, rectId);
        append32(e, style);
    };
    // The id -1 is kept as the word 0xFFFF. The script gives no style, so this is the default for
    // LTEXT.
    item({1, 2, 30, 8, 0xFFFF}, child | SS_LEFT | WS_GROUP);
    // Predefined classes are one byte: 0x82 for static, 0x80 for button and 0x81 for edit
    // controls.
    e.push_back(0x82);
    appendText(e, "Hi");
    e.push_back(0);
    // NOT WS_TABSTOP takes the tab stop out of the default style, while WS_GROUP is added to what
    // remains.
    item({5, 6, 40, 14, 1}, child | BS_DEFPUSHBUTTON | WS_GROUP);
    e.push_back(0x80);
    appendText(e, "OK");
    e.push_back(0);
    item({0, 0, 50, 12, 200}, child | ES_LEFT | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL);
    e.push_back(0x81);
    appendText(e, "");
    e.push_back(0);
    // The ICON statement gives only a position, so width and height are expected as 0.
    item({3, 4, 0, 0, 201}, child | SS_ICON);
    e.push_back(0x82);
    // The text of this control is the number of icon 5, marked by 0xFF like the menu above.
    e.push_back(0xFF);
    append(e, {5});
    e.push_back(0);
    // CONTROL names its class and style itself, yet WS_CHILD and WS_VISIBLE are still added. A
    // class that is not predefined is stored by name.
    item({1, 1, 9, 9, 202}, child | WS_BORDER | 7);
    appendText(e, "zbar");
    appendText(e, "x");
    e.push_back(0);
    item({2, 2, 8, 8, 203}, child | BS_AUTOCHECKBOX);
    // The unquoted word Button selects the predefined class, so the byte 0x80 is expected and not
    // the name.
    e.push_back(0x80);
    appendText(e, "");
    e.push_back(0);
    // The script says About; names are looked up in upper case.
    EXPECT_EQ(bytesOf(r, 5, {0, "ABOUT"}), e);
}

// String n goes to block n / 16 + 1 at position n % 16, so 1 and 2 share block 1 and 17 and 18
// share block 2. The two STRINGTABLE statements must merge into the same block, and the comma
// after the number is optional.
TEST(RcStrings, BlocksOfSixteenWithLengthBytes) {
    CompileResult r =
        compile("STRINGTABLE\nBEGIN\n  1, \"one\"\n  17 \"seventeen\"\n  18, \"\"\nEND\n"
                "STRINGTABLE { 2 \"two\" }\n");
    ASSERT_TRUE(r.ok()) << r.error;
    // Position 0 is empty, then come "one" and "two", each after its length byte.
    Bytes first = {0, 3, 'o', 'n', 'e', 3, 't', 'w', 'o'};
    // Thirteen zero lengths fill up the 16 positions.
    first.resize(first.size() + 13, 0);
    EXPECT_EQ(bytesOf(r, 6, {1, ""}), first);
    // The last zero is string 18: an empty string looks the same as one that was not defined.
    Bytes second = {0, 9, 's', 'e', 'v', 'e', 'n', 't', 'e', 'e', 'n', 0};
    second.resize(second.size() + 13, 0);
    EXPECT_EQ(bytesOf(r, 6, {2, ""}), second);
}

// Each entry is a flags byte, a key word and a command word, and only the last has FACCEL_END. The
// entries cover the ways to name a key: control character, letter, virtual key and number.
TEST(RcAccelerators, FiveByteEntriesWithTheEndFlagOnTheLast) {
    CompileResult r = compile("Keys ACCELERATORS\nBEGIN\n"
                              "  \"^C\", 10\n"
                              "  \"a\", 11\n"
                              "  \"q\", 12, VIRTKEY, CONTROL, SHIFT\n"
                              "  VK_F1, 13, VIRTKEY, ALT, NOINVERT\n"
                              "  65, 14, ASCII\n"
                              "END\n");
    ASSERT_TRUE(r.ok()) << r.error;
    Bytes e;
    auto entry = [&](unsigned flags, unsigned key, unsigned cmd) {
        e.push_back(static_cast<std::uint8_t>(flags));
        append(e, {key, cmd});
    };
    // "^C" becomes the control character 3.
    entry(0, 3, 10);
    entry(0, 'a', 11);
    // With VIRTKEY a letter is turned to upper case; without it, as in the entry above, "a" keeps
    // its case.
    entry(FVIRTKEY | FCONTROL | FSHIFT, 'Q', 12);
    entry(FVIRTKEY | FALT | FNOINVERT, VK_F1, 13);
    entry(FACCEL_END, 65, 14);
    EXPECT_EQ(bytesOf(r, 9, {0, "KEYS"}), e);
}

// Two maps sit beside the script and app.txt is found only under inc, so both places of the search
// are used. Icons and cursors each yield an image and a group that refers to it by number.
TEST(RcImages, BitmapIconAndCursorFromPixelMapsBesideTheScript) {
    CompileResult r =
        compile("1 BITMAP \"tb.txt\"\nAPP ICON \"app.txt\"\nHAND CURSOR \"hand.txt\"\n",
                {{"tb.txt", "pixmap 1 1\nrows\nF\n"},
                 {"inc/app.txt", "pixmap 2 2\nrows\n0.\n.0\n"},
                 {"hand.txt", "pixmap 2 2\nhotspot 1 1\nrows\n0.\n.0\n"}});
    ASSERT_TRUE(r.ok()) << r.error;
    // Header, 16 colours of 4 bytes and one row padded to 4 bytes.
    EXPECT_EQ(bytesOf(r, 2, {1, ""}).size(), 40u + 64 + 4);
    const CompiledResource* icon = find(r, 3, {1, ""});
    // Icon and cursor images are numbered in one sequence, so the cursor, coming second, gets 2
    // and not 1.
    const CompiledResource* cursor = find(r, 1, {2, ""});
    ASSERT_TRUE(icon && cursor);
    // Three header words, then the entry: width 2, height 2, 16 colours, a zero byte, 1 plane, 4
    // bits per pixel. The image size and its number follow.
    Bytes group = {0, 0, 1, 0, 1, 0, 2, 2, 16, 0, 1, 0, 4, 0};
    append32(group, static_cast<std::uint32_t>(icon->data.size()));
    append(group, {1});
    EXPECT_EQ(bytesOf(r, 14, {0, "APP"}), group);
    Bytes cursorGroup = {0, 0, 2, 0, 1, 0};
    // A cursor entry holds words, and its height is 4 for a map 2 high because the mask rows are
    // counted too.
    append(cursorGroup, {2, 4, 1, 4});
    append32(cursorGroup, static_cast<std::uint32_t>(cursor->data.size()));
    append(cursorGroup, {2});
    EXPECT_EQ(bytesOf(r, 12, {0, "HAND"}), cursorGroup);
    // The cursor image starts with the hot spot, X in bytes 0 and 1, Y in bytes 2 and 3.
    EXPECT_EQ(cursor->data[0], 1);
    EXPECT_EQ(cursor->data[2], 1);
}

// A plain number takes two bytes and one with the L suffix four, so 0x10002L becomes 2, 0, 1, 0.
// Strings are stored without a terminating zero.
TEST(RcData, NumbersAsWordsOrLongsAndStringsAsBytes) {
    CompileResult r = compile("5 RCDATA BEGIN 1, 0x10002L, \"ab\" END\n");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(bytesOf(r, 10, {5, ""}), (Bytes{1, 0, 2, 0, 1, 0, 'a', 'b'}));
}

// Only the first branch may produce anything: the #elif is true but comes after a branch that was
// taken, the #error lies in a skipped part, and BASE is defined. LARGE comes from the options, as
// -D would supply it.
TEST(RcPreprocessor, ConditionsDefinesAndCommandLineDefines) {
    CompileOptions options = withFiles({});
    options.defines = {{"LARGE", "1"}};
    CompileResult r = compileScriptText("app.rc",
                                        "#define BASE 40\n"
                                        "#if defined(LARGE) && BASE > 30\n"
                                        "STRINGTABLE { BASE + 1, \"large\" }\n"
                                        "#elif 1\n"
                                        "STRINGTABLE { 1, \"wrong\" }\n"
                                        "#else\n"
                                        "#error not here\n"
                                        "#endif\n"
                                        "#ifndef BASE\nSTRINGTABLE { 2, \"wrong\" }\n#endif\n",
                                        options);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.resources.size(), 1u);
    // String 41 falls in block 41 / 16 + 1 = 3, which also shows that BASE + 1 was computed.
    EXPECT_EQ(r.resources[0].name.id, 41 / 16 + 1);
}

TEST(RcText, ByteOrderMarkAndCrLfLineEndsAreAccepted) {
    CompileResult r = compile(
        "\xEF\xBB\xBF#define ID 3\r\nSTRINGTABLE\r\nBEGIN\r\n  ID, \"caf\xC3\xA9\"\r\nEND\r\n");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.resources.size(), 1u);
    // The empty positions 0 to 2 take one byte each, so the length of string 3 is at index 3. It
    // is 4, as the accented letter became a single byte.
    EXPECT_EQ(r.resources[0].data[3], 4);
    EXPECT_EQ(r.resources[0].data[7], 0xE9);
}

// One failing script with the exact message expected for it, file name and line included.
struct BadScript {
    const char* script;
    const char* error;
};

// Each entry of the table below runs as a test of its own.
class RcErrors : public testing::TestWithParam<BadScript> {};

// Two files serve the whole table: bad.txt has a row that is too short, and app.rc includes
// itself. A failed compile must also hand back no resources at all.
TEST_P(RcErrors, NameFileLineAndFault) {
    CompileResult r = compile(GetParam().script, {{"bad.txt", "pixmap 2 1\nrows\n0\n"},
                                                  {"app.rc", "\n#include \"app.rc\"\n"}});
    EXPECT_EQ(r.error, GetParam().error);
    EXPECT_TRUE(r.resources.empty());
}

// The line in a message is that of the token at fault, which may be later than the statement: a
// missing END is reported at the end of the text, and a NOT without a value takes the BEGIN on the
// next line as its operand. Faults inside a pixel map carry the name and line of the map file.
INSTANTIATE_TEST_SUITE_P(
    Table, RcErrors,
    testing::Values(
        BadScript{"1 MENU\nBEGIN\n  MENUITEM \"Open\" 100\nEND\n",
                  "app.rc:3: expected ',', found number 100"},
        BadScript{"1 MENU BEGIN\n MENUITEM \"Open\", IDM_NOPE\nEND\n",
                  "app.rc:2: unknown identifier 'IDM_NOPE'"},
        BadScript{"STRINGTABLE BEGIN\n\n 1, \"\xE2\x82\xAC ok, \xE2\x98\x83 not\"\nEND\n",
                  "app.rc:3: character U+2603 is not in the Windows-1252 set"},
        BadScript{"1 BITMAP\n  \"missing.txt\"\n", "app.rc:2: cannot open file 'missing.txt'"},
        BadScript{"#include \"nope.h\"\n", "app.rc:1: cannot open include file 'nope.h'"},
        BadScript{"1 BITMAP \"bad.txt\"\n", "bad.txt:3: row has 1 pixels, the width is 2"},
        BadScript{"1 MENU BEGIN POPUP \"x\" BEGIN END END\n", "app.rc:1: POPUP \"x\" has no items"},
        BadScript{"STRINGTABLE { 1 \"a\"\n 1 \"b\" }\n", "app.rc:2: string 1 is defined twice"},
        BadScript{"1 DIALOG 0,0,1,1\nBEGIN\n  BUTTON \"x\", 1, 0,0,1,1\nEND\n",
                  "app.rc:3: expected a control statement, found 'BUTTON'"},
        BadScript{"1 ACCELERATORS { \"^C\", 1, VIRTKEY }\n",
                  "app.rc:1: a \"^\" key is a control character, not a VIRTKEY"},
        BadScript{"1 MENU BEGIN MENUITEM \"x\", 1\n", "app.rc:2: END is missing"},
        BadScript{"1 MENU BEGIN MENUITEM \"x\", 1 END\n1 MENU BEGIN MENUITEM \"y\", 2 END\n",
                  "app.rc:2: resource 1 of type 4 is defined twice"},
        BadScript{"#if 1\n", "app.rc:1: #if without #endif"},
        BadScript{"\n#include \"app.rc\"\n", "app.rc:2: files include each other too deeply"},
        BadScript{", MENU\n", "app.rc:1: expected a resource statement, found ','"},
        BadScript{"1 DIALOG 0,0,1,1 STYLE WS_CHILD | NOT\nBEGIN END\n",
                  "app.rc:2: unknown identifier 'BEGIN'"},
        BadScript{"STRINGTABLE { 1 \"unterminated }\n", "app.rc:1: string is not closed"}));

namespace {

// The top byte is widened to unsigned before the shift, since a value of 0x80 or more would not
// fit a signed int there.
std::uint32_t read32(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

} // namespace

TEST(RcIconSection, EachIconGroupBecomesAnIcoImageInScriptOrder) {
    CompileResult r =
        compile("B ICON \"b.txt\"\nP CURSOR \"a.txt\"\nA ICON \"a.txt\"\n",
                {{"a.txt", "pixmap 2 2\nrows\n0.\n.0\n"}, {"b.txt", "pixmap 3 1\nrows\n9.9\n"}});
    ASSERT_TRUE(r.ok()) << r.error;
    Bytes s = iconSection(r.resources);
    // Mark and count take 8 bytes and two pairs of 8 make 24; without this check the reads below
    // could run past the end.
    ASSERT_GE(s.size(), 24u);
    EXPECT_EQ(Bytes(s.begin(), s.begin() + 4), (Bytes{'W', '1', '6', 'I'}));
    ASSERT_EQ(read32(s, 4), 2u) << "the cursor is left out";
    // B has image 1 and A has image 3, because the cursor between them in the script used up
    // number 2.
    const std::pair<ResourceId, std::uint16_t> groups[] = {{{0, "B"}, 1}, {{0, "A"}, 3}};
    for (std::size_t i = 0; i < 2; ++i) {
        std::uint32_t at = read32(s, 8 + i * 8), length = read32(s, 12 + i * 8);
        ASSERT_LE(std::size_t{at} + length, s.size());
        Bytes ico(s.begin() + at, s.begin() + at + length);
        const CompiledResource* image = find(r, 3, {groups[i].second, ""});
        ASSERT_TRUE(image);
        Bytes group = bytesOf(r, 14, groups[i].first);
        // The .ICO header, the group's entry with the image's offset in place of its id.
        Bytes want = {0, 0, 1, 0, 1, 0};
        // Bytes 6 to 17 of the group are the entry without its image number: sizes, colours,
        // planes, bits and length.
        want.insert(want.end(), group.begin() + 6, group.begin() + 18);
        // The image starts at 6 + 12 + 4 = 22, right after this offset field.
        append32(want, 22);
        want.insert(want.end(), image->data.begin(), image->data.end());
        EXPECT_EQ(ico, want) << i;
    }
}

// Neither a cursor nor a bitmap may bring the section into being. The shared map has no '.', which
// a bitmap would reject.
TEST(RcIconSection, AModuleWithoutIconsHasNoSection) {
    CompileResult r = compile("P CURSOR \"a.txt\"\n1 BITMAP \"a.txt\"\n",
                              {{"a.txt", "pixmap 2 2\nrows\n00\n00\n"}});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(iconSection(r.resources).empty());
    EXPECT_EQ(generateSource(r.resources, "app.rc").find("w16_icons"), std::string::npos);
    // The other half of the check: a single icon is enough for the generated source to contain the
    // section.
    CompileResult withIcon = compile("A ICON \"a.txt\"\n", {{"a.txt", "pixmap 1 1\nrows\n0\n"}});
    EXPECT_NE(generateSource(withIcon.resources, "app.rc").find("section(\"w16_icons\")"),
              std::string::npos);
}
