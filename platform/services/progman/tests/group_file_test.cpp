/*
 * Covers the text form of a program group, a [Group] section and [Item] sections of key=value
 * lines. One test writes a group with formatGroupFile and reads it back with parseGroupFile; the
 * others hand the parser damaged, nameless or oversized text. Together they pin down that bad
 * parts are dropped or given defaults, while a missing group name leaves no group at all.
 */
#include "services/progman/group_file.h"

#include <gtest/gtest.h>

using namespace w16::progman;

TEST(GroupFile, ReadsBackWhatItWrote) {
    ProgramGroup g;
    g.name = "Quorvane";
    g.showCmd = 3;
    ProgramItem a;
    a.name = "Read Me";
    a.command = "C:\\QVN\\ZEPHED.EXE  README.DOC";
    a.iconPath = "C:\\QVN\\VANTRM.ICO";
    a.iconIndex = 2;
    a.x = 10;
    a.y = 20;
    a.workingDir = "C:\\QVN";
    a.hotkey = 77;
    a.minimize = true;
    // Only name and command are set, so the -1 read back for x below shows that an unset position
    // survives the round trip.
    ProgramItem b;
    b.name = "Quorvane";
    b.command = "C:\\QVN\\VANT.EXE";
    g.items = {a, b};
    auto back = parseGroupFile(formatGroupFile(g));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "Quorvane");
    EXPECT_EQ(back->showCmd, 3);
    ASSERT_EQ(back->items.size(), 2u);
    const ProgramItem& r = back->items[0];
    EXPECT_EQ(r.name, a.name);
    EXPECT_EQ(r.command, a.command);
    EXPECT_EQ(r.iconPath, a.iconPath);
    EXPECT_EQ(r.iconIndex, 2);
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.y, 20);
    EXPECT_EQ(r.workingDir, a.workingDir);
    EXPECT_EQ(r.hotkey, 77);
    EXPECT_TRUE(r.minimize);
    EXPECT_EQ(back->items[1].x, -1);
}

TEST(GroupFile, GarbageIsReadAsFarAsItMakesSense) {
    const char* text = "\x01\x02 binary junk\n"
                       "[Group]\r\nName = Tools \r\nShowCmd=banana\n"
                       "no equals sign here\n"
                       "[Item]\nName=Good\nCommand=GOOD.EXE\nPosition=5\nIconIndex=x\n"
                       "[Item]\nName=No command\n"
                       "[Other]\nCommand=IGNORED.EXE\n"
                       "[Item]\nCommand=UNNAMED.EXE\n"
                       "[Item\nCommand=BROKEN.EXE\n";
    // An item lives by its command: the one with just a name is dropped, the one with just a
    // command takes it as its name. Position=5 is incomplete and leaves x at -1, and the lines
    // under [Other] and under the unclosed [Item add no item.
    auto g = parseGroupFile(text);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->name, "Tools");
    EXPECT_EQ(g->showCmd, 1);
    ASSERT_EQ(g->items.size(), 2u);
    EXPECT_EQ(g->items[0].name, "Good");
    EXPECT_EQ(g->items[0].x, -1);
    EXPECT_EQ(g->items[0].iconIndex, 0);
    EXPECT_EQ(g->items[1].name, "UNNAMED.EXE");
}

TEST(GroupFile, WithoutAGroupNameThereIsNoGroup) {
    EXPECT_FALSE(parseGroupFile(""));
    EXPECT_FALSE(parseGroupFile("[Item]\nCommand=A.EXE\n"));
    EXPECT_FALSE(parseGroupFile("[Group]\nName=\n"));
}

TEST(GroupFile, ValuesAndItemCountsAreBounded) {
    // The name is cut from 1000 characters to 255 and the 10 surplus items are left out, but the
    // group is still returned.
    std::string text = "[Group]\nName=" + std::string(1000, 'n') + "\n";
    for (std::size_t i = 0; i < kMaxItemsPerGroup + 10; ++i)
        text += "[Item]\nCommand=A.EXE\n";
    auto g = parseGroupFile(text);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->name.size(), 255u);
    EXPECT_EQ(g->items.size(), kMaxItemsPerGroup);
}
