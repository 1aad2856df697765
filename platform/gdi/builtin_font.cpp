/*
 * Turns a character code into a Glyph made of horizontal runs, using a constant string that holds
 * five octal digits per character. rowBits finds the three dots of one row, folding small letters
 * to capitals and replacing characters it has no picture for. builtinGlyph works out the scale
 * from the cell height, asks rowBits for each of the five rows and enlarges every set dot to a
 * square block. Nothing is cached or shared between calls.
 */
#include "gdi/builtin_font.h"

#include <algorithm>

namespace w16 {
namespace {

// Five rows per character from 0x20 to 0x7E, one octal digit per row (bit 2 = left column).
constexpr const char* kRows = "00000"
                              "22202"
                              "55000"
                              "57575"
                              "36236"
                              "51245"
                              "25253"
                              "22000"
                              "12221"
                              "42224" // space..)
                              "05250"
                              "02720"
                              "00024"
                              "00700"
                              "00002"
                              "11244"
                              "75557"
                              "26227"
                              "71747"
                              "71717" // *..3
                              "55711"
                              "74717"
                              "74757"
                              "71111"
                              "75757"
                              "75717"
                              "02020"
                              "02024"
                              "12421"
                              "07070" // 4..=
                              "42124"
                              "71202"
                              "75747"
                              "25755"
                              "65656"
                              "34443"
                              "65556"
                              "74647"
                              "74644"
                              "34553" // >..G
                              "55755"
                              "72227"
                              "11152"
                              "55655"
                              "44447"
                              "57755"
                              "65555"
                              "25552"
                              "65644"
                              "25563" // H..Q
                              "65655"
                              "34216"
                              "72222"
                              "55557"
                              "55552"
                              "55775"
                              "55255"
                              "55222"
                              "71247"
                              "32223" // R..[
                              "44211"
                              "62226"
                              "25000"
                              "00007"
                              "42000"; // \.._`

unsigned rowBits(unsigned char c, int row) {
    // Has to come before the range check below: the table ends at the backquote, so unfolded small
    // letters would turn into question marks.
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    // The signs after z lie past the end of the table and have their own rows here. For row 0 the
    // digit 3 is binary 011, the middle and right dots.
    if (c == '{') return "32623"[row] - '0';
    if (c == '|') return 2;
    if (c == '}') return "62326"[row] - '0';
    if (c == '~') return "06300"[row] - '0';
    // Everything else outside the table, including codes from 0x7F up, is shown as a question
    // mark; this also keeps the index below in range.
    if (c < 0x20 || c > '`') c = '?';
    // For 'A', 0x41 - 0x20 is 33, so its digits start at 165; the first is 2, which sets the
    // middle dot.
    return static_cast<unsigned>(kRows[(c - 0x20) * 5 + row] - '0');
}

} // namespace

Glyph builtinGlyph(unsigned char c, int height, int ascent) {
    // A height of 20 gives 2 pixels per dot: a glyph 6 wide and 10 high with an advance of 8.
    // Heights under 8 would give 0, hence the minimum of 1.
    const int k = std::max(1, height / 8); // pixels per font dot
    Glyph g;
    g.advance = 4 * k;
    g.left = 0;
    g.width = 3 * k;
    g.height = 5 * k;
    // Puts the lowest row of dots on the baseline: ascent 12 with k = 2 gives top 2. A short
    // ascent is held at 0 so that the glyph does not start above the cell.
    g.top = std::max(0, ascent - 5 * k);
    // Space and control characters advance but have no runs. Without this test, control characters
    // would be drawn as question marks.
    if (c == ' ' || c < 0x20) return g;
    for (int row = 0; row < 5; ++row) {
        const unsigned bits = rowBits(c, row);
        for (int col = 0; col < 3; ++col) {
            if (!((bits >> (2 - col)) & 1)) continue;
            // A dot becomes k runs, one per pixel row, with an exclusive right end: column 1 at k
            // = 2 covers pixels 2 and 3. Since the rows of one dot are emitted before the next
            // column, runs are not sorted by row when k is above 1.
            for (int dy = 0; dy < k; ++dy)
                g.runs.push_back({static_cast<std::int16_t>(row * k + dy),
                                  static_cast<std::int16_t>(col * k),
                                  static_cast<std::int16_t>((col + 1) * k)});
        }
    }
    return g;
}

} // namespace w16
