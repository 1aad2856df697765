// Ternary raster operations: every one of the 256 truth tables, on colour and monochrome
// pixels, through the real BitBlt path; and the colour conversions of copies between
// monochrome and colour bitmaps.
#include "gdi/raster.h"
#include "gdi_fixture.h"

using namespace w16;
using namespace w16::test;

namespace {

// The expected result for one bit: bit (P << 2 | S << 1 | D) of the index.
int expectedBit(int index, int p, int s, int d) {
    return (index >> ((p << 2) | (s << 1) | d)) & 1;
}

// A raster operation code with a given index byte; the low word does not matter here.
DWORD ropWithIndex(int index) {
    return static_cast<DWORD>(index) << 16;
}

class RopTruthTable : public GdiTest {};

TEST_F(RopTruthTable, AllOperationsOnMonochromePixels) {
    // Eight single-pixel cases (P, S, D) laid side by side: pixel i has bits of i.
    TestCanvas source(8, 1, true), dest(8, 1, true);
    HBITMAP patBits[2];
    HBRUSH brushes[2];
    for (int p = 0; p < 2; ++p) {
        // A monochrome pattern draws 0 in the text colour and 1 in the background colour
        // (black and white by default), so an all-0 or all-1 pattern is a solid black or white.
        WORD rows[8];
        for (WORD& r : rows)
            r = p ? 0xFFFF : 0x0000;
        patBits[p] = CreateBitmap(8, 8, 1, 1, rows);
        brushes[p] = CreatePatternBrush(patBits[p]);
    }
    for (int index = 0; index < 256; ++index) {
        for (int p = 0; p < 2; ++p) {
            for (int i = 0; i < 8; ++i) {
                SetPixel(source.dc, i, 0, (i >> 1) & 1 ? kWhite : kBlack);
                SetPixel(dest.dc, i, 0, i & 1 ? kWhite : kBlack);
            }
            HGDIOBJ old = SelectObject(dest.dc, brushes[p]);
            ASSERT_TRUE(BitBlt(dest.dc, 0, 0, 8, 1, source.dc, 0, 0, ropWithIndex(index)));
            SelectObject(dest.dc, old);
            for (int i = 0; i < 8; ++i) {
                int want = expectedBit(index, p, (i >> 1) & 1, i & 1);
                EXPECT_EQ(dest.at(i, 0), want ? kWhite : kBlack)
                    << "index " << index << " P " << p << " S " << ((i >> 1) & 1) << " D "
                    << (i & 1);
            }
        }
    }
    for (int p = 0; p < 2; ++p) {
        DeleteObject(brushes[p]);
        DeleteObject(patBits[p]);
    }
}

TEST_F(RopTruthTable, AllOperationsOnColourPixelsWorkPerBit) {
    // Each channel gets a different P, S, D combination, so one pixel checks three of the
    // eight minterms; the values mix bits so that a per-bit evaluation is required.
    const COLORREF p = RGB(0xF0, 0xCC, 0x0F), s = RGB(0xCC, 0xAA, 0x33), d = RGB(0xAA, 0xF0, 0x55);
    TestCanvas source(1, 1, false, s), dest(1, 1, false, d);
    HBRUSH brush = CreateSolidBrush(p);
    SelectObject(dest.dc, brush);
    for (int index = 0; index < 256; ++index) {
        SetPixel(dest.dc, 0, 0, d);
        ASSERT_TRUE(BitBlt(dest.dc, 0, 0, 1, 1, source.dc, 0, 0, ropWithIndex(index)));
        auto channel = [&](BYTE pv, BYTE sv, BYTE dv) {
            int out = 0;
            for (int bit = 0; bit < 8; ++bit)
                out |= expectedBit(index, (pv >> bit) & 1, (sv >> bit) & 1, (dv >> bit) & 1) << bit;
            return static_cast<BYTE>(out);
        };
        COLORREF want = RGB(channel(GetRValue(p), GetRValue(s), GetRValue(d)),
                            channel(GetGValue(p), GetGValue(s), GetGValue(d)),
                            channel(GetBValue(p), GetBValue(s), GetBValue(d)));
        EXPECT_EQ(dest.at(0, 0), want) << "index " << index;
    }
    SelectObject(dest.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

TEST(RopIndex, BinaryPenOperationsMapToTernaryIndexes) {
    EXPECT_EQ(ropIndexFromRop2(R2_COPYPEN), 0xF0);
    EXPECT_EQ(ropIndexFromRop2(R2_NOT), 0x55);
    EXPECT_EQ(ropIndexFromRop2(R2_XORPEN), 0x5A);
    EXPECT_EQ(ropIndexFromRop2(R2_BLACK), 0x00);
    EXPECT_EQ(ropIndexFromRop2(R2_WHITE), 0xFF);
    EXPECT_EQ(ropIndexFromRop2(R2_NOP), 0xAA);
    EXPECT_EQ(ropIndexFromRop2(R2_MASKPEN), 0xA0);
}

TEST(RopIndex, SourceAndPatternUseFollowsTheTruthTable) {
    EXPECT_TRUE(ropUsesSource(ropIndex(SRCCOPY)));
    EXPECT_FALSE(ropUsesSource(ropIndex(PATCOPY)));
    EXPECT_FALSE(ropUsesSource(ropIndex(DSTINVERT)));
    EXPECT_TRUE(ropUsesSource(ropIndex(0x00B8074A)));
    EXPECT_TRUE(ropUsesPattern(ropIndex(0x00E20746)));
    EXPECT_FALSE(ropUsesPattern(ropIndex(SRCPAINT)));
}

class Conversion : public GdiTest {};

TEST_F(Conversion, MonochromeSourceTakesDestinationTextAndBackgroundColours) {
    TestCanvas mono(2, 1, true), colour(2, 1);
    SetPixel(mono.dc, 0, 0, kBlack);
    SetPixel(mono.dc, 1, 0, kWhite);
    SetTextColor(colour.dc, kRed);
    SetBkColor(colour.dc, RGB(0, 0, 255));
    // The source DC's colours play no part.
    SetTextColor(mono.dc, RGB(0, 255, 0));
    ASSERT_TRUE(BitBlt(colour.dc, 0, 0, 2, 1, mono.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(colour.at(0, 0), kRed);
    EXPECT_EQ(colour.at(1, 0), RGB(0, 0, 255));
}

TEST_F(Conversion, ColourSourceBecomesWhiteWhereItEqualsItsBackgroundColour) {
    TestCanvas colour(3, 1), mono(3, 1, true, kBlack);
    SetPixel(colour.dc, 0, 0, kGrey);
    SetPixel(colour.dc, 1, 0, kWhite); // light, but not the background colour: black
    SetPixel(colour.dc, 2, 0, kBlack);
    SetBkColor(colour.dc, kGrey);
    ASSERT_TRUE(BitBlt(mono.dc, 0, 0, 3, 1, colour.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(mono.at(0, 0), kWhite);
    EXPECT_EQ(mono.at(1, 0), kBlack);
    EXPECT_EQ(mono.at(2, 0), kBlack);
}

TEST_F(Conversion, SolidColoursOnMonochromeBitmapsGoByBrightness) {
    TestCanvas mono(2, 1, true, kBlack);
    EXPECT_EQ(SetPixel(mono.dc, 0, 0, RGB(200, 200, 200)), kWhite);
    EXPECT_EQ(SetPixel(mono.dc, 1, 0, RGB(0, 0, 128)), kBlack);
    EXPECT_EQ(mono.at(0, 0), kWhite);
}

} // namespace
