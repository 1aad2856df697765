// The rate program's resources as the program will load them.
#include "../res/resource.h"

#include <gtest/gtest.h>
#include <w16/gdi.h>
#include <w16/modules.h>
#include <w16/resources.h>
#include <w16/styles.h>
#include <w16/user.h>
#include <w16/vkeys.h>
#include <w16testing/resources.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

// A null module name means the running program, so the resources must be linked into the test
// program itself. The same holds for the other helpers.
std::vector<BYTE> Raw(WORD id, LPCSTR type) {
    return w16testing::rawResource(GetModuleHandle(nullptr), id, type);
}

std::vector<w16testing::MenuItem> Menu(WORD id) {
    // A missing menu becomes an empty list, so the size checks in the tests fail instead of an
    // empty result being dereferenced.
    auto items = w16testing::menuResource(GetModuleHandle(nullptr), id);
    return items ? *items : std::vector<w16testing::MenuItem>{};
}

std::string Text(WORD id) {
    char buffer[256];
    // LoadString returns the length without the NUL, and 0 for an unknown id, which therefore
    // reads as an empty text.
    int n = LoadString(GetModuleHandle(nullptr), id, buffer, sizeof buffer);
    return std::string(buffer, n > 0 ? n : 0);
}

} // namespace

TEST(VantResources, EveryClassMenuHasFileTypeAndARightAlignedHelp) {
    struct Case {
        WORD menu;
        std::vector<std::string> popups;
    } cases[] = {
        {IDM_SIMPLE, {"&File", "&Type", "&Mail", "&Help"}},
        {IDM_EXPRESS, {"&File", "&Type", "&Mail", "&Express", "&Help"}},
        {IDM_PRIORITY, {"&File", "&Type", "&Mail", "&Zone", "&Help"}},
        {IDM_FIRSTCLASS, {"&File", "&Type", "&Mail", "&Firstclass", "&Help"}},
        {IDM_FOREIGN, {"&File", "&Type", "&Mail", "Countries", "&Help"}},
        {IDM_FOURTHCLASS, {"&File", "&Type", "&Mail", "&Zone", "&Help"}},
    };
    for (const Case& c : cases) {
        std::vector<w16testing::MenuItem> bar = Menu(c.menu);
        // The sizes must match before the loop indexes both lists with i.
        ASSERT_EQ(bar.size(), c.popups.size()) << "menu " << c.menu;
        for (std::size_t i = 0; i < bar.size(); ++i)
            EXPECT_EQ(bar[i].text, c.popups[i]) << "menu " << c.menu;
        // Help must stay last in each bar, with its separator third and the About command fourth.
        const w16testing::MenuItem& help = bar.back();
        EXPECT_TRUE(help.flags & MF_HELP) << "menu " << c.menu;
        ASSERT_EQ(help.children.size(), 4u);
        EXPECT_TRUE(help.children[2].isSeparator());
        EXPECT_EQ(help.children[3].id, ID_APP_ABOUT);
        EXPECT_EQ(bar[1].children.size(), 10u) << "the Type popup is the same everywhere";
    }
    std::vector<w16testing::MenuItem> first = Menu(IDM_FIRSTCLASS);
    // The blank at the end belongs to the resource text and has to be matched.
    EXPECT_EQ(first[3].children[5].text, "Presorted 3/5 ZIP+4 Barcoded ");
    EXPECT_EQ(first[3].children[5].id, ID_CHOICE5);
    std::vector<w16testing::MenuItem> fourth = Menu(IDM_FOURTHCLASS);
    // Position and command go together here: entry 0 is Local and entry 8 is Zone 8 with
    // ID_CHOICE8. An entry inserted in between would shift the zones against their commands.
    ASSERT_EQ(fourth[3].children.size(), 9u);
    EXPECT_EQ(fourth[3].children[0].text, "&Local");
    EXPECT_EQ(fourth[3].children[8].text, "Zone &8");
    EXPECT_EQ(fourth[3].children[8].id, ID_CHOICE8);
    EXPECT_EQ(Menu(IDM_FOREIGN)[3].children.back().id, ID_FINDCOUNTRY);
}

TEST(VantResources, F1IsTheProgramHelpWithoutHighlightingTheMenu) {
    auto accelerators = w16testing::acceleratorResource(GetModuleHandle(nullptr), IDR_MAINFRAME);
    ASSERT_TRUE(accelerators);
    ASSERT_EQ(accelerators->size(), 1u);
    EXPECT_EQ((*accelerators)[0].key, VK_F1);
    EXPECT_EQ((*accelerators)[0].command, ID_PROGRAMHELP);
    // The mask checks that both flags are set and ignores other bits, such as the one that marks
    // the last entry of an accelerator table. Without FVIRTKEY the key would be taken as a
    // character code and not as F1.
    EXPECT_EQ((*accelerators)[0].flags & (FVIRTKEY | FNOINVERT), FVIRTKEY | FNOINVERT);
}

TEST(VantResources, PromptsAndTexts) {
    // The texts are compared as stored, so the free-space entry is still a format string: with 42
    // it would print "42% Free".
    struct Case {
        WORD id;
        const char* text;
    } cases[] = {
        {IDR_MAINFRAME, "Quorvane"},
        {ID_FIRSTCLASS, "First Class Mail"},
        {610, "Other Mail"},
        {ID_PROGRAMHELP, "(Help using QVN"},
        {ID_PARCEL, "Package"},
        {ID_COMPARERATES, "Compare rates"},
        {ID_STATUS_READY, "Ready"},
        {IDS_PERCENTFREE, "%u%% Free"},
        {ID_SMALLPACKETS, "Printed Matter and Small Packets"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.id), c.text) << c.id;
}

TEST(VantResources, TheWeightBarHasItsFieldsInTabOrder) {
    auto bar = w16testing::dialogResource(GetModuleHandle(nullptr), IDD_WEIGHTBAR);
    ASSERT_TRUE(bar);
    // Dialog sizes are in dialog units, which scale with the dialog's font, so these are not
    // pixels.
    EXPECT_EQ(bar->cx, 77);
    EXPECT_EQ(bar->cy, 117);
    EXPECT_EQ(bar->faceName, "MS Sans Serif");
    ASSERT_EQ(bar->items.size(), 8u);
    // Tab follows the order of the items in the template, so ounces come before pounds.
    EXPECT_EQ(bar->items[0].id, IDC_OUNCES);
    EXPECT_EQ(bar->items[1].id, IDC_POUNDS);
    EXPECT_TRUE(bar->items[0].style & WS_TABSTOP);
    // The postage field is only for output: it is read-only and Tab passes over it.
    const w16testing::DialogItem& due = bar->items[4];
    EXPECT_EQ(due.id, IDC_POSTAGEDUE);
    EXPECT_TRUE(due.style & ES_READONLY);
    EXPECT_FALSE(due.style & WS_TABSTOP);
    EXPECT_EQ(due.y, 74);

    auto about = w16testing::dialogResource(GetModuleHandle(nullptr), IDD_ABOUTBOX);
    ASSERT_TRUE(about);
    EXPECT_EQ(about->caption, "About Quorvane");
    // \x99 is the trademark sign in the Windows character set; the blank after it also ends the
    // hex escape.
    EXPECT_EQ(about->items[2].text, "Quorvane\x99  v1.50");
    // For these dialogs only their presence is checked, not their layout.
    for (WORD id : {IDD_BANNER, IDD_COMPARE, IDD_PREFERENCES, IDD_COUNTRIES, IDD_FOREIGNCOMPARE,
                    IDD_FEES, IDD_SECONDCLASS, IDD_THIRDCLASS})
        EXPECT_TRUE(w16testing::dialogResource(GetModuleHandle(nullptr), id)) << id;
}

TEST(VantResources, GlyphBitmapsAreFourBitStripsOf16By15) {
    struct Case {
        WORD id;
        int glyphs;
    } cases[] = {{IDB_TOOLBAR, 14}, {IDB_ZONES, 9}, {IDB_PALETTE, 14},
                 {114, 4},          {115, 9},       {116, 7}};
    for (const Case& c : cases) {
        std::vector<BYTE> dib = Raw(c.id, RT_BITMAP);
        // Guards the copy below: a missing bitmap would have fewer bytes than the header. A bitmap
        // resource begins with the info header, without the file header of a .bmp file.
        ASSERT_GE(dib.size(), sizeof(BITMAPINFOHEADER)) << c.id;
        BITMAPINFOHEADER header;
        std::memcpy(&header, dib.data(), sizeof header);
        // Glyphs stand side by side, 16 pixels each, so a strip of 14 is 224 wide. Adding a glyph
        // to a bitmap means changing its count here.
        EXPECT_EQ(header.biWidth, 16 * c.glyphs) << c.id;
        EXPECT_EQ(header.biHeight, 15) << c.id;
        EXPECT_EQ(header.biBitCount, 4) << c.id;
    }
    HICON icon = LoadIcon(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDR_MAINFRAME));
    EXPECT_NE(icon, 0);
    // An unknown id must give 0, which shows that the check above can tell a found icon from a
    // missing one.
    EXPECT_EQ(LoadIcon(GetModuleHandle(nullptr), MAKEINTRESOURCE(999)), 0);
}
