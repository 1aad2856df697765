// Resources compiled by rc from resource_test.rc, loaded back through the API and the
// readers that the menu, dialog, accelerator and image layers use.
#include "kernel/instance.h"
#include "kernel/resource_directory.h"
#include "kernel/resource_images.h"
#include "kernel/resource_templates.h"
#include "resource_test_ids.h"

#include <w16/resources.h>
#include <w16/vkeys.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Google Test builds a new fixture object for each test, so each test runs with an Instance of its
// own that ends with it.
class Resources : public testing::Test {
  protected:
    // A missing resource is recorded as a failure and gives an empty span. EXPECT is used because
    // ASSERT needs a function returning void, so the caller goes on and hands the empty span to
    // its reader.
    std::span<const BYTE> bytes(LPCSTR name, LPCSTR type) {
        auto found = w16::findResourceBytes(0, name, type);
        EXPECT_TRUE(found.has_value());
        return found.value_or(std::span<const BYTE>());
    }
    w16::Instance instance;
};

} // namespace

TEST_F(Resources, FindLoadLockAndSizeGiveTheResourceBytes) {
    HRSRC info = FindResource(0, MAKEINTRESOURCE(5), RT_RCDATA);
    ASSERT_NE(info, 0);
    // Module 0 and the handle of the running program stand for the same module, so both searches
    // must end at the same info handle.
    EXPECT_EQ(FindResource(GetModuleHandle(nullptr), MAKEINTRESOURCE(5), RT_RCDATA), info);
    // Six bytes: the words 1 and 2, low byte first, then 'x' and 'y' with no terminator. The zeros
    // inside are why the content is compared with memcmp.
    EXPECT_EQ(SizeofResource(0, info), 6u);
    HGLOBAL loaded = LoadResource(0, info);
    ASSERT_NE(loaded, 0);
    auto* p = static_cast<BYTE*>(LockResource(loaded));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::memcmp(p, "\x01\x00\x02\x00xy", 6), 0);
    EXPECT_EQ(LoadResource(0, info), loaded); // a second load shares the block
    // Only one lock was taken above, so the first unlock succeeds and the second finds nothing to
    // undo.
    EXPECT_TRUE(UnlockResource(loaded));
    EXPECT_FALSE(UnlockResource(loaded));
}

TEST_F(Resources, LoadedResourceIsAPrivateCopyFreedAtTheLastReference) {
    HRSRC info = FindResource(0, MAKEINTRESOURCE(5), RT_RCDATA);
    HGLOBAL loaded = LoadResource(0, info);
    static_cast<BYTE*>(LockResource(loaded))[0] = 0x55;
    // Raises the reference count to two. The result is dropped because a second load gives the
    // same handle.
    LoadResource(0, info);
    // FALSE means success here. The first free leaves one reference and the block still locks, the
    // second discards it, and the third fails with TRUE because the handle is gone.
    EXPECT_FALSE(FreeResource(loaded));
    EXPECT_NE(LockResource(loaded), nullptr);
    EXPECT_FALSE(FreeResource(loaded));
    EXPECT_EQ(LockResource(loaded), nullptr);
    EXPECT_TRUE(FreeResource(loaded));
    // The 0x55 went into the discarded block, so a new load must show the first byte as it was
    // compiled, 1.
    HGLOBAL fresh = LoadResource(0, info);
    EXPECT_EQ(static_cast<BYTE*>(LockResource(fresh))[0], 1);
}

TEST_F(Resources, NamesMatchWithoutRegardToCaseAndHashNumbersAreIds) {
    EXPECT_NE(FindResource(0, "appicon", RT_GROUP_ICON), 0);
    EXPECT_NE(FindResource(0, "APPICON", RT_GROUP_ICON), 0);
    // "#5" is the text form of MAKEINTRESOURCE(5), the RCDATA resource used above.
    EXPECT_NE(FindResource(0, "#5", RT_RCDATA), 0);
    EXPECT_NE(FindResource(0, MAKEINTRESOURCE(IDM_MAIN), RT_MENU), 0);
}

TEST_F(Resources, MissingResourcesAndBadHandlesFail) {
    // IDM_MAIN exists as a menu, so this search fails on the type alone: the same number under
    // another type is another resource.
    EXPECT_EQ(FindResource(0, MAKEINTRESOURCE(IDM_MAIN), RT_DIALOG), 0);
    EXPECT_EQ(FindResource(0, "NOSUCH", RT_GROUP_ICON), 0);
    EXPECT_EQ(FindResource(0, nullptr, RT_MENU), 0);
    EXPECT_EQ(FindResource(0x1234, MAKEINTRESOURCE(IDM_MAIN), RT_MENU), 0);
    EXPECT_EQ(LoadResource(0, 0x1234), 0);
    EXPECT_EQ(SizeofResource(0, 0), 0u);
    EXPECT_EQ(LockResource(0), nullptr);
    // A resource-info handle is not a loaded resource, and the other way round.
    HRSRC info = FindResource(0, MAKEINTRESOURCE(5), RT_RCDATA);
    EXPECT_EQ(LockResource(info), nullptr);
    HGLOBAL loaded = LoadResource(0, info);
    EXPECT_EQ(SizeofResource(0, loaded), 0u);
}

// One LoadString call: the size passed, the character count expected back (without the terminator)
// and the text left in the buffer.
struct StringCase {
    UINT id;
    // At most 64, because the test reads the byte at this index in a 65-byte array.
    int buffer;
    int result;
    const char* text;
};

class LoadStrings : public Resources, public testing::WithParamInterface<StringCase> {};

TEST_P(LoadStrings, CopyTruncateAndTerminate) {
    char buffer[65];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(LoadString(0, GetParam().id, buffer, GetParam().buffer), GetParam().result);
    // With size 0 not even a terminator is written, so the array is still all '#' and a string
    // comparison would run off its end.
    if (GetParam().buffer > 0) {
        EXPECT_STREQ(buffer, GetParam().text);
    }
    EXPECT_EQ(buffer[GetParam().buffer], '#'); // nothing written past the buffer
}

// Size 3 leaves room for two characters and the terminator, hence "He" and 2. IDS_LONG counts 20
// single bytes, its two codes above 0x7F being one each. Ids without a string give 0 and an empty
// string.
INSTANTIATE_TEST_SUITE_P(Table, LoadStrings,
                         testing::Values(StringCase{IDS_HELLO, 64, 5, "Hello"},
                                         StringCase{IDS_HELLO, 3, 2, "He"},
                                         StringCase{IDS_HELLO, 1, 0, ""},
                                         StringCase{IDS_HELLO, 0, 0, ""},
                                         StringCase{IDS_LONG, 64, 20, "Postage due: \x99 and \xBD"},
                                         StringCase{2, 64, 0, ""}, StringCase{999, 64, 0, ""}));

TEST_F(Resources, MenuTemplateRoundTrip) {
    auto menu = w16::parseMenuTemplate(bytes(MAKEINTRESOURCE(IDM_MAIN), RT_MENU));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->size(), 2u);
    const auto& file = (*menu)[0];
    EXPECT_EQ(file.text, "&File");
    // Flags are compared whole, here and below. The last entry of a menu level carries an end mark
    // in the template, so equality also shows that the reader strips it.
    EXPECT_EQ(file.flags, MF_POPUP);
    ASSERT_EQ(file.children.size(), 3u);
    EXPECT_EQ(file.children[0].text, "&Open...\tCtrl+O");
    EXPECT_EQ(file.children[0].id, IDM_OPEN);
    EXPECT_TRUE(file.children[1].isSeparator());
    EXPECT_EQ(file.children[2].flags, MF_GRAYED);
    EXPECT_EQ(file.children[2].id, IDM_EXIT);
    const auto& help = (*menu)[1];
    EXPECT_EQ(help.flags, MF_POPUP | MF_HELP);
    ASSERT_EQ(help.children.size(), 1u);
    EXPECT_EQ(help.children[0].text, "&About Quorvane\x99...");
    EXPECT_EQ(help.children[0].flags, MF_CHECKED | MF_MENUBARBREAK);
}

TEST_F(Resources, DialogTemplateRoundTrip) {
    auto dlg = w16::parseDialogTemplate(bytes(MAKEINTRESOURCE(IDD_ABOUT), RT_DIALOG));
    ASSERT_TRUE(dlg);
    // DS_SETFONT is the style bit that says a point size and face name follow in the template;
    // both are checked below.
    EXPECT_EQ(dlg->style, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT);
    EXPECT_EQ((std::vector<int>{dlg->x, dlg->y, dlg->cx, dlg->cy}),
              (std::vector<int>{20, 30, 180, 120}));
    EXPECT_EQ(dlg->caption, "About");
    EXPECT_EQ(dlg->pointSize, 8);
    EXPECT_EQ(dlg->faceName, "MS Sans Serif");
    // The template names neither a window class nor a menu, and the reader must report both as
    // absent without losing its place.
    EXPECT_TRUE(dlg->className.empty());
    EXPECT_FALSE(dlg->menu.isNumber());
    ASSERT_EQ(dlg->items.size(), 16u);

    // What each control must read back as, in template order.
    struct Expect {
        const char* cls;
        WORD id;
        DWORD style;
        const char* text;
    };
    const DWORD child = WS_CHILD | WS_VISIBLE;
    // The three labels share the id 0xFFFF, which is -1 in 16 bits. The last row has a class
    // outside the predefined ones, so its name is stored as text rather than as a class code.
    const Expect expected[] = {
        {"STATIC", 0xFFFF, child | SS_LEFT | WS_GROUP, "Name:"},
        {"STATIC", 0xFFFF, child | SS_CENTER | WS_GROUP, "centre"},
        {"STATIC", 0xFFFF, child | SS_RIGHT | WS_GROUP, "right"},
        {"EDIT", IDC_NAME, child | ES_AUTOHSCROLL | WS_TABSTOP, ""},
        {"BUTTON", 2, child | BS_PUSHBUTTON | WS_TABSTOP, "Cancel"},
        {"BUTTON", 1, child | BS_DEFPUSHBUTTON | WS_TABSTOP, "OK"},
        {"BUTTON", 210, child | BS_CHECKBOX | WS_TABSTOP, "check"},
        {"BUTTON", 211, child | BS_AUTOCHECKBOX | WS_TABSTOP, "auto check"},
        {"BUTTON", 212, child | BS_RADIOBUTTON, "radio"},
        {"BUTTON", 213, child | BS_AUTORADIOBUTTON, "auto radio"},
        {"BUTTON", 214, child | BS_GROUPBOX, "group"},
        {"COMBOBOX", 215, child | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, ""},
        {"LISTBOX", 216, child | LBS_NOTIFY | LBS_SORT | WS_BORDER | WS_VSCROLL, ""},
        {"SCROLLBAR", 217, child | SBS_HORZ, ""},
        {"STATIC", 218, child | SS_ICON, "AppIcon"},
        {"ZEPHTB", 219, child | WS_BORDER | 0x0004, "Tools"},
    };
    // The size was asserted to be 16, so no index runs past the items. The trace adds the index to
    // a failure message.
    for (std::size_t i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dlg->items[i].className, expected[i].cls);
        EXPECT_EQ(dlg->items[i].id, expected[i].id);
        EXPECT_EQ(dlg->items[i].style, expected[i].style);
        EXPECT_EQ(dlg->items[i].text.text, expected[i].text);
        EXPECT_TRUE(dlg->items[i].extra.empty());
    }
    // The last item lies behind fifteen others of varying length, so a reader that stepped over
    // one of them wrongly would be likely to show it here.
    EXPECT_EQ((std::vector<int>{dlg->items[15].x, dlg->items[15].y, dlg->items[15].cx,
                                dlg->items[15].cy}),
              (std::vector<int>{0, 110, 180, 10}));
}

TEST_F(Resources, TruncatedTemplatesAreRefused) {
    // Every proper prefix of a whole template lacks something the reader needs.
    auto dialog = bytes(MAKEINTRESOURCE(IDD_ABOUT), RT_DIALOG);
    // ASSERT stops at the first length wrongly accepted and prints it. An empty span would run no
    // rounds, but bytes() has then already recorded a failure.
    for (std::size_t n = 0; n < dialog.size(); ++n)
        ASSERT_FALSE(w16::parseDialogTemplate(dialog.first(n))) << n;
    auto menu = bytes(MAKEINTRESOURCE(IDM_MAIN), RT_MENU);
    // Starts past the four-byte menu header, so the shortest prefix tried ends inside the first
    // item.
    for (std::size_t n = 5; n < menu.size(); ++n)
        ASSERT_FALSE(w16::parseMenuTemplate(menu.first(n))) << n;
    auto accel = bytes(MAKEINTRESOURCE(IDA_MAIN), RT_ACCELERATOR);
    for (std::size_t n = 0; n < accel.size(); ++n)
        ASSERT_FALSE(w16::parseAccelerators(accel.first(n))) << n;
}

TEST_F(Resources, AcceleratorTableRoundTrip) {
    auto table = w16::parseAccelerators(bytes(MAKEINTRESOURCE(IDA_MAIN), RT_ACCELERATOR));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->size(), 3u);
    EXPECT_EQ((*table)[0].flags, 0);
    // 'O' is 79, and Ctrl takes 64 from it: 15. With flags 0 the key is a character code, not a
    // virtual key.
    EXPECT_EQ((*table)[0].key, 15); // Ctrl+O as a character
    EXPECT_EQ((*table)[0].command, IDM_OPEN);
    EXPECT_EQ((*table)[1].flags, FVIRTKEY);
    EXPECT_EQ((*table)[1].key, VK_F1);
    // The last entry, whose end mark in the resource must not appear in the flags. The virtual key
    // of a letter is its capital's character code, hence 'X'.
    EXPECT_EQ((*table)[2].flags, FVIRTKEY | FALT);
    EXPECT_EQ((*table)[2].key, 'X');
}

TEST_F(Resources, BitmapIsAFourBitDibOfThePixelMap) {
    auto dib = w16::parseDib(bytes(MAKEINTRESOURCE(IDB_GLYPHS), RT_BITMAP));
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->width, 4);
    EXPECT_EQ(dib->height, 2);
    // Four pixels of 4 bits fill two bytes, and DIB rows are padded to four, so the bits compared
    // below are two rows of four bytes.
    EXPECT_EQ(dib->bitCount, 4);
    // 16 colours of four bytes each.
    EXPECT_EQ(dib->colours.size(), 64u);
    // Bottom row "wrkb" first: white 15, red 9, black 0, blue 12.
    EXPECT_EQ((std::vector<BYTE>(dib->bits.begin(), dib->bits.end())),
              (std::vector<BYTE>{0xF9, 0x0C, 0, 0, 0x9F, 0xC0, 0, 0}));
    // Colour 12 is blue: RGBQUAD blue, green, red.
    EXPECT_EQ(dib->colours[12 * 4], 255);
    // Entry 12 starts at byte 48, so this is byte 50, its red. Reading the table red first would
    // swap the two values.
    EXPECT_EQ(dib->colours[12 * 4 + 2], 0);
}

TEST_F(Resources, IconAndCursorImagesThroughTheirGroups) {
    auto icon = w16::findIconImage(0, "AppIcon", w16::ImageKind::Icon);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, 3);
    // The DIB inside an icon counts colour rows and mask rows together, so its header says twice
    // this height.
    EXPECT_EQ(icon->height, 2);
    // AND mask bottom-up: "yyy" opaque, ".y." transparent corners.
    EXPECT_EQ((std::vector<BYTE>(icon->mask.begin(), icon->mask.end())),
              (std::vector<BYTE>{0x00, 0, 0, 0, 0xA0, 0, 0, 0}));
    // A row of three 4-bit pixels is padded to four bytes and the bottom row comes first, so byte
    // 4 starts the top row: high half 0, low half 11.
    EXPECT_EQ(icon->image.bits[4], 0x0B); // top row: black (transparent), yellow 11

    auto cursor = w16::findIconImage(0, "HAND", w16::ImageKind::Cursor);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->width, 2);
    EXPECT_EQ(cursor->height, 3);
    // Counted from the top left corner, (1, 2) is the bottom right pixel of this 2 by 3 image.
    EXPECT_EQ(cursor->hotSpot.x, 1);
    EXPECT_EQ(cursor->hotSpot.y, 2);
    // Icon groups and cursor groups are separate resource types, so a cursor's name finds no icon.
    EXPECT_FALSE(w16::findIconImage(0, "HAND", w16::ImageKind::Icon));
}
