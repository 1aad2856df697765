// Fonts and text: properties that any correct face mapping and rendering keeps (metrics
// agree with the drawn ink, extents add up, centring centres), not font pixels.
#include "gdi/display_dc.h"
#include "gdi/font.h"
#include "gdi/text_log.h"
#include "gdi_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace w16;
using namespace w16::test;

namespace {

// Exercises the font and text calls on small memory canvases and compares what they report with
// what they draw, or one call's answer with another's. A typical test makes a font, selects it
// into a canvas's device context, measures or draws, then selects the stock system font before it
// deletes its own, so that no font is deleted while selected. inkBox and stemWidth turn pixels
// into numbers that can be compared. The font fallback test stands apart from the shared fixture:
// it must change the fontconfig environment before it creates its own Instance, and put the
// environment back afterwards.
HFONT makeFont(int height, const char* face, int weight = FW_NORMAL) {
    return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
}

// The bounding box of pixels differing from the background.
Rect inkBox(const TestCanvas& c, int w, int h, COLORREF background) {
    // The box starts empty and grows by one-pixel rectangles with exclusive right and bottom
    // edges: a lone pixel at (3, 4) gives {3, 4, 4, 5}. A canvas without ink gives an empty box.
    Rect box;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (c.at(x, y) != background) box = box.united({x, y, x + 1, y + 1});
    return box;
}

class Text : public GdiTest {};

// A positive height asks for the whole cell, a negative one for the cell less its internal
// leading. So 13 must give tmHeight 13, while -11 must give tmHeight - tmInternalLeading = 11,
// whatever the leading is.
TEST_F(Text, HeightsFollowThePlatformSignConvention) {
    TestCanvas c(10, 10);
    struct Case {
        int height;
        const char* face;
    };
    for (const Case& k :
         {Case{-11, "MS Sans Serif"}, Case{13, "MS Sans Serif"}, Case{-16, "Times New Roman"},
          Case{20, "Courier New"}, Case{16, "System"}, Case{-12, "Arial"}}) {
        HFONT f = makeFont(k.height, k.face);
        HGDIOBJ old = SelectObject(c.dc, f);
        TEXTMETRIC tm;
        ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
        if (k.height > 0) {
            EXPECT_EQ(tm.tmHeight, k.height) << k.face << " cell height";
        } else {
            EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -k.height)
                << k.face << " character height";
        }
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent) << k.face;
        EXPECT_GE(tm.tmInternalLeading, 0);
        EXPECT_GT(tm.tmAveCharWidth, 0);
        EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
        SelectObject(c.dc, old);
        DeleteObject(f);
    }
}

TEST_F(Text, SmallDialogFontHasTheFamiliarCell) {
    TestCanvas c(10, 10);
    // 8 points are 8 * 96 / 72 = 10.67 pixels, rounded to 11. The cell of 13 expected below
    // therefore leaves 2 rows of internal leading.
    HFONT f = makeFont(-11, "MS Sans Serif"); // 8 points at 96 dpi
    SelectObject(c.dc, f);
    TEXTMETRIC tm;
    GetTextMetrics(c.dc, &tm);
    EXPECT_EQ(tm.tmHeight, 13);
    EXPECT_GE(tm.tmAveCharWidth, 5);
    EXPECT_LE(tm.tmAveCharWidth, 7);
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST_F(Text, FacesMapByNamePitchAndWeight) {
    TestCanvas c(10, 10);
    struct Case {
        const char* face;
        BYTE pitchAndFamily;
        int weight;
        bool fixed;
        bool bold;
    };
    // The fourth row wants bold although it asks for FW_NORMAL, because the System face is bold by
    // itself. The last two rows share one name, so only the pitch and family byte can make their
    // results differ; their weight of 0 states no preference and must not come out bold.
    const Case cases[] = {
        {"Courier New", 0, FW_NORMAL, true, false},
        {"Courier", 0, FW_NORMAL, true, false},
        {"Arial", 0, FW_BOLD, false, true},
        {"System", 0, FW_NORMAL, false, true},
        {"Lucinda Sans B", FIXED_PITCH, 0, true, false},
        {"Lucinda Sans B", VARIABLE_PITCH | FF_ROMAN, 0, false, false},
    };
    for (const Case& k : cases) {
        HFONT f = CreateFont(-13, 0, 0, 0, k.weight, 0, 0, 0, 0, 0, 0, 0, k.pitchAndFamily, k.face);
        SelectObject(c.dc, f);
        TEXTMETRIC tm;
        GetTextMetrics(c.dc, &tm);
        // TMPF_FIXED_PITCH works against its name: the bit is set for a variable pitch font and
        // clear for a fixed one, hence the comparison with 0.
        EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, k.fixed) << k.face;
        EXPECT_EQ(tm.tmWeight >= FW_BOLD, k.bold) << k.face;
        // The pitch flag alone could be wrong, so a fixed font must also measure four narrow
        // letters exactly as wide as four broad ones.
        if (k.fixed) {
            SIZE i, m;
            GetTextExtentPoint(c.dc, "iiii", 4, &i);
            GetTextExtentPoint(c.dc, "MMMM", 4, &m);
            EXPECT_EQ(i.cx, m.cx) << k.face;
        }
        SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(f);
    }
}

// The width of a joined string must equal the sum of its parts, which holds only while no pair of
// characters is kerned and nothing is added at the ends of a string.
TEST_F(Text, ExtentsAreAdditiveAndMatchTheAdvanceWidths) {
    TestCanvas c(10, 10);
    HFONT f = makeFont(-11, "MS Sans Serif");
    SelectObject(c.dc, f);
    const char* a = "Postage due";
    const char* b = ": $1.23";
    std::string ab = std::string(a) + b;
    DWORD ea = GetTextExtent(c.dc, a, static_cast<int>(std::strlen(a)));
    DWORD eb = GetTextExtent(c.dc, b, static_cast<int>(std::strlen(b)));
    DWORD eab = GetTextExtent(c.dc, ab.c_str(), static_cast<int>(ab.size()));
    EXPECT_EQ(LOWORD(eab), LOWORD(ea) + LOWORD(eb));
    TEXTMETRIC tm;
    GetTextMetrics(c.dc, &tm);
    EXPECT_EQ(HIWORD(eab), tm.tmHeight);
    // GetCharWidth includes both ends of its range, so 32 to 255 fills 224 entries. Entry 0
    // belongs to character 32, which is why each lookup below subtracts 32.
    int widths[256 - 32];
    ASSERT_TRUE(GetCharWidth(c.dc, 32, 255, widths));
    int sum = 0;
    // The cast matters for characters above 127: a signed char would turn negative and index
    // before the array.
    for (char ch : ab)
        sum += widths[static_cast<unsigned char>(ch) - 32];
    EXPECT_EQ(sum, LOWORD(eab));
    EXPECT_GT(widths['W' - 32], widths['i' - 32]);
    // The widths were read before this call and hold no extra space, so the expected value below
    // adds it by hand. For the four letters "Post" that is 4 * 2 = 8 pixels, with the last letter
    // counted too.
    SetTextCharacterExtra(c.dc, 2);
    const int post = widths['P' - 32] + widths['o' - 32] + widths['s' - 32] + widths['t' - 32];
    EXPECT_EQ(LOWORD(GetTextExtent(c.dc, a, 4)), post + 4 * 2)
        << "extra space after each character";
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST_F(Text, DrawnInkStaysInsideTheCellTheMetricsDescribe) {
    for (const char* face : {"MS Sans Serif", "Times New Roman", "Courier New", "System"}) {
        TestCanvas c(200, 40);
        HFONT f = makeFont(-16, face);
        SelectObject(c.dc, f);
        // The string mixes a capital, letters with descenders and a tall bar, so its ink reaches
        // towards both the top and the bottom of the cell.
        const char* text = "Quorvane gyp|";
        SIZE size;
        GetTextExtentPoint(c.dc, text, static_cast<int>(std::strlen(text)), &size);
        // An opaque background would be pixels of its own; with TRANSPARENT only the glyphs can
        // differ from the white canvas.
        SetBkMode(c.dc, TRANSPARENT);
        ASSERT_TRUE(TextOut(c.dc, 10, 5, text, static_cast<int>(std::strlen(text))));
        Rect ink = inkBox(c, 200, 40, kWhite);
        ASSERT_FALSE(ink.isEmpty()) << face;
        EXPECT_GE(ink.top, 5) << face;
        EXPECT_LE(ink.bottom, 5 + size.cy) << face;
        // The text starts at x = 10, and one pixel of overhang is allowed on either side, since a
        // glyph may lean slightly out of its advance width. The vertical limits above allow none.
        EXPECT_GE(ink.left, 9) << face;
        EXPECT_LE(ink.right, 10 + size.cx + 1) << face;
        // Descenders reach below the baseline, capitals rise well above it.
        TEXTMETRIC tm;
        GetTextMetrics(c.dc, &tm);
        // The first row below the baseline is 5 + tmAscent, and ink.bottom is exclusive, so a
        // greater value means that this row or a lower one has ink. With an ascent of 15 the next
        // check wants the top above row 5 + 15 - 7 = 13.
        EXPECT_GT(ink.bottom, 5 + tm.tmAscent) << face;
        EXPECT_LT(ink.top, 5 + tm.tmAscent - tm.tmAscent / 2) << face;
        SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(f);
    }
}

// The width of the first (or last) run of ink in a row of the canvas.
int stemWidth(const TestCanvas& c, int y, int width, bool last) {
    // For runs 2 and 3 pixels wide the first is returned as 2 when last is false, otherwise the 3
    // that overwrote it. A row without ink gives 0.
    int run = 0, found = 0;
    // The loop goes one step past the row, without reading a pixel there, so that a run touching
    // the right edge is closed as well.
    for (int x = 0; x <= width; ++x) {
        if (x < width && c.at(x, y) != kWhite) {
            ++run;
            continue;
        }
        if (run && !last) return run;
        if (run) found = run;
        run = 0;
    }
    return found;
}

TEST_F(Text, UprightStemsOfAFaceShareOneWidth) {
    // The editor's font and the dialog fonts at the sizes the programs use: the stems of
    // these letters, crossed halfway up the lower case, are all equally wide.
    LOGFONT editor{};
    // The height is read from the stock fixed font instead of being written down, so the first
    // case follows that font if its size changes.
    GetObject(GetStockObject(SYSTEM_FIXED_FONT), sizeof editor, &editor);
    struct Case {
        int height;
        const char* face;
        int weight;
    };
    const Case cases[] = {{editor.lfHeight, "Fixedsys", FW_NORMAL},
                          {-11, "MS Sans Serif", FW_NORMAL},
                          {13, "MS Sans Serif", FW_NORMAL},
                          {-13, "Courier New", FW_NORMAL},
                          {16, "System", FW_BOLD}};
    for (const Case& k : cases) {
        HFONT f = makeFont(k.height, k.face, k.weight);
        // Each call selects the font and then puts the system font back, so f is not selected in
        // any canvas when it is deleted at the end of the loop.
        auto drawn = [&](const char* letter, TestCanvas& c) {
            SelectObject(c.dc, f);
            SetBkMode(c.dc, TRANSPARENT);
            TextOut(c.dc, 5, 0, letter, 1);
            SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
        };
        // Halfway up the lower case ("n" from its top to the baseline): below the crossbar of
        // "t", through the bowls of "b" and "d" (whose stem is the run on the right).
        TestCanvas n(40, 40);
        drawn("n", n);
        const Rect lower = inkBox(n, 40, 40, kWhite);
        // lower.bottom is exclusive, so the last ink row is bottom - 1: ink in rows 6 to 12 gives
        // (6 + 13 - 1) / 2 = 9. The same row is used for every letter, as all are drawn at the
        // same y.
        const int y = (lower.top + lower.bottom - 1) / 2;
        std::string widths;
        for (const char* letter : {"I", "l", "t", "b", "h", "n", "d"}) {
            TestCanvas c(40, 40);
            drawn(letter, c);
            // Each letter adds its stem width as one digit, so equal stems read like "2222222" and
            // a failure shows which letter differs. A string of zeros would also be uniform, which
            // the EXPECT_NE below rules out.
            widths += std::to_string(stemWidth(c, y, 40, letter[0] == 'd'));
        }
        EXPECT_EQ(widths, std::string(widths.size(), widths[0]))
            << k.face << " " << k.height << ": stem widths of I l t b h n d";
        EXPECT_NE(widths[0], '0') << k.face;
        DeleteObject(f);
    }
}

TEST_F(Text, OpaqueModeFillsTheCellAndTransparentDoesNot) {
    // The canvas is red, so the grey cell fill, the text and untouched pixels can be told apart.
    // The background mode is not set before the first TextOut, so this also checks that a new
    // context starts out opaque.
    TestCanvas c(100, 30, false, kRed);
    SIZE size;
    GetTextExtentPoint(c.dc, "Ab", 2, &size);
    SetBkColor(c.dc, kGrey);
    TextOut(c.dc, 3, 2, "Ab", 2);
    EXPECT_EQ(c.at(3, 2), kGrey);
    // The cell is half open: its last pixel at size - 1 is filled and the next one, at size, keeps
    // the canvas colour.
    EXPECT_EQ(c.at(3 + size.cx - 1, 2 + size.cy - 1), kGrey);
    EXPECT_EQ(c.at(3 + size.cx, 2), kRed);
    EXPECT_EQ(c.at(3, 2 + size.cy), kRed);
    SetBkMode(c.dc, TRANSPARENT);
    TextOut(c.dc, 50, 2, "Ab", 2);
    EXPECT_EQ(c.at(50, 2), kRed);
}

TEST_F(Text, EmptyOpaqueTextOnlyFillsAndClippedTextStaysInside) {
    TestCanvas c(60, 30, false, kRed);
    RECT r{5, 5, 20, 12};
    SetBkColor(c.dc, kGrey);
    // With no characters only the rectangle may be painted. The text position (0, 0) lies outside
    // it, so a cell drawn there by mistake would widen the ink box.
    ASSERT_TRUE(ExtTextOut(c.dc, 0, 0, ETO_OPAQUE, &r, "", 0, nullptr));
    EXPECT_EQ(inkBox(c, 60, 30, kRed), Rect(5, 5, 20, 12));
    EXPECT_EQ(c.at(5, 5), kGrey);
    TestCanvas d(60, 30);
    RECT clip{10, 0, 20, 30};
    // Ten broad letters starting at x = 0 run through the clip strip from 10 to 20 on both sides,
    // so both edges are put to the test.
    ExtTextOut(d.dc, 0, 0, ETO_CLIPPED, &clip, "WWWWWWWWWW", 10, nullptr);
    Rect ink = inkBox(d, 60, 30, kWhite);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 20);
}

TEST_F(Text, AlignmentMovesTheReferencePoint) {
    TestCanvas c(10, 10);
    SIZE size;
    GetTextExtentPoint(c.dc, "Tip", 3, &size);
    TEXTMETRIC tm;
    GetTextMetrics(c.dc, &tm);
    struct Case {
        UINT align;
        int dx, dy;
    };
    // dx and dy move a left and top aligned text to where the aligned one must land. For a width
    // of 15 the centred case gives -15 / 2 = -7, which rounds the same way as 60 - 15 / 2 = 53 in
    // the drawing code.
    for (const Case& k : {Case{TA_LEFT | TA_TOP, 0, 0}, Case{TA_RIGHT | TA_TOP, -size.cx, 0},
                          Case{TA_CENTER | TA_BOTTOM, -size.cx / 2, -tm.tmHeight},
                          Case{TA_LEFT | TA_BASELINE, 0, -tm.tmAscent}}) {
        TestCanvas a(120, 60, false, kRed), b(120, 60, false, kRed);
        SetTextAlign(a.dc, k.align);
        TextOut(a.dc, 60, 30, "Tip", 3);
        TextOut(b.dc, 60 + k.dx, 30 + k.dy, "Tip", 3);
        EXPECT_EQ(inkBox(a, 120, 60, kRed), inkBox(b, 120, 60, kRed)) << k.align;
    }
    // With TA_UPDATECP the coordinates passed to TextOut are ignored: drawing starts at the
    // current position (1, 1), which then moves right by the text's width.
    SetTextAlign(c.dc, TA_UPDATECP);
    MoveTo(c.dc, 1, 1);
    TextOut(c.dc, 0, 0, "Tip", 3);
    EXPECT_EQ(LOWORD(GetCurrentPosition(c.dc)), 1 + size.cx);
}

TEST_F(Text, DrawTextCentresASingleLine) {
    TestCanvas c(120, 40, false, kWhite);
    RECT r{10, 5, 110, 35};
    SetBkMode(c.dc, TRANSPARENT);
    DrawText(c.dc, "Priority Mail", -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    Rect ink = inkBox(c, 120, 40, kWhite);
    SIZE size;
    GetTextExtentPoint(c.dc, "Priority Mail", 13, &size);
    const int left = 10 + (100 - size.cx) / 2, top = 5 + (30 - size.cy) / 2;
    EXPECT_GE(ink.left, left - 1);
    EXPECT_LE(ink.right, left + size.cx + 1);
    EXPECT_GE(ink.top, top);
    EXPECT_LE(ink.bottom, top + size.cy);
    // The white margins left and right of the ink may differ by up to 3 pixels, because centring
    // works on advance widths while the ink can sit off centre within them.
    EXPECT_LE(std::abs((ink.left - r.left) - (r.right - ink.right)), 3) << "centred";
}

TEST_F(Text, DrawTextCalcRectWordBreakTabsAndPrefixes) {
    TestCanvas c(200, 100);
    TEXTMETRIC tm;
    GetTextMetrics(c.dc, &tm);
    RECT r{0, 0, 60, 0};
    // DT_CALCRECT draws nothing and reports the size through the rectangle, so the returned height
    // and r.bottom must agree when r.top is 0.
    int h = DrawText(c.dc, "one two three four five", -1, &r, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(h % tm.tmHeight, 0);
    EXPECT_GE(h / tm.tmHeight, 2) << "wrapped";
    EXPECT_LE(r.right, 60);
    EXPECT_EQ(r.bottom, h);
    // The rectangle is far too narrow on purpose: a single line is not wrapped, and its right edge
    // must grow to the full extent.
    RECT single{0, 0, 10, 0};
    EXPECT_EQ(DrawText(c.dc, "one two three", -1, &single, DT_SINGLELINE | DT_CALCRECT),
              tm.tmHeight);
    EXPECT_EQ(single.right, static_cast<int>(LOWORD(GetTextExtent(c.dc, "one two three", 13))));
    RECT two{0, 0, 500, 0};
    EXPECT_EQ(DrawText(c.dc, "a\r\nb", -1, &two, DT_CALCRECT), 2 * tm.tmHeight);
    RECT pre{0, 0, 500, 0}, plain{0, 0, 500, 0};
    DrawText(c.dc, "&File", -1, &pre, DT_CALCRECT | DT_SINGLELINE);
    DrawText(c.dc, "File", -1, &plain, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(pre.right, plain.right) << "the prefix character takes no room";
    RECT noPrefix{0, 0, 500, 0};
    DrawText(c.dc, "&File", -1, &noPrefix, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_GT(noPrefix.right, plain.right);
    RECT tab{0, 0, 500, 0};
    DrawText(c.dc, "a\tb", -1, &tab, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
    EXPECT_GE(tab.right, 8 * tm.tmAveCharWidth);
    // The mnemonic is underlined: the prefixed text has ink below the plain one's.
    TestCanvas u(100, 30), v(100, 30);
    RECT box{0, 0, 100, 30};
    DrawText(u.dc, "&File", -1, &box, DT_SINGLELINE);
    DrawText(v.dc, "File", -1, &box, DT_SINGLELINE);
    // "File" has no descender, so the plain ink ends at the baseline and a lower edge can only
    // come from the underline.
    EXPECT_GT(inkBox(u, 100, 30, kWhite).bottom, inkBox(v, 100, 30, kWhite).bottom);
}

TEST_F(Text, StockFontsAreUsableAndPermanent) {
    TestCanvas c(10, 10);
    for (int stock :
         {SYSTEM_FONT, SYSTEM_FIXED_FONT, ANSI_VAR_FONT, ANSI_FIXED_FONT, DEVICE_DEFAULT_FONT}) {
        HGDIOBJ f = GetStockObject(stock);
        ASSERT_NE(f, 0);
        SelectObject(c.dc, f);
        TEXTMETRIC tm;
        EXPECT_TRUE(GetTextMetrics(c.dc, &tm));
        EXPECT_GT(tm.tmHeight, 8) << stock;
        // Deleting a stock font reports success but must leave it in place, even while it is
        // selected here; the next line expects the same handle again.
        EXPECT_TRUE(DeleteObject(f));
        EXPECT_EQ(GetStockObject(stock), f);
    }
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm;
    GetTextMetrics(c.dc, &tm);
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
}

TEST_F(Text, ScreenTextIsLoggedWithScreenPositionAndColours) {
    // Drains what earlier drawing may have logged, so the count below covers only this test.
    takeTextLog();
    // The context's origin is at (100, 50) on the screen, so text at (10, 5) must be logged at
    // (110, 55).
    HDC window = createDisplayDC({100, 50}, std::nullopt);
    SetTextColor(window, kRed);
    SetBkMode(window, TRANSPARENT);
    TextOut(window, 10, 5, "Ready", 5);
    TestCanvas memory(40, 20);
    TextOut(memory.dc, 0, 0, "hidden", 6); // not on the screen: not logged
    std::vector<TextRecord> log = takeTextLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, "Ready");
    EXPECT_EQ(log[0].screen.x, 110);
    EXPECT_EQ(log[0].screen.y, 55);
    EXPECT_EQ(log[0].foreground, kRed);
    EXPECT_FALSE(log[0].opaque);
    EXPECT_TRUE(takeTextLog().empty());
    DeleteDC(window);
}

TEST(AnsiText, WindowsCharactersMapToUnicode) {
    // 0x80 and 0x93 are where the Windows code page departs from Latin-1, which has control codes
    // there. 'A' and 0xE9 have the same value in both.
    EXPECT_EQ(unicodeFromAnsi(0x80), U'\u20AC');
    EXPECT_EQ(unicodeFromAnsi(0x93), U'\u201C');
    EXPECT_EQ(unicodeFromAnsi('A'), U'A');
    EXPECT_EQ(unicodeFromAnsi(0xE9), U'\u00E9');
}

} // namespace

namespace {

// With no fonts at all, text still draws (a built-in fallback) and the platform says once
// which package brings the real faces.
TEST(NoFonts, FallbackDrawsAndTheMissingPackageIsNamedOnce) {
    const std::string config = ::testing::TempDir() + "/w16-empty-fonts.conf";
    {
        FILE* f = std::fopen(config.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", f);
        std::fclose(f);
    }
    const char* previous = std::getenv("FONTCONFIG_FILE");
    // The value is copied because setenv may invalidate the pointer getenv returned. Later on
    // previous serves only to tell an unset variable from an empty one.
    std::string saved = previous ? previous : "";
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
    {
        // The Instance is created after the variable is set and destroyed at the end of this
        // block, before the variable is restored.
        Instance instance;
        TestCanvas c(200, 40);
        ::testing::internal::CaptureStderr();
        // Two different faces give the warning two chances to appear, which is what makes the
        // "said once" check meaningful.
        HFONT a = makeFont(-13, "Arial"), b = makeFont(-13, "Courier New");
        SelectObject(c.dc, a);
        EXPECT_TRUE(TextOut(c.dc, 2, 2, "Hello", 5));
        SIZE size;
        GetTextExtentPoint(c.dc, "Hello", 5, &size);
        SelectObject(c.dc, b);
        EXPECT_TRUE(TextOut(c.dc, 2, 20, "World", 5));
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("fonts-liberation2"), std::string::npos) << err;
        // The first and last occurrence coincide only if there is just one. They would also
        // coincide with none, so the check above must come with it.
        EXPECT_EQ(err.find("fonts-liberation2"), err.rfind("fonts-liberation2")) << "said once";
        EXPECT_GT(size.cx, 0);
        Rect ink = inkBox(c, 200, 40, kWhite);
        EXPECT_FALSE(ink.isEmpty());
        SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(a);
        DeleteObject(b);
    }
    if (previous)
        setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    else
        unsetenv("FONTCONFIG_FILE");
    std::remove(config.c_str());
}

} // namespace
