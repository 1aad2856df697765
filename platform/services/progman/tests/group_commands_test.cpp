// The installer's commands carried out on the groups, the files and the desktop entries.
#include "progman_env.h"
#include "services/progman/group_commands.h"
#include "services/progman/group_file.h"

#include <gtest/gtest.h>

using namespace w16::progman;
using w16testing::hostFileExists;
using w16testing::ProgmanEnvironment;
using w16testing::readHostFile;

namespace {

// What setup sends for an installation to C:\QVN, in its order.
const std::vector<std::string>& installCommands() {
    // The order matters: each DeleteItem comes right before the AddItem of the same name, so a
    // repeated run replaces items instead of doubling them. The two blanks after ZEPHED.EXE belong
    // to the command and are expected back unchanged.
    static const std::vector<std::string> commands = {
        "[creategroup(Quorvane, qvn)]",
        "[DeleteItem(Quorvane)]",
        "[AddItem(C:\\QVN\\VANT.EXE, Quorvane )]",
        "[DeleteItem(Read Me)]",
        "[AddItem(C:\\QVN\\ZEPHED.EXE  README.DOC, Read Me, C:\\QVN\\VANTRM.ICO )]",
        "[DeleteItem(Using QVN)]",
        "[AddItem(C:\\QVN\\VANT.HLP, Using QVN, C:\\QVN\\VANTHLP.ICO )]",
    };
    return commands;
}

std::vector<std::string> itemNames(const ProgramGroup& g) {
    std::vector<std::string> names;
    for (const ProgramItem& i : g.items)
        names.push_back(i.name);
    return names;
}

// Members are built in the order they are declared: env has to set up the scratch drive first,
// then store, and commands takes from both. Tests run strings through commands and look at the
// outcome in store or on disk.
struct Fixture {
    ProgmanEnvironment env;
    GroupStore store;
    GroupCommands commands{store, env.mirror()};
    std::vector<bool> install() {
        std::vector<bool> results;
        for (const std::string& c : installCommands())
            results.push_back(commands.execute(c));
        return results;
    }
    std::optional<ProgramGroup> groupOnDisk() {
        // Reads the file and not store, so it shows what was really saved. A missing file reads as
        // an empty string, which parses to no group.
        return parseGroupFile(readHostFile(env.windowsDir() + "/QVN.GRP"));
    }
};

} // namespace

TEST(InstallCommands, BuildTheGroupInItsFileAndTheDesktop) {
    Fixture f;
    auto results = f.install();
    // The DeleteItems of a first installation find nothing to delete.
    EXPECT_EQ(results, (std::vector<bool>{true, false, true, false, true, false, true}));
    auto g = f.groupOnDisk();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->name, "Quorvane");
    EXPECT_EQ(itemNames(*g), (std::vector<std::string>{"Quorvane", "Read Me", "Using QVN"}));
    EXPECT_EQ(g->items[1].command, "C:\\QVN\\ZEPHED.EXE  README.DOC");
    EXPECT_EQ(g->items[1].iconPath, "C:\\QVN\\VANTRM.ICO");
    // No command names a working directory; it is taken from the program's path, C:\QVN\ZEPHED.EXE
    // giving C:\QVN.
    EXPECT_EQ(g->items[1].workingDir, "C:\\QVN");
    EXPECT_NE(readHostFile(f.env.windowsDir() + "/PROGMAN.INI").find("Group1=C:\\WINDOWS\\QVN.GRP"),
              std::string::npos);
    // A stem is w16, the group and the item in lower case, with blanks as hyphens. The PNGs are
    // expected although this test puts no icon file or program into C:\QVN.
    for (const char* stem :
         {"w16-quorvane-quorvane", "w16-quorvane-read-me", "w16-quorvane-using-qvn"}) {
        EXPECT_TRUE(hostFileExists(f.env.applications() + "/" + stem + ".desktop")) << stem;
        EXPECT_TRUE(hostFileExists(f.env.icons() + "/32x32/apps/" + stem + ".png")) << stem;
    }
}

TEST(InstallCommands, TwiceLeaveOneItemOfEachName) {
    Fixture f;
    f.install();
    auto second = f.install();
    // Now each DeleteItem finds its item, so all seven succeed. Deleting and appending in turn
    // takes the order from Q,R,U to R,U,Q, then to U,Q,R and back to Q,R,U.
    EXPECT_EQ(second, std::vector<bool>(7, true));
    auto g = f.groupOnDisk();
    ASSERT_TRUE(g);
    EXPECT_EQ(itemNames(*g), (std::vector<std::string>{"Quorvane", "Read Me", "Using QVN"}));
}

TEST(UninstallCommand, RemovesTheGroupItsFileAndItsEntries) {
    Fixture f;
    f.install();
    EXPECT_TRUE(f.commands.execute("[DeleteGroup(Quorvane)]"));
    EXPECT_FALSE(hostFileExists(f.env.windowsDir() + "/QVN.GRP"));
    EXPECT_EQ(readHostFile(f.env.windowsDir() + "/PROGMAN.INI").find("QVN.GRP"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(f.env.applications()));
    EXPECT_FALSE(f.commands.execute("[DeleteGroup(Quorvane)]"));
}

TEST(ExecuteString, AMalformedOneChangesNothing) {
    Fixture f;
    f.install();
    std::string before = readHostFile(f.env.windowsDir() + "/QVN.GRP");
    // The DeleteItem is well formed, but the whole string is parsed before anything runs, so the
    // bad number in the second command keeps Read Me in place.
    EXPECT_FALSE(f.commands.execute("[DeleteItem(Read Me)][AddItem(x.exe, y, z, notanumber)]"));
    EXPECT_FALSE(f.commands.execute("[DeleteGroup(Quorvane)"));
    EXPECT_EQ(readHostFile(f.env.windowsDir() + "/QVN.GRP"), before);
}

TEST(ExecuteString, AddItemNeedsACurrentGroup) {
    Fixture f;
    EXPECT_FALSE(f.commands.execute("[AddItem(C:\\A.EXE, A)]"));
    EXPECT_TRUE(f.store.groups().empty());
}

TEST(ExecuteString, ShowGroupChoosesWhereItemsGo) {
    Fixture f;
    ASSERT_TRUE(f.commands.execute("[CreateGroup(One)][CreateGroup(Two)]"));
    // CreateGroup left Two current; ShowGroup switches to One, found despite the lower case,
    // before the AddItem in the same string runs.
    ASSERT_TRUE(f.commands.execute("[ShowGroup(one, 1)][AddItem(C:\\A.EXE, A)]"));
    EXPECT_EQ(f.store.find("One")->items.size(), 1u);
    EXPECT_TRUE(f.store.find("Two")->items.empty());
    EXPECT_FALSE(f.commands.execute("[ShowGroup(Three, 1)]"));
}

TEST(ExecuteString, ReplaceItemPutsTheNextItemInItsPlace) {
    Fixture f;
    ASSERT_TRUE(f.commands.execute(
        "[CreateGroup(G)][AddItem(A.EXE,A)][AddItem(B.EXE,B)][AddItem(C.EXE,C)]"));
    // ReplaceItem removes B and keeps its place, index 1, for the next AddItem, which would
    // otherwise append after C.
    ASSERT_TRUE(f.commands.execute("[ReplaceItem(B)][AddItem(NEW.EXE,New)]"));
    EXPECT_EQ(itemNames(*f.store.find("G")), (std::vector<std::string>{"A", "New", "C"}));
}

TEST(ExecuteString, AnAddedItemWithoutTitleIsNamedAfterItsProgram) {
    Fixture f;
    ASSERT_TRUE(f.commands.execute("[CreateGroup(G)][AddItem(C:\\TOOLS\\CALC.EXE)]"));
    EXPECT_EQ(f.store.find("G")->items[0].name, "CALC");
    EXPECT_EQ(f.store.find("G")->items[0].workingDir, "C:\\TOOLS");
}

TEST(ExecuteString, GroupFilesStayInTheWindowsDirectory) {
    Fixture f;
    // Of the given file only the last path component counts, in upper case and with .GRP added.
    // The second group asks for a name already taken and gets a 1 appended.
    ASSERT_TRUE(f.commands.execute("[CreateGroup(Evil, ..\\..\\..\\etc\\passwd)]"));
    EXPECT_EQ(f.store.find("Evil")->file, "C:\\WINDOWS\\PASSWD.GRP");
    ASSERT_TRUE(f.commands.execute("[CreateGroup(Other, passwd)]"));
    EXPECT_EQ(f.store.find("Other")->file, "C:\\WINDOWS\\PASSWD1.GRP");
}

TEST(GroupStore, AReloadReadsWhatWasSaved) {
    Fixture f;
    f.install();
    ASSERT_TRUE(f.commands.execute("[CreateGroup(Second)][AddItem(C:\\B.EXE, B)]"));
    // A second store starts without groups and sees only the files, so it proves that the first
    // one had saved its changes.
    GroupStore fresh;
    fresh.load();
    ASSERT_EQ(fresh.groups().size(), 2u);
    EXPECT_EQ(fresh.groups()[0].name, "Quorvane");
    EXPECT_EQ(fresh.groups()[1].items.size(), 1u);
    // Reload replaces the groups in memory; were they added to the old ones, there would be four.
    EXPECT_TRUE(f.commands.execute("[Reload]"));
    EXPECT_EQ(f.store.groups().size(), 2u);
}

TEST(GroupStore, AGroupFileWithGarbageLosesOnlyWhatMakesNoSense) {
    Fixture f;
    f.install();
    std::string path = f.env.windowsDir() + "/QVN.GRP";
    std::string text = readHostFile(path);
    // Goes in before the first real item. The broken item has a name but no command and is
    // dropped, while the three after it survive. Without an [Item] in the text insert would throw,
    // so install has to run first.
    text.insert(text.find("[Item]"), "\x7f\x01garbage\n[Item]\nName=broken\n");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    GroupStore fresh;
    fresh.load();
    ASSERT_EQ(fresh.groups().size(), 1u);
    EXPECT_EQ(itemNames(fresh.groups()[0]),
              (std::vector<std::string>{"Quorvane", "Read Me", "Using QVN"}));
}
