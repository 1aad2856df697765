/*
 * Tests command line splitting and WinExec by starting real copies of the winprobe program. Each
 * test installs a copy under a host directory, starts it by a DOS command line and waits for exit
 * code 7. The probe writes what it received to REPORT.TXT, which is complete only once the wait
 * has returned. Environment variables set by the fixture show what a child does and does not
 * inherit.
 */
#include "kernel/command_line.h"
#include "kernel/winexec.h"
#include "kernel_test_support.h"
#include <w16/kernel.h>

#include <cstdlib>

using w16::testing::KernelTest;

namespace {

TEST(CommandLine, SplitsAtBlanksWithQuotesAndNoShell) {
    using V = std::vector<std::string>;
    EXPECT_EQ(w16::SplitCommandLine("ZEPHED.EXE C:\\QVN\\README.DOC"), (V{"ZEPHED.EXE", "C:\\QVN\\README.DOC"}));
    // Quotes may open inside a word and only protect blanks: d"e f" becomes the single word "de
    // f".
    EXPECT_EQ(w16::SplitCommandLine("  a\t \"b c\"  d\"e f\"  "), (V{"a", "b c", "de f"}));
    // An empty pair of quotes still makes a word, while shell characters are ordinary text.
    EXPECT_EQ(w16::SplitCommandLine("x \"\" $(rm -rf) ; |"), (V{"x", "", "$(rm", "-rf)", ";", "|"}));
    EXPECT_EQ(w16::SplitCommandLine(""), V{});
}

class WinExecTest : public KernelTest {
protected:
    // Gives the parent automation settings of its own, so that a child which simply inherited the
    // environment would be caught.
    void SetUp() override {
        KernelTest::SetUp();
        ::setenv("W16_AUTOMATION", "parent-script.txt", 1);
        ::setenv("W16_AUTOMATION_OUT", "parent-out.txt", 1);
    }
    // The environment belongs to the whole process, so whatever a test set is removed here before
    // the next one runs.
    void TearDown() override {
        ::unsetenv("W16_AUTOMATION");
        ::unsetenv("W16_AUTOMATION_OUT");
        ::unsetenv("W16_AUTOMATION_CHILD_WINPROBE");
        ::unsetenv("W16_AUTOMATION_CHILD_WINPROBE_OUT");
        KernelTest::TearDown();
    }
    // Copies the built probe to a host path, making its folders first because copy_file does not
    // create them.
    void install(const std::filesystem::path& where) {
        std::filesystem::create_directories(where.parent_path());
        std::filesystem::copy_file(W16_WINPROBE_PATH, where);
    }
    std::string report() { return get("REPORT.TXT"); }
};

TEST_F(WinExecTest, StartsAProgramByDosPathWithoutTheParentsAutomation) {
    install(host("TOOLS/WINPROBE.EXE"));
    std::string line = "c:\\tools\\winprobe.exe " + host("REPORT.TXT") + " \"two words\" $HOME";
    UINT started = WinExec(line.c_str(), 3);
    // Values up to 31 are error codes; larger ones identify the started program.
    ASSERT_GT(started, 31u);
    EXPECT_EQ(w16::WaitForProgram(started), 7);
    // The child reports its directory through getcwd, which has links resolved, so the expected
    // path is made canonical as well.
    std::string cwd = std::filesystem::weakly_canonical(driveC()).string();
    EXPECT_EQ(report(), "arg=two words\narg=$HOME\nautomation=(unset)\nautomation_out=(unset)\n"
                        "cmdshow=3\ncwd=" + cwd + "\n");
}

TEST_F(WinExecTest, FindsAProgramByNameInTheProgramFolderAndPassesItsOwnScript) {
    // Installed in lower case without an extension, yet found below as "WinProbe", so the lookup
    // must ignore case.
    install(std::filesystem::path(programs()) / "winprobe");
    ::setenv("W16_AUTOMATION_CHILD_WINPROBE", "child-script.txt", 1);
    ::setenv("W16_AUTOMATION_CHILD_WINPROBE_OUT", "child-out.txt", 1);
    std::string line = "WinProbe " + host("REPORT.TXT");
    UINT started = WinExec(line.c_str(), 1);
    ASSERT_GT(started, 31u);
    EXPECT_EQ(w16::WaitForProgram(started), 7);
    EXPECT_NE(report().find("automation=child-script.txt\nautomation_out=child-out.txt\n"),
              std::string::npos) << report();
}

struct LookupCase {
    const char* installedAs; // below drive C
    const char* cwd;
    const char* name; // as the command line gives it
};

class ProgramLookup : public WinExecTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(ProgramLookup, FindsTheProgramFile) {
    const LookupCase& c = GetParam();
    install(host(c.installedAs));
    // Set before WinExec, since the current directory is one of the places searched and the start
    // for relative paths.
    ASSERT_EQ(_chdir(c.cwd), 0);
    std::string line = std::string(c.name) + " " + host("REPORT.TXT");
    UINT started = WinExec(line.c_str(), 1);
    ASSERT_GT(started, 31u) << c.name;
    EXPECT_EQ(w16::WaitForProgram(started), 7);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgramLookup,
    ::testing::Values(LookupCase{"WINDOWS/WINPROBE.EXE", "C:\\", "winprobe"},       // Windows directory, ".EXE" added
                      LookupCase{"WORK/winprobe", "C:\\WORK", "WINPROBE.EXE"},      // current directory, ".EXE" dropped
                      LookupCase{"WORK/WINPROBE.EXE", "C:\\", "c:/work/winprobe"},  // by path without extension
                      LookupCase{"WORK/WINPROBE.EXE", "C:\\WORK", "..\\WORK\\WINPROBE.EXE"}));

// A missing file gives 2, a missing directory 3, and a file that exists but may not be executed
// 11. A bare name has no directory to blame, so it gives 2.
TEST_F(WinExecTest, ReportsTheDocumentedErrors) {
    put("TOOLS/README.TXT", "not a program");
    EXPECT_EQ(WinExec("C:\\TOOLS\\NONE.EXE", 1), 2u);
    EXPECT_EQ(WinExec("C:\\NODIR\\X.EXE", 1), 3u);
    EXPECT_EQ(WinExec("C:\\TOOLS\\README.TXT", 1), 11u);
    EXPECT_EQ(WinExec("nosuchprogram", 1), 2u);
    EXPECT_EQ(WinExec("", 1), 2u);
    EXPECT_EQ(WinExec(nullptr, 1), 2u);
}

} // namespace
