// The bar's items: layout, hit testing, lookups, insertion and deletion, glyph bitmaps.
#include "toolbar_fixture.h"
#include <w16testing/harness.h>

#include "zephtb_internal.h"

namespace {
// Bar items: button, separator 5, button, hidden button, separator 0 (becomes 8), button.
std::vector<TBBUTTON> MixedItems() {
    // The hidden button keeps its index although it takes no room, so the last button has index 5.
    return {Button(0, 11), Separator(5),
            Button(1, 12), Button(2, 13, TBSTATE_ENABLED | TBSTATE_HIDDEN),
            Separator(0),  Button(3, 14)};
}
} // namespace

// Each visible button moves the next item on by 23 and a separator by its width: 8 + 23 = 31, + 5
// = 36, + 23 = 59, + 8 = 67. A separator answers -1 minus its index, so item 1 gives -2 and item 4
// gives -5. Past the end of six items the answer is -7.
TEST_F(ToolbarTest, HitTestFollowsTheLayout) {
    HWND bar = MakeBar(MixedItems());
    PTBHDR hdr = LockBar(bar);
    ASSERT_NE(hdr, nullptr);
    // Buttons at 8, separator 31..36, button 36, hidden item, separator 59..67, button 67.
    struct Case {
        int x, y, want;
    } cases[] = {
        {7, 10, -1}, {8, 10, 0},   {30, 10, 0},  {31, 10, -2}, {35, 10, -2}, {36, 10, 2},
        {58, 10, 2}, {59, 10, -5}, {66, 10, -5}, {67, 10, 5},  {89, 10, 5},  {90, 10, -7},
        {8, 1, -1},  {8, 2, 0},    {8, 23, 0},   {8, 24, -1},  {-5, 10, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TBHITTEST(hdr, c.x, c.y), c.want) << c.x << "," << c.y;

    RECT rc;
    EXPECT_TRUE(GetItemRect(hdr, 5, &rc));
    EXPECT_EQ(rc.left, 67);
    // The rectangle is 24 wide while the hit area is 23, so x = 90 lies inside the rectangle yet
    // already counts as past the last button.
    EXPECT_EQ(rc.right, 91);
    EXPECT_EQ(rc.top, 2);
    EXPECT_EQ(rc.bottom, 24);
    EXPECT_FALSE(GetItemRect(hdr, 3, &rc)); // hidden
    EXPECT_FALSE(GetItemRect(hdr, 6, &rc)); // past the end
}

// Unknown ids give -1 from the lookups but 0 from a set message. The hit test's -1 at x = 8 is the
// past-the-end answer for zero items.
TEST_F(ToolbarTest, EmptyBarHasNoItems) {
    HWND bar = MakeBar({});
    EXPECT_EQ(Send(bar, TB_BUTTONCOUNT, 0), 0);
    EXPECT_EQ(Send(bar, TB_COMMANDTOINDEX, 11), -1);
    EXPECT_EQ(Send(bar, TB_GETSTATE, 11), -1);
    EXPECT_EQ(Send(bar, TB_ENABLEBUTTON, 11, 1), 0);
    EXPECT_EQ(TBHITTEST(LockBar(bar), 8, 10), -1);
}

// GETTBRIGHT works on the raw array, starting from 8. The separator of width -1 counts as 8 but
// the one of width 0 counts as 0, whereas insertion into a bar turns both into 8. All six items
// give 8 + 24 + 8 + 24 + 0 + 12 + 24 = 100.
TEST(GetTbRight, CountsButtonsAsTwentyFourAndDefaultSeparatorsAsEight) {
    std::vector<TBBUTTON> items = {
        Button(0, 1), Separator(-1), Button(1, 2, TBSTATE_HIDDEN),
        Separator(0), Separator(12), TBBUTTON{5, 0, 0, TBSTYLE_SEP | TBSTYLE_GROUP}};
    EXPECT_EQ(GETTBRIGHT(items.data(), 1), 8 + 24);
    EXPECT_EQ(GETTBRIGHT(items.data(), 2), 8 + 24 + 8);
    EXPECT_EQ(GETTBRIGHT(items.data(), 3), 8 + 24 + 8 + 24); // hidden still counts
    EXPECT_EQ(GETTBRIGHT(items.data(), 5), 8 + 24 + 8 + 24 + 0 + 12);
    // Not exactly TBSTYLE_SEP: counted as a button.
    EXPECT_EQ(GETTBRIGHT(items.data(), 6), 8 + 24 + 8 + 24 + 0 + 12 + 24);
    EXPECT_EQ(GETTBRIGHT(items.data(), 0), 8);
}

TEST_F(ToolbarTest, MessagesFindTheLeftmostItemOfAnId) {
    HWND bar = MakeBar({Button(0, 7), Button(1, 7), Button(2, 9, 0)});
    EXPECT_EQ(Send(bar, TB_COMMANDTOINDEX, 7), 0);
    EXPECT_EQ(Send(bar, TB_CHECKBUTTON, 7, 1), 1);
    EXPECT_EQ(Send(bar, TB_GETSTATE, 7), TBSTATE_ENABLED | TBSTATE_CHECKED);
    TBBUTTON second;
    // The second item with id 7 can be reached by index but not by id, which is why TB_GETBUTTON
    // is used to show that its state did not change.
    EXPECT_EQ(Send(bar, TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&second)), 1);
    EXPECT_EQ(second.fsState, TBSTATE_ENABLED);
    EXPECT_EQ(Send(bar, TB_ISBUTTONCHECKED, 7), TBSTATE_CHECKED);
    EXPECT_EQ(Send(bar, TB_ISBUTTONENABLED, 9), 0);
    EXPECT_EQ(Send(bar, TB_ISBUTTONENABLED, 99), -1);
    // TB_SETSTATE replaces the whole byte, so it also works on this item, whose state was 0.
    EXPECT_EQ(Send(bar, TB_SETSTATE, 9, TBSTATE_INDETERMINATE), 1);
    EXPECT_EQ(Send(bar, TB_ISBUTTONINDETERMINATE, 9), TBSTATE_INDETERMINATE);
    EXPECT_EQ(Send(bar, TB_SETSTATE, 99, 0), 0);
}

TEST_F(ToolbarTest, InsertAndDeleteKeepOrderAndBounds) {
    HWND bar = MakeBar({Button(0, 1), Button(1, 2)});
    TBBUTTON sep = Separator(-3), appended = Button(3, 4), first = Button(2, 3);
    // Ids after each insertion: 1 0 2, then 1 0 2 4 because position 500 is cut back to the end,
    // then 3 1 0 2 4.
    EXPECT_EQ(Send(bar, TB_INSERTBUTTON, 1, reinterpret_cast<LPARAM>(&sep)), 1);
    EXPECT_EQ(Send(bar, TB_INSERTBUTTON, 500, reinterpret_cast<LPARAM>(&appended)), 1);
    EXPECT_EQ(Send(bar, TB_INSERTBUTTON, 0, reinterpret_cast<LPARAM>(&first)), 1);
    TBBUTTON b;
    const int ids[] = {3, 1, 0, 2, 4};
    ASSERT_EQ(Send(bar, TB_BUTTONCOUNT, 0), 5);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(Send(bar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b)), 1);
        EXPECT_EQ(b.idCommand, ids[i]) << i;
    }
    Send(bar, TB_GETBUTTON, 2, reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(b.iBitmap, 8); // a separator narrower than 1 becomes 8 wide
    EXPECT_EQ(Send(bar, TB_DELETEBUTTON, 5), 0);
    // 0xFFFF means append for an insertion, but for a deletion it is just an index out of range.
    EXPECT_EQ(Send(bar, TB_DELETEBUTTON, 0xFFFF), 0);
    TBBUTTON untouched = Button(9, 9);
    EXPECT_EQ(Send(bar, TB_GETBUTTON, 5, reinterpret_cast<LPARAM>(&untouched)), 0);
    // A failed TB_GETBUTTON must not write to the caller's structure.
    EXPECT_EQ(untouched.idCommand, 9);
    EXPECT_EQ(Send(bar, TB_DELETEBUTTON, 0), 1);
    EXPECT_EQ(Send(bar, TB_COMMANDTOINDEX, 3), -1);
    EXPECT_EQ(Send(bar, TB_BUTTONCOUNT, 0), 4);
}

TEST_F(ToolbarTest, InsertionFailsCleanlyWhenTheHeapIsFull) {
    HWND bar = MakeBar({Button(0, 1)});
    // At 6 bytes an item, a batch needs 6000 more bytes. A bar below 65536 bytes holds at most
    // 10922 items, so no more than 10 batches can succeed, and the limit of 100 is there to end a
    // loop that would never fail.
    std::vector<TBBUTTON> batch(1000, Button(1, 2));
    int added = 0;
    while (Send(bar, TB_ADDBUTTONS, static_cast<WPARAM>(batch.size()),
                reinterpret_cast<LPARAM>(batch.data())) == 1)
        ASSERT_LT(++added, 100) << "the heap never filled";
    LRESULT count = Send(bar, TB_BUTTONCOUNT, 0);
    EXPECT_EQ(count, 1 + 1000 * added);
    EXPECT_LT(count * 6, 65536);
    // The bar is as it was and still takes what fits.
    TBBUTTON one = Button(2, 3);
    // The refused batch needed 6000 bytes, while a single item needs 6 and can still fit.
    EXPECT_EQ(Send(bar, TB_INSERTBUTTON, 0, reinterpret_cast<LPARAM>(&one)), 1);
    EXPECT_EQ(Send(bar, TB_COMMANDTOINDEX, 3), 0);
}

// The return value is the number of the bitmap's first glyph. The first entry grows from 4 to 6
// glyphs, so the next bitmap starts at 6; that one has 2, so the third entry starts at 8. An entry
// can grow just while it is the last, since otherwise the numbers after it would shift.
TEST_F(ToolbarTest, AddBitmapReusesGrowsOrAddsEntries) {
    HWND bar = MakeBar({});
    HINSTANCE a = GetModuleHandle(nullptr);
    auto add = [&](int n, HINSTANCE inst, WORD id) {
        return Send(bar, TB_ADDBITMAP, static_cast<WPARAM>(n), MAKELPARAM(inst, id));
    };
    EXPECT_EQ(add(4, a, 100), 0); // CREATETOOLBAR's own call used the same: reused
    EXPECT_EQ(add(3, a, 100), 0); // fewer: reused
    EXPECT_EQ(add(6, a, 100), 0); // more, and it is the last entry: grown
    EXPECT_EQ(add(2, a, 200), 6); // a new bitmap starts after the first's glyphs
    EXPECT_EQ(add(8, a, 100), 8); // more, not last: a second entry
    EXPECT_EQ(add(8, a, 100), 8); // asked again: the second entry serves
    EXPECT_EQ(LockBar(bar)->nBitmaps, 3);
}

TEST_F(ToolbarTest, TheAutomationDumpListsTheButtons) {
    HWND bar = MakeBar({Button(0, 11), Separator(5),
                        Button(1, 12, TBSTATE_ENABLED | TBSTATE_CHECKED, TBSTYLE_CHECK)});
    std::string line = w16testing::dumpWindow(bar);
    RECT rc;
    // The dump gives screen coordinates, so the client rectangle is mapped the same way as in
    // DescribeButtons before it is compared.
    GetItemRect(LockBar(bar), 2, &rc);
    MapWindowPoints(bar, 0, reinterpret_cast<POINT*>(&rc), 2);
    // State 5 is enabled (4) plus checked (1).
    std::string third = "{\"id\":12,\"state\":5,\"style\":2,\"rect\":[" + std::to_string(rc.left) +
                        "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
                        std::to_string(rc.bottom) + "]}";
    EXPECT_NE(line.find("\"buttons\":[{\"id\":11,\"state\":4,\"style\":0,"), std::string::npos)
        << line;
    // The added bracket closes the list, so this also proves that the third item is the last one.
    EXPECT_NE(line.find(third + "]"), std::string::npos) << line;
}
