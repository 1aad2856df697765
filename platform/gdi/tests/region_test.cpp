// Regions as sets of pixels: the set operations, tests and boxes, directly and through
// region handles.
#include "gdi/region.h"
#include "gdi/region_handle.h"
#include "gdi_fixture.h"

using namespace w16;
using namespace w16::test;

namespace {

// Pixel count of a region, checking on the way that its rectangles do not overlap.
long area(const Region& r) {
    long total = 0;
    const auto& rects = r.rects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        // The sum is a true pixel count only if the pieces are disjoint; starting j at i + 1
        // compares each pair once.
        total += static_cast<long>(rects[i].width()) * rects[i].height();
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(rects[i].intersects(rects[j])) << "overlapping pieces";
    }
    return total;
}

// The model the regions are checked against: it answers for one pixel from plain tests on the two
// rectangles, so it shares no set operation with Region. An op other than &, | and - counts as
// exclusive or.
bool inSet(int x, int y, const Rect& a, const Rect& b, char op) {
    bool ia = a.contains(x, y), ib = b.contains(x, y);
    switch (op) {
    case '&':
        return ia && ib;
    case '|':
        return ia || ib;
    case '-':
        return ia && !ib;
    default:
        return ia != ib;
    }
}

struct SetCase {
    Rect a, b;
    char op;
};

TEST(RegionSets, OperationsMatchThePixelSets) {
    const SetCase cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, '&'}, {{0, 0, 10, 10}, {5, 5, 15, 15}, '|'},
        {{0, 0, 10, 10}, {5, 5, 15, 15}, '-'}, {{0, 0, 10, 10}, {5, 5, 15, 15}, '^'},
        {{0, 0, 10, 10}, {2, 2, 8, 8}, '-'},   {{0, 0, 10, 10}, {2, 2, 8, 8}, '|'},
        {{0, 0, 4, 4}, {6, 6, 9, 9}, '&'},     {{0, 0, 4, 4}, {4, 0, 8, 4}, '|'},
        {{0, 0, 10, 3}, {3, -2, 6, 8}, '^'},   {{1, 1, 2, 2}, {0, 0, 0, 0}, '|'},
    };
    for (const SetCase& c : cases) {
        Region r(c.a);
        Region other(c.b);
        switch (c.op) {
        case '&':
            r.intersect(other);
            break;
        case '|':
            r.unite(other);
            break;
        case '-':
            r.subtract(other);
            break;
        default:
            r.exclusiveOr(other);
            break;
        }
        long expected = 0;
        // The cases lie between -2 and 15, so the grid leaves at least a pixel outside on each
        // side.
        for (int y = -3; y < 16; ++y)
            for (int x = -3; x < 16; ++x) {
                bool want = inSet(x, y, c.a, c.b, c.op);
                expected += want;
                ASSERT_EQ(r.contains(x, y), want) << c.op << " at " << x << "," << y;
            }
        // Equal areas rule out stray pieces beyond the grid. For the first pair, 10 by 10 squares
        // sharing 5 by 5, the results are 25, 175, 75 and 150 pixels for &, |, - and ^.
        EXPECT_EQ(area(r), expected) << c.op;
    }
}

TEST(RegionSets, AdjacentPiecesMergeBackIntoOneRectangle) {
    Region r(Rect{0, 0, 4, 4});
    r.unite(Rect{4, 0, 8, 4});
    r.unite(Rect{0, 4, 8, 6});
    EXPECT_TRUE(r.isRectangle());
    EXPECT_EQ(r.box(), Rect(0, 0, 8, 6));
    // Cutting a hole splits the region into pieces; filling it again has to bring back one
    // rectangle, not leave the pieces side by side.
    r.subtract(Rect{2, 2, 4, 4});
    r.unite(Rect{2, 2, 4, 4});
    EXPECT_TRUE(r.isRectangle());
}

TEST(RegionSets, TestsBoxesAndOffsets) {
    Region r(Rect{0, 0, 10, 10});
    r.subtract(Rect{3, 3, 6, 6});
    EXPECT_EQ(r.box(), Rect(0, 0, 10, 10));
    EXPECT_FALSE(r.contains(4, 4));
    // intersects needs one shared pixel, here (2, 2), while containsRect needs them all and fails
    // on (3, 3) in the hole.
    EXPECT_TRUE(r.intersects(Rect{2, 2, 4, 4}));
    EXPECT_FALSE(r.intersects(Rect{3, 3, 6, 6}));
    EXPECT_FALSE(r.containsRect(Rect{2, 2, 4, 4}));
    EXPECT_TRUE(r.containsRect(Rect{0, 0, 3, 10}));
    r.offset(5, -1);
    EXPECT_EQ(r.box(), Rect(5, -1, 15, 9));
    EXPECT_FALSE(r.contains(9, 3));
    EXPECT_EQ(Region().box(), Rect());
    EXPECT_EQ(Region().complexity(), NULLREGION);
}

class RegionHandles : public GdiTest {};

TEST_F(RegionHandles, CombineRgnReportsTheKindOfTheResult) {
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 0, 15, 10),
         d = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(d, a, b, RGN_OR), SIMPLEREGION);
    RECT box;
    EXPECT_EQ(GetRgnBox(d, &box), SIMPLEREGION);
    EXPECT_EQ(Rect(box), Rect(0, 0, 15, 10));
    // Exclusive or drops the shared columns 5 to 9 and leaves two pieces, so (7, 5) and the probe
    // rectangle both fall in the gap.
    EXPECT_EQ(CombineRgn(d, a, b, RGN_XOR), COMPLEXREGION);
    EXPECT_FALSE(PtInRegion(d, 7, 5));
    EXPECT_TRUE(PtInRegion(d, 2, 5));
    RECT probe{6, 1, 9, 3};
    EXPECT_FALSE(RectInRegion(d, &probe));
    EXPECT_EQ(CombineRgn(d, a, a, RGN_DIFF), NULLREGION);
    EXPECT_EQ(CombineRgn(d, b, 0, RGN_COPY), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(d, b));
    EXPECT_EQ(OffsetRgn(d, -5, 0), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(d, a));
    EXPECT_EQ(CombineRgn(d, a, 0, RGN_AND), ERROR);
    EXPECT_EQ(CombineRgn(d, a, b, 99), ERROR);
    for (HRGN r : {a, b, d})
        EXPECT_TRUE(DeleteObject(r));
    EXPECT_EQ(GetRgnBox(a, &box), ERROR) << "a deleted region";
    EXPECT_EQ(regionFromHandle(a), nullptr);
}

TEST_F(RegionHandles, ShapedRegionsHoldWhatTheShapesFill) {
    // The region of an ellipse is what Ellipse fills and outlines, pixel for pixel.
    TestCanvas c(21, 13, false, kRed);
    Ellipse(c.dc, 0, 0, 21, 13);
    HRGN e = CreateEllipticRgn(0, 0, 21, 13);
    // The canvas starts red and the default pen and brush are black and white, so a pixel that is
    // no longer red was painted by Ellipse.
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 21; ++x)
            EXPECT_EQ(PtInRegion(e, x, y) != 0, c.at(x, y) != kRed) << x << "," << y;
    HRGN rr = CreateRoundRectRgn(0, 0, 20, 10, 6, 6);
    EXPECT_FALSE(PtInRegion(rr, 0, 0));
    EXPECT_TRUE(PtInRegion(rr, 10, 0));
    EXPECT_TRUE(PtInRegion(rr, 0, 5));
    POINT tri[] = {{0, 0}, {10, 0}, {0, 10}};
    HRGN t = CreatePolygonRgn(tri, 3, ALTERNATE);
    // The long side runs along x + y = 10, which leaves (1, 1) inside and (8, 8) outside; two
    // points enclose nothing and are refused.
    EXPECT_TRUE(PtInRegion(t, 1, 1));
    EXPECT_FALSE(PtInRegion(t, 8, 8));
    EXPECT_EQ(CreatePolygonRgn(tri, 2, ALTERNATE), 0);
    for (HRGN r : {e, rr, t})
        DeleteObject(r);
}

TEST_F(RegionHandles, InternalRegionsAndHandlesShareOneObject) {
    Region r(Rect{1, 2, 3, 4});
    HRGN h = createRegionHandle(r);
    ASSERT_NE(h, 0);
    // regionFromHandle returns the region behind the handle itself, so uniting through the pointer
    // changes what GetRgnBox reports: x 1 to 3 grows to 1 to 5.
    regionFromHandle(h)->unite(Rect{3, 2, 5, 4});
    RECT box;
    GetRgnBox(h, &box);
    EXPECT_EQ(Rect(box), Rect(1, 2, 5, 4));
    DeleteObject(h);
}

} // namespace
