// Where printed files go by default: the user's documents folder, found the way the
// desktop finds it, else the home folder.
#include "services/commdlg/print/documents_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace w16;

// Checks the search for the documents folder in two parts. The table feeds texts in the form of
// user-dirs.dirs to documentsDirFromUserDirs with a fixed home folder, and nullopt stands for a
// line that gives no usable folder. The fixture then points HOME at a temporary folder and calls
// hostDocumentsFolder as one source after another is added.
struct UserDirsCase {
    const char* text;
    std::optional<std::string> expected;
};

class UserDirsTest : public ::testing::TestWithParam<UserDirsCase> {};

TEST_P(UserDirsTest, TheDocumentsLine) {
    EXPECT_EQ(documentsDirFromUserDirs(GetParam().text, "/home/ann"), GetParam().expected);
}

// Of two matching lines the last one counts, and a carriage return at the end is dropped. Relative
// paths, commands and variables other than $HOME give no folder.
INSTANTIATE_TEST_SUITE_P(
    Lines, UserDirsTest,
    ::testing::Values(
        UserDirsCase{"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                     "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
                     "/home/ann/Dokumente"},
        UserDirsCase{"XDG_DOCUMENTS_DIR=\"/srv/papers\"\r\n", "/srv/papers"},
        UserDirsCase{"XDG_DOCUMENTS_DIR=\"$HOME\"", "/home/ann"},
        UserDirsCase{"XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"", "/home/ann/b"},
        UserDirsCase{"XDG_DOCUMENTS_DIR=relative/path\n", std::nullopt},
        UserDirsCase{"XDG_DOCUMENTS_DIR=\"$(rm -rf /)\"\n", std::nullopt},
        UserDirsCase{"XDG_DOCUMENTS_DIR=\"$OTHER/x\"\n", std::nullopt},
        UserDirsCase{"# XDG_DOCUMENTS_DIR=\"/commented\"\n", std::nullopt},
        UserDirsCase{"", std::nullopt}));

class DocumentsFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "w16docsXXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs the string's own buffer.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // Just the variables that were set are saved, so TearDown has to unset XDG_DOCUMENTS_DIR
        // itself before it restores them.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"})
            if (const char* v = std::getenv(name)) saved.emplace_back(name, v);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DOCUMENTS_DIR");
        setenv("HOME", root.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_DOCUMENTS_DIR");
        for (auto& [name, value] : saved)
            setenv(name.c_str(), value.c_str(), 1);
        std::filesystem::remove_all(root);
    }
    std::string root;
    std::vector<std::pair<std::string, std::string>> saved;
};

TEST_F(DocumentsFolderTest, EnvironmentThenUserDirsThenHome) {
    EXPECT_EQ(hostDocumentsFolder(), root) << "nothing set: the home folder";
    std::filesystem::create_directories(root + "/.config");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next lookup.
    std::ofstream(root + "/.config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
    EXPECT_EQ(hostDocumentsFolder(), root) << "a folder that does not exist is not used";
    std::filesystem::create_directories(root + "/Papers");
    EXPECT_EQ(hostDocumentsFolder(), root + "/Papers");
    std::filesystem::create_directories(root + "/Elsewhere");
    // The user-dirs file still names Papers, so this shows that the environment comes first.
    setenv("XDG_DOCUMENTS_DIR", (root + "/Elsewhere").c_str(), 1);
    EXPECT_EQ(hostDocumentsFolder(), root + "/Elsewhere");
}
