// Building and asking menus: resources, positions and commands, states, bad handles.
#include "menu_test_support.h"
#include "user/menu_layout.h"

#include <cstring>

using namespace menutest;

namespace {

using Menus = MenuTest;

// Builds menus from resources, from templates in memory and item by item, then queries and changes
// them without running a menu loop. An item is named either by position, counted from 0 in one
// menu, or by command id, which is also looked for in the popups below. Failure shows as -1, 0 or
// FALSE depending on the call, and the tests fix which. menuString returns the stored text through
// a 64-byte buffer, enough for 63 characters.
std::string menuString(HMENU m, UINT id, UINT flags) {
    char buf[64];
    GetMenuString(m, id, buf, sizeof buf, flags);
    return buf;
}

} // namespace

TEST_F(Menus, LoadMenuBuildsTheResourceTree) {
    HMENU bar = LoadMenu(0, MAKEINTRESOURCE(1));
    ASSERT_NE(bar, 0);
    ASSERT_EQ(GetMenuItemCount(bar), 3);
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_NE(file, 0);
    EXPECT_EQ(GetMenuItemCount(file), 6);
    EXPECT_EQ(menuString(bar, 0, MF_BYPOSITION), "&File");
    // The text comes back as stored, with the mnemonic's ampersand and the tab before the
    // shortcut.
    EXPECT_EQ(menuString(file, IDM_OPEN, MF_BYCOMMAND), "&Open...\tCtrl+O");
    EXPECT_EQ(GetMenuItemID(file, 1), IDM_OPEN);
    EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1)) << "a popup has no command id";
    EXPECT_EQ(GetMenuState(bar, IDM_SAVE, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED)
        << "found below the bar";
    EXPECT_EQ(GetMenuState(file, IDM_WRAP, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(GetMenuState(file, 3, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    UINT help = GetMenuState(bar, 2, MF_BYPOSITION);
    EXPECT_EQ(help & MF_POPUP, MF_POPUP);
    // A popup item's state keeps flags in the low byte and the number of its items in the high
    // byte, hence the shift by 8.
    EXPECT_EQ(help >> 8, 4u) << "a popup's state carries its item count";
    EXPECT_EQ(LoadMenu(0, MAKEINTRESOURCE(99)), 0);
}

TEST_F(Menus, BadHandlesFailTheDocumentedWay) {
    HMENU gone = CreateMenu();
    ASSERT_TRUE(DestroyMenu(gone));
    // Three kinds of bad handle: null, one that was valid until it was destroyed, and a number
    // that no call here returned.
    for (HMENU m : {HMENU(0), gone, HMENU(0x3FFF)}) {
        SCOPED_TRACE(m);
        EXPECT_EQ(GetMenuItemCount(m), -1);
        EXPECT_EQ(CheckMenuItem(m, 1, MF_CHECKED), -1);
        EXPECT_EQ(EnableMenuItem(m, 1, MF_GRAYED), -1);
        // The return type is unsigned, so -1 arrives as a value with every bit set.
        EXPECT_EQ(GetMenuState(m, 1, MF_BYCOMMAND), static_cast<UINT>(-1));
        EXPECT_EQ(GetMenuItemID(m, 0), static_cast<UINT>(-1));
        EXPECT_EQ(GetSubMenu(m, 0), 0);
        EXPECT_FALSE(AppendMenu(m, MF_STRING, 1, "x"));
        EXPECT_FALSE(DestroyMenu(m));
        // Filled first, so that the zero in buf[0] proves the failing call still ends the string.
        char buf[4] = "abc";
        EXPECT_EQ(GetMenuString(m, 1, buf, 4, MF_BYCOMMAND), 0);
        EXPECT_EQ(buf[0], 0);
    }
    HWND w = popup(0, 0, 50, 50, kRed);
    EXPECT_EQ(SetMenu(w, gone), FALSE);
    EXPECT_EQ(GetMenu(w), 0);
}

TEST_F(Menus, ItemsAreInsertedModifiedAndRemovedByPositionAndCommand) {
    HMENU m = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(m, MF_STRING, 10, "Ten"));
    ASSERT_TRUE(AppendMenu(m, MF_STRING, 30, "Thirty"));
    // By command the new item goes in front of the one named, here 30. Position 0 puts the
    // separator first and position -1 appends, which gives 0, 10, 20, 30, 40, the separator having
    // id 0.
    ASSERT_TRUE(InsertMenu(m, 30, MF_BYCOMMAND | MF_STRING, 20, "Twenty"));
    ASSERT_TRUE(InsertMenu(m, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(InsertMenu(m, static_cast<UINT>(-1), MF_BYPOSITION | MF_STRING, 40, "Forty"));
    EXPECT_FALSE(InsertMenu(m, 99, MF_BYCOMMAND | MF_STRING, 50, "none")) << "unknown command";
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(m); ++i)
        ids.push_back(GetMenuItemID(m, i));
    EXPECT_EQ(ids, (std::vector<UINT>{0, 10, 20, 30, 40}));
    // Replaces id, text and state together, so 20 is no longer found afterwards and 21 is.
    ASSERT_TRUE(ModifyMenu(m, 20, MF_BYCOMMAND | MF_STRING | MF_CHECKED, 21, "Twenty-one"));
    EXPECT_EQ(menuString(m, 21, MF_BYCOMMAND), "Twenty-one");
    EXPECT_EQ(GetMenuState(m, 21, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(GetMenuState(m, 20, MF_BYCOMMAND), static_cast<UINT>(-1));
    // Position 0 is the separator. With 10 gone as well, 21, 30 and 40 remain.
    ASSERT_TRUE(DeleteMenu(m, 0, MF_BYPOSITION));
    ASSERT_TRUE(RemoveMenu(m, 10, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(m), 3);
    EXPECT_FALSE(RemoveMenu(m, 10, MF_BYCOMMAND));
    // If this were accepted, walking down the menu or destroying it would never reach an end.
    EXPECT_FALSE(AppendMenu(m, MF_POPUP, m, "self")) << "a menu cannot hold itself";
    DestroyMenu(m);
}

TEST_F(Menus, RemoveKeepsThePopupAndDeleteAndDestroyFreeIt) {
    HMENU bar = LoadMenu(0, MAKEINTRESOURCE(1));
    // All three handles are taken while the items are still in the bar, since GetSubMenu could not
    // reach them later.
    HMENU file = GetSubMenu(bar, 0), edit = GetSubMenu(bar, 1), help = GetSubMenu(bar, 2);
    ASSERT_TRUE(RemoveMenu(bar, 0, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(file), 6) << "removed, still alive";
    // Edit moved up to position 0 when File was removed.
    ASSERT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(edit), -1) << "deleted with its item";
    // Of the three popups just help still hangs below the bar, so it goes along, while the
    // detached file has to be destroyed separately.
    ASSERT_TRUE(DestroyMenu(bar));
    EXPECT_EQ(GetMenuItemCount(help), -1) << "destroyed with the bar";
    EXPECT_EQ(GetMenuItemCount(file), 6);
    DestroyMenu(file);
}

TEST_F(Menus, CheckAndEnableReturnThePreviousState) {
    HMENU bar = LoadMenu(0, MAKEINTRESOURCE(1));
    // Each call returns the state before it, so every expectation is what the resource or the
    // previous call set: checked, then unchecked; grayed, then enabled.
    EXPECT_EQ(CheckMenuItem(bar, IDM_WRAP, MF_BYCOMMAND | MF_UNCHECKED),
              static_cast<int>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(bar, IDM_WRAP, MF_BYCOMMAND | MF_CHECKED),
              static_cast<int>(MF_UNCHECKED));
    EXPECT_EQ(EnableMenuItem(bar, IDM_SAVE, MF_BYCOMMAND | MF_ENABLED),
              static_cast<int>(MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(bar, IDM_SAVE, MF_BYCOMMAND | MF_DISABLED),
              static_cast<int>(MF_ENABLED));
    // Grayed and disabled are separate bits. Masking with both shows that the item is disabled
    // without being gray.
    EXPECT_EQ(GetMenuState(bar, IDM_SAVE, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED), MF_DISABLED);
    HMENU edit = GetSubMenu(bar, 1);
    EXPECT_EQ(EnableMenuItem(edit, 1, MF_BYPOSITION | MF_ENABLED), static_cast<int>(MF_GRAYED));
    // An unknown id gives -1, which cannot be mistaken for MF_UNCHECKED, which is 0.
    EXPECT_EQ(CheckMenuItem(bar, 999, MF_BYCOMMAND | MF_CHECKED), -1);
    DestroyMenu(bar);
}

TEST_F(Menus, GetMenuStringCutsToTheBuffer) {
    HMENU bar = LoadMenu(0, MAKEINTRESOURCE(1));
    char buf[6];
    // Six bytes hold five characters and the terminator, and the result does not count the
    // terminator. With a size of 1 there is room for the terminator alone.
    EXPECT_EQ(GetMenuString(bar, IDM_OPEN, buf, sizeof buf, MF_BYCOMMAND), 5);
    EXPECT_STREQ(buf, "&Open");
    EXPECT_EQ(GetMenuString(bar, IDM_OPEN, buf, 1, MF_BYCOMMAND), 0);
    EXPECT_STREQ(buf, "");
    DestroyMenu(bar);
}

TEST_F(Menus, IndirectTemplatesWithAndWithoutSize) {
    // Bar: popup "&A" { 7 "x", separator }, item 9 "B" last.
    const BYTE tmpl[] = {0,    0, 0,   0,            // version, header size
                         0x10, 0, '&', 'A', 0,       // MF_POPUP
                         0,    0, 7,   0,   'x', 0,  // item 7
                         0x80, 0, 0,   0,   0,       // separator, last of the popup
                         0x80, 0, 9,   0,   'B', 0}; // item 9, last of the bar
    // Both loaders get the same bytes and must build the same menu; the sized one is also told
    // where the data ends.
    for (HMENU m : {LoadMenuIndirect(tmpl), LoadMenuIndirectSized(tmpl, sizeof tmpl)}) {
        ASSERT_NE(m, 0);
        EXPECT_EQ(GetMenuItemCount(m), 2);
        EXPECT_EQ(GetMenuItemID(GetSubMenu(m, 0), 0), 7u);
        EXPECT_EQ(GetMenuState(GetSubMenu(m, 0), 1, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
        EXPECT_EQ(GetMenuItemID(m, 1), 9u);
        DestroyMenu(m);
    }
    // Cuts the 26 bytes at 5, 9, 13, 17, 21 and 25. Each must be refused outright, not turned into
    // a shorter menu, even the last, which lacks a single byte.
    for (std::size_t n = 5; n < sizeof tmpl; n += 4)
        EXPECT_EQ(LoadMenuIndirectSized(tmpl, static_cast<DWORD>(n)), 0) << "cut at " << n;
}

TEST_F(Menus, MenuBreakStartsANewColumn) {
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_STRING, 1, "One");
    AppendMenu(m, MF_STRING, 2, "Two");
    AppendMenu(m, MF_STRING | MF_MENUBREAK, 3, "Three");
    w16::MenuFontDC dc;
    // The layout writes each item's rectangle into the menu itself, so the items are meaningful to
    // read after this call. The MF_MENUBREAK item starts again at the top, to the right of the
    // first column.
    SIZE size = w16::layoutPopup(*w16::menuFromHandle(m), dc);
    const auto& items = w16::menuFromHandle(m)->items;
    EXPECT_EQ(items[1].rect.left, items[0].rect.left);
    EXPECT_GT(items[1].rect.top, items[0].rect.top);
    EXPECT_GE(items[2].rect.left, items[0].rect.right) << "a column of its own";
    EXPECT_EQ(items[2].rect.top, items[0].rect.top);
    // The popup is one pixel wider than its last column: a right edge of 120 would give 121.
    EXPECT_EQ(size.cx, items[2].rect.right + 1);
    DestroyMenu(m);
}
