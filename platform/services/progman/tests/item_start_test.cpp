/*
 * Checks how an item's command line becomes a running program. resolveDocument is run on a table
 * of command lines, to see which program is put in front of a document. startCommand is run for
 * real on a probe program that writes its arguments and current directory to a file, and once on a
 * program that does not exist. Each test makes its own ProgmanEnvironment first, so that drive C
 * is a scratch folder.
 */
#include "kernel/winexec.h"
#include "progman_env.h"
#include "services/progman/item_start.h"
#include <w16/kernel.h>
#include <w16/user.h>

#include <gtest/gtest.h>

using namespace w16::progman;
using w16testing::ProgmanEnvironment;
using w16testing::readHostFile;

struct Association {
    const char* command;
    const char* started;
};

class DocumentAssociation : public ::testing::TestWithParam<Association> {};

TEST_P(DocumentAssociation, PicksTheProgram) {
    ProgmanEnvironment env;
    // The ^.doc gives way to the document's path as typed, so README.DOC keeps its upper case.
    WriteProfileString("Extensions", "doc", "zephed.exe ^.doc");
    EXPECT_EQ(resolveDocument(GetParam().command), GetParam().started);
}

// The first word decides: ZEPHED.EXE with a document behind it stays as it is. The dot in the
// folder TOOLS.D is no extension, .XYZ has no program, and .HLP gets winhelp.exe although the test
// registers doc alone.
INSTANTIATE_TEST_SUITE_P(
    Extensions, DocumentAssociation,
    ::testing::Values(Association{"C:\\QVN\\VANT.EXE", "C:\\QVN\\VANT.EXE"},
                      Association{"C:\\QVN\\ZEPHED.EXE  README.DOC",
                                  "C:\\QVN\\ZEPHED.EXE  README.DOC"},
                      Association{"C:\\QVN\\VANT.HLP", "winhelp.exe C:\\QVN\\VANT.HLP"},
                      Association{"C:\\QVN\\README.DOC", "zephed.exe C:\\QVN\\README.DOC"},
                      Association{"C:\\QVN\\DATA.XYZ", "C:\\QVN\\DATA.XYZ"},
                      Association{"C:\\TOOLS.D\\RUN", "C:\\TOOLS.D\\RUN"}));

TEST(StartCommand, RunsTheProgramInTheItemsDirectory) {
    ProgmanEnvironment env;
    std::filesystem::create_directories(env.driveC() + "/QVN");
    std::string out = env.scratch().path() + "/probe.txt";
    char probe[260];
    std::snprintf(probe, sizeof probe, "Z:%s", W16_WINPROBE_PATH);
    std::string command = std::string(probe) + " " + out + " README.DOC";
    char before[144];
    _getcwd(before, sizeof before);
    UINT started = startCommand(command, "C:\\QVN", SW_SHOWNORMAL);
    // WinExec's convention: values up to 31 are errors, larger ones identify the started program.
    ASSERT_GT(started, 31u);
    // Waiting comes before reading the file, so that the probe has finished writing it.
    EXPECT_EQ(w16::waitForProgram(started), 7);
    std::string text = readHostFile(out);
    EXPECT_NE(text.find("arg=README.DOC\n"), std::string::npos);
    EXPECT_NE(text.find("cwd=" + env.driveC() + "/QVN\n"), std::string::npos) << text;
    char cwd[144];
    _getcwd(cwd, sizeof cwd);
    EXPECT_STREQ(cwd, before); // the caller's directory is given back
}

TEST(StartCommand, AMissingProgramFailsWithItsName) {
    ProgmanEnvironment env;
    UINT result = startCommand("C:\\QVN\\NOWHERE.EXE x", "", SW_SHOWNORMAL);
    EXPECT_LE(result, 31u);
    // The message quotes the program alone, without its argument x.
    EXPECT_NE(startFailureText("C:\\QVN\\NOWHERE.EXE x", result).find("'C:\\QVN\\NOWHERE.EXE'"),
              std::string::npos);
}
