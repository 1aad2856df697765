/*
 * Starts the winprobe helper through WinExec and judges the result by its exit status and the
 * report it writes. The tests cover splitting the command line, where programs are looked for,
 * what environment a child receives, the error codes, and how ended children are collected. A test
 * waits for the child before reading its report, and the status 7 shows that winprobe ran to its
 * end.
 */
#include "kernel/command_line.h"
#include "kernel/winexec.h"
#include "kernel_test_support.h"
#include <w16/kernel.h>
#include <w16/user.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

using w16testing::KernelTest;

namespace {

TEST(CommandLine, SplitsAtBlanksWithQuotesAndNoShell) {
    using V = std::vector<std::string>;
    EXPECT_EQ(w16::splitCommandLine("ZEPHED.EXE C:\\QVN\\README.DOC"),
              (V{"ZEPHED.EXE", "C:\\QVN\\README.DOC"}));
    // Quotes may open inside a word: d"e f" becomes the single word "de f", and the blanks around
    // words vanish.
    EXPECT_EQ(w16::splitCommandLine("  a\t \"b c\"  d\"e f\"  "), (V{"a", "b c", "de f"}));
    // An empty pair of quotes still makes a word, and characters special to a shell stay plain
    // text.
    EXPECT_EQ(w16::splitCommandLine("x \"\" $(rm -rf) ; |"),
              (V{"x", "", "$(rm", "-rf)", ";", "|"}));
    EXPECT_EQ(w16::splitCommandLine(""), V{});
}

// Gives the parent automation variables of its own, which a started child must not inherit.
class WinExecTest : public KernelTest {
  protected:
    void SetUp() override {
        KernelTest::SetUp();
        ::setenv("W16_AUTOMATION", "parent-script.txt", 1);
        ::setenv("W16_AUTOMATION_OUT", "parent-out.txt", 1);
    }
    // The environment belongs to the whole process, so variables left set would reach later tests.
    void TearDown() override {
        ::unsetenv("W16_AUTOMATION");
        ::unsetenv("W16_AUTOMATION_OUT");
        ::unsetenv("W16_AUTOMATION_CHILD_WINPROBE");
        ::unsetenv("W16_AUTOMATION_CHILD_WINPROBE_OUT");
        KernelTest::TearDown();
    }
    // copy_file throws if the target exists, so a test can install to a given place only once.
    void install(const std::filesystem::path& where) {
        std::filesystem::create_directories(where.parent_path());
        std::filesystem::copy_file(W16_WINPROBE_PATH, where);
    }
    std::string report() { return get("REPORT.TXT"); }
};

TEST_F(WinExecTest, StartsAProgramByDosPathWithoutTheParentsAutomation) {
    install(host("TOOLS/WINPROBE.EXE"));
    // The report path is a host path because winprobe opens it with plain fopen, while the program
    // itself is named by DOS path.
    std::string line = "c:\\tools\\winprobe.exe " + host("REPORT.TXT") + " \"two words\" $HOME";
    UINT started = WinExec(line.c_str(), 3);
    // Results up to 31 are error codes; larger ones identify the started program.
    ASSERT_GT(started, 31u);
    EXPECT_EQ(w16::waitForProgram(started), 7);
    // The child reports getcwd, which has symbolic links resolved, so the expected path must be
    // resolved too.
    std::string cwd = std::filesystem::weakly_canonical(driveC()).string();
    EXPECT_EQ(report(), "arg=two words\narg=$HOME\nautomation=(unset)\nautomation_out=(unset)\n"
                        "cmdshow=3\ncwd=" +
                            cwd + "\n");
}

TEST_F(WinExecTest, FindsAProgramByNameInTheProgramFolderAndPassesItsOwnScript) {
    // Installed in lower case without extension and started as "WinProbe", so the search must
    // ignore case. The variable's ending is WINPROBE, the file's base name in capitals.
    install(std::filesystem::path(programs()) / "winprobe");
    ::setenv("W16_AUTOMATION_CHILD_WINPROBE", "child-script.txt", 1);
    ::setenv("W16_AUTOMATION_CHILD_WINPROBE_OUT", "child-out.txt", 1);
    std::string line = "WinProbe " + host("REPORT.TXT");
    UINT started = WinExec(line.c_str(), 1);
    ASSERT_GT(started, 31u);
    EXPECT_EQ(w16::waitForProgram(started), 7);
    EXPECT_NE(report().find("automation=child-script.txt\nautomation_out=child-out.txt\n"),
              std::string::npos)
        << report();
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
    // The bare names in the table are looked up from this directory, and the relative path starts
    // from it.
    ASSERT_EQ(_chdir(c.cwd), 0);
    std::string line = std::string(c.name) + " " + host("REPORT.TXT");
    UINT started = WinExec(line.c_str(), 1);
    ASSERT_GT(started, 31u) << c.name;
    EXPECT_EQ(w16::waitForProgram(started), 7);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgramLookup,
    ::testing::Values(
        LookupCase{"WINDOWS/WINPROBE.EXE", "C:\\", "winprobe"}, // Windows directory, ".EXE" added
        LookupCase{"WORK/winprobe", "C:\\WORK",
                   "WINPROBE.EXE"}, // current directory, ".EXE" dropped
        LookupCase{"WORK/WINPROBE.EXE", "C:\\", "c:/work/winprobe"}, // by path without extension
        LookupCase{"WORK/WINPROBE.EXE", "C:\\WORK", "..\\WORK\\WINPROBE.EXE"}));

// 2 is file not found, 3 path not found and 11 not a program. TOOLS exists and NODIR does not,
// which is the difference between the first two calls.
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

namespace {

// The children of this process that have ended and not been collected.
int zombieChildren() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "stat");
        std::string line;
        // Entries that are not processes have no such line to read, and a process may vanish
        // between the listing and the open.
        if (!std::getline(in, line)) continue;
        // The program name stands in parentheses and may itself hold blanks or ')', so the fields
        // are read from behind the last one: state first, then parent id.
        std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        int parent = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2 &&
            parent == ::getpid() && state == 'Z')
            ++count;
    }
    return count;
}

// A started program that ends is collected while its parent runs, and its exit status is
// still there for waitForProgram.
TEST_F(WinExecTest, AnEndedChildIsCollectedAndKeepsItsStatus) {
    install(host("TOOLS/WINPROBE.EXE"));
    std::string line = "c:\\tools\\winprobe.exe " + host("REPORT.TXT");
    // Starting from none makes the single one counted later this test's child.
    ASSERT_EQ(zombieChildren(), 0);
    UINT started = WinExec(line.c_str(), 1);
    ASSERT_GT(started, 31u);
    // Wait (bounded) until it has ended: it is a zombie until collected.
    for (int i = 0; i < 1000 && zombieChildren() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(zombieChildren(), 1);
    // The program's message loop finds its queue empty, and collects it on the way.
    MSG msg;
    // Bounded, so that a queue that never empties fails the test instead of hanging it.
    int waiting = 0;
    while (waiting < 100 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
        ++waiting, DispatchMessage(&msg);
    ASSERT_LT(waiting, 100);
    EXPECT_EQ(zombieChildren(), 0);
    EXPECT_FALSE(w16::reapFinishedPrograms()); // none runs any more
    // The process is already collected, so 7 can only come from the kept statuses. Asking removes
    // it, hence -1 the second time.
    EXPECT_EQ(w16::waitForProgram(started), 7);
    EXPECT_EQ(w16::waitForProgram(started), -1); // told once
}

} // namespace
