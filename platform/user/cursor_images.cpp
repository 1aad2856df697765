// The standard cursors as pixel maps: 'X' black, '.' white, ' ' transparent, 'o' inverted.
// The first line holding '+' marks nothing special; the hot spot is given per cursor.
#include "user/cursor.h"

#include <cstring>

namespace w16 {

namespace {

// One cursor drawn as text, a character per pixel. Rows may be shorter than 32 characters and the
// list shorter than 32 rows; whatever is left out is transparent, so trailing blanks are not
// written.
struct Map {
    WORD id;
    // Column and row of the hot spot, counted from 0 at the top left of the map.
    int hotX, hotY;
    // A null pointer ends the list early. Entries not given are null as well, so a map may have up
    // to 32 rows but no more.
    const char* rows[32];
};

// clang-format off
const Map kMaps[] = {
    {32512, 0, 0, { // arrow
        "X", "XX", "X.X", "X..X", "X...X", "X....X", "X.....X", "X......X", "X.......X",
        "X........X", "X.....XXXXX", "X..X..X", "X.X X..X", "XX  X..X", "X    X..X",
        "     X..X", "      X..X", "      X..X", "       XX", nullptr}},
    {32513, 4, 8, { // I-beam
        "XXX XXX", "   X", "   X", "   X", "   X", "   X", "   X", "   X", "   X", "   X",
        "   X", "   X", "   X", "   X", "   X", "   X", "XXX XXX", nullptr}},
    {32514, 7, 10, { // hourglass
        "XXXXXXXXXXXXXXX", "X.............X", "XXXXXXXXXXXXXXX", " X...........X", " X...........X",
        " X..X.X.X.X..X", "  X..X.X.X..X", "   X..X.X..X", "    X..X..X", "     X...X",
        "      X.X", "     X...X", "    X..X..X", "   X...X...X", "  X....X....X",
        " X.....X.....X", " X....X.X....X", " X...X.X.X...X", "XXXXXXXXXXXXXXX",
        "X.............X", "XXXXXXXXXXXXXXX", nullptr}},
    {32515, 7, 7, { // cross
        "       X", "       X", "       X", "       X", "       X", "       X", "       X",
        "XXXXXXXXXXXXXXX", "       X", "       X", "       X", "       X", "       X",
        "       X", "       X", nullptr}},
    {32516, 4, 0, { // up arrow
        "    X", "   X.X", "  X...X", " X.....X", "XXX...XXX", "  X...X", "  X...X", "  X...X",
        "  X...X", "  X...X", "  XXXXX", nullptr}},
    {32640, 10, 10, { // four-way size
        "          X", "         X.X", "        X...X", "       X.....X", "      XXXX.XXXX",
        "   X     X.X     X", "  XX     X.X     XX", " X.X     X.X     X.X", "X..XXXXXXX.XXXXXXX..X",
        "X...................X", "X..XXXXXXX.XXXXXXX..X", " X.X     X.X     X.X", "  XX     X.X     XX",
        "   X     X.X     X", "      XXXX.XXXX", "       X.....X", "        X...X", "         X.X",
        "          X", nullptr}},
    {32641, 15, 15, { // icon
        "XXXXXXXXXXXXXXXX", "X..............X", "X.XXXXXXXXXXXX.X", "X.X          X.X",
        "X.X          X.X", "X.X          X.X", "X.X          X.X", "X.X          X.X",
        "X.X          X.X", "X.XXXXXXXXXXXX.X", "X..............X", "XXXXXXXXXXXXXXXX", nullptr}},
    {32642, 8, 8, { // north-west / south-east
        "XXXXXXX", "X.....X", "X....X", "X.....X", "X..X...X", "X.X X...X", "XX   X...X",
        "      X...X  X", "       X...X.X", "        X.....X", "         X....X", "        X.....X",
        "        XXXXXXX", nullptr}},
    {32643, 8, 8, { // north-east / south-west
        "        XXXXXXX", "        X.....X", "         X....X", "        X.....X", "       X...X..X",
        "      X...X X.X", "     X...X   XX", "X  X...X", "X.X...X", "X.....X", "X....X",
        "X.....X", "XXXXXXX", nullptr}},
    {32644, 11, 4, { // west-east
        "   X             X", "  XX             XX", " X.X             X.X", "X..XXXXXXXXXXXXXXX..X",
        "X...................X", "X..XXXXXXXXXXXXXXX..X", " X.X             X.X", "  XX             XX",
        "   X             X", nullptr}},
    {32645, 4, 11, { // north-south
        "    X", "   X.X", "  X...X", " X.....X", "XXXX.XXXX", "   X.X", "   X.X", "   X.X",
        "   X.X", "   X.X", "   X.X", "   X.X", "   X.X", "   X.X", "   X.X", "   X.X",
        "XXXX.XXXX", " X.....X", "  X...X", "   X.X", "    X", nullptr}},
};
// clang-format on

} // namespace

// Finds the map with this id and turns it into masks, four bytes per row and 32 rows. For an
// unknown id it returns false and leaves out untouched, so callers must check the result before
// using the image.
bool standardCursorImage(WORD id, CURSORIMAGE& out) {
    for (const Map& m : kMaps) {
        if (m.id != id) continue;
        out = CURSORIMAGE{};
        out.xHotSpot = m.hotX;
        out.yHotSpot = m.hotY;
        out.cx = out.cy = 32;
        // Starts with every pixel transparent: AND bits 1, and XOR bits 0 from the reset above.
        // The loops then only touch pixels that a map character changes.
        std::memset(out.andMask, 0xFF, sizeof out.andMask);
        // The bound of 32 is tested before the row pointer, so a map that fills all 32 rows needs
        // no null at its end.
        for (int y = 0; y < 32 && m.rows[y]; ++y) {
            const char* row = m.rows[y];
            // The terminating zero of the string ends a short row and the rest keeps its
            // transparent bits.
            for (int x = 0; x < 32 && row[x]; ++x) {
                // Eight pixels to a byte, the leftmost in the highest bit: x == 10 in row 3 is
                // byte 13, bit 0x20. The row "X.X" at y == 2 turns AND byte 8 from 0xFF into 0x1F
                // and sets XOR byte 8 to 0x40.
                int byte = y * 4 + x / 8;
                BYTE bit = static_cast<BYTE>(0x80 >> (x % 8));
                switch (row[x]) {
                // AND 0 clears the screen pixel and XOR 0 adds nothing, which gives black.
                case 'X':
                    out.andMask[byte] &= static_cast<BYTE>(~bit);
                    break;
                // AND 0 clears the screen pixel and XOR 1 then sets it, which gives white.
                case '.':
                    out.andMask[byte] &= static_cast<BYTE>(~bit);
                    out.xorMask[byte] |= bit;
                    break;
                // The AND bit stays 1, so the screen pixel is kept and the XOR bit inverts it.
                case 'o':
                    out.xorMask[byte] |= bit;
                    break;
                // A space, like any other character, leaves the pixel transparent.
                default:
                    break;
                }
            }
        }
        return true;
    }
    return false;
}

} // namespace w16
