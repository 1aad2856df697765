// Modules: the program's module, LoadLibrary/FreeLibrary of a real shared library beside
// the test program, GetProcAddress by ordinal and by name, and starting a WinMain twice.
#include "kernel/dos_paths.h"
#include "kernel/instance.h"
#include "kernel/module_program.h"
#include "kernel/settings.h"

#include <w16/modules.h>
#include <w16/resources.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using IntFn = int (*)(int);

// A directory of this test process alone: ctest runs the cases side by side.
std::filesystem::path scratch() {
    // This only names the directory; a test that puts files there creates it first.
    return std::filesystem::temp_directory_path() /
           ("w16-modules-test-" + std::to_string(getpid()));
}

// The instance is a member, so it exists before SetUp overrides the settings and is destroyed only
// after TearDown has removed the scratch directory.
class Modules : public testing::Test {
  protected:
    void SetUp() override {
        w16::Settings settings = w16::Settings::fromEnvironment();
        settings.driveC = (scratch() / "c").string();
        w16::overrideSettings(settings);
    }
    void TearDown() override {
        // Many loads need no scratch files, so the directory may not exist; the error_code form
        // keeps cleanup from throwing.
        std::error_code ignored;
        std::filesystem::remove_all(scratch(), ignored);
    }
    w16::Instance instance;
};

// Module 0 means the running program. The string is built from the returned length, so a failed
// call gives an empty one.
std::string dosName(HINSTANCE module) {
    char buffer[512];
    int n = GetModuleFileName(module, buffer, sizeof buffer);
    return std::string(buffer, n > 0 ? n : 0);
}

} // namespace

TEST_F(Modules, LoadLibraryFindsTheLibraryBesideTheProgramByNameInAnyCase) {
    HINSTANCE lib = LoadLibrary("testlib");
    // Values from 32 up are module handles; smaller ones are error numbers, so this check guards
    // everything that follows.
    ASSERT_GE(lib, 32);
    EXPECT_EQ(GetModuleUsage(lib), 1);
    EXPECT_EQ(LoadLibrary("TestLib.dll"), lib);
    EXPECT_EQ(GetModuleUsage(lib), 2);
    EXPECT_EQ(GetModuleHandle("TESTLIB"), lib);
    // A null name asks for the program's own module.
    EXPECT_NE(GetModuleHandle(nullptr), lib);
}

TEST_F(Modules, LoadLibraryByDosPathIsTheSameModuleAsByName) {
    std::string dos = w16::hostToDosPath(std::string(W16_TEST_BIN_DIR) + "/TESTLIB.DLL");
    HINSTANCE byPath = LoadLibrary(dos.c_str());
    ASSERT_GE(byPath, 32);
    EXPECT_EQ(LoadLibrary("testlib"), byPath);
    // Both routes must add to one count. Two separate modules for one file would each show 1 here.
    EXPECT_EQ(GetModuleUsage(byPath), 2);
}

TEST_F(Modules, ALoadedLibraryIsFoundByNameWhereverItWasLoadedFrom) {
    // The copy gets a name of its own and lies away from the program, so the plain name below has
    // to be matched against the modules already loaded.
    std::filesystem::path copyDir = scratch() / "lib";
    std::filesystem::create_directories(copyDir);
    std::filesystem::copy_file(std::filesystem::path(W16_TEST_BIN_DIR) / "TESTLIB.DLL",
                               copyDir / "OTHERLIB.DLL",
                               std::filesystem::copy_options::overwrite_existing);
    HINSTANCE lib = LoadLibrary(w16::hostToDosPath((copyDir / "OTHERLIB.DLL").string()).c_str());
    ASSERT_GE(lib, 32);
    EXPECT_EQ(LoadLibrary("otherlib"), lib);
    EXPECT_EQ(GetModuleUsage(lib), 2);
}

TEST_F(Modules, TheProgramIsNotALibrary) {
    // The program's own path names an existing file, so the refusal comes from what it is, not
    // from a failed search.
    std::string self = dosName(0);
    EXPECT_EQ(LoadLibrary(self.c_str()), 5);
}

TEST_F(Modules, HandlesOfOtherKindsAreNotModules) {
    // A live handle of another kind: module calls must check the kind and not just whether the
    // value is in use.
    HRSRC info = FindResource(0, MAKEINTRESOURCE(1), RT_STRING);
    ASSERT_NE(info, 0);
    EXPECT_EQ(GetModuleUsage(info), 0);
    EXPECT_EQ(GetProcAddress(info, "ADDTWO"), nullptr);
    char buffer[16];
    EXPECT_EQ(GetModuleFileName(info, buffer, sizeof buffer), 0);
    FreeLibrary(info);
    // Still having a size shows that FreeLibrary left the resource handle alone.
    EXPECT_NE(SizeofResource(0, info), 0u);
}

TEST_F(Modules, FreeLibraryUnloadsAtTheLastReferenceAndTheHandleGoesStale) {
    HINSTANCE lib = LoadLibrary("TESTLIB.DLL");
    ASSERT_GE(lib, 32);
    LoadLibrary("TESTLIB.DLL");
    FreeLibrary(lib);
    EXPECT_EQ(GetModuleUsage(lib), 1);
    FreeLibrary(lib);
    EXPECT_EQ(GetModuleUsage(lib), 0);
    EXPECT_EQ(GetModuleHandle("TESTLIB"), 0);
    EXPECT_EQ(GetProcAddress(lib, MAKEINTRESOURCE(7)), nullptr);
    FreeLibrary(lib); // a stale handle is ignored
    HINSTANCE again = LoadLibrary("TESTLIB.DLL");
    ASSERT_GE(again, 32);
    // A new load must not bring back the old value, or a stale copy of the handle would reach the
    // new module.
    EXPECT_NE(again, lib);
}

TEST_F(Modules, GetProcAddressByOrdinalAndByNameFromTheExportTable) {
    HINSTANCE lib = LoadLibrary("TESTLIB.DLL");
    ASSERT_GE(lib, 32);
    auto addTwo = reinterpret_cast<IntFn>(GetProcAddress(lib, MAKEINTRESOURCE(7)));
    auto timesTen = reinterpret_cast<IntFn>(GetProcAddress(lib, MAKEINTRESOURCE(8)));
    auto byOrdinalOnly = reinterpret_cast<IntFn>(GetProcAddress(lib, MAKEINTRESOURCE(9)));
    ASSERT_TRUE(addTwo && timesTen && byOrdinalOnly);
    // With 5 as input the three functions give 5 + 2 = 7, 5 * 10 = 50 and 5 - 1 = 4, so a mixed-up
    // ordinal shows at once.
    EXPECT_EQ(addTwo(5), 7);
    EXPECT_EQ(timesTen(5), 50);
    EXPECT_EQ(byOrdinalOnly(5), 4);
    EXPECT_EQ(reinterpret_cast<IntFn>(GetProcAddress(lib, "addtwo")), addTwo);
    // The export table spells this name TimesTen; names there match in any case.
    EXPECT_EQ(reinterpret_cast<IntFn>(GetProcAddress(lib, "TIMESTEN")), timesTen);
    // The library exports ordinals 1, 3, 7, 8 and 9, so 2 falls in a gap and must not slide to a
    // neighbour.
    EXPECT_EQ(GetProcAddress(lib, MAKEINTRESOURCE(2)), nullptr);
    EXPECT_EQ(GetProcAddress(lib, MAKEINTRESOURCE(0)), nullptr);
    EXPECT_EQ(GetProcAddress(lib, "NOSUCHEXPORT"), nullptr);
    EXPECT_EQ(GetProcAddress(0x1234, "ADDTWO"), nullptr);
}

TEST_F(Modules, GetProcAddressByNameFallsBackToTheLibrarysOwnSymbolsOnly) {
    HINSTANCE lib = LoadLibrary("TESTLIB.DLL");
    ASSERT_GE(lib, 32);
    // The table lists this function under ordinal 9 without a name, so the name can only be found
    // among the library's symbols.
    auto plain = reinterpret_cast<IntFn>(GetProcAddress(lib, "testlib_plain"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain(5), 4);
    // The C library is a dependency of the library, not part of it.
    EXPECT_EQ(GetProcAddress(lib, "malloc"), nullptr);
}

TEST_F(Modules, LibMainRunsOnTheFirstLoadAndWepOnTheLastFree) {
    // The environment belongs to the whole process, so marks from earlier loads are cleared before
    // they can pass for new ones.
    unsetenv("TESTLIB_LIBMAIN");
    unsetenv("TESTLIB_WEP");
    HINSTANCE lib = LoadLibrary("TESTLIB.DLL");
    ASSERT_GE(lib, 32);
    ASSERT_NE(getenv("TESTLIB_LIBMAIN"), nullptr);
    // LIBMAIN records the handle it was given. It equals the result of LoadLibrary, so the handle
    // is already assigned when LIBMAIN runs.
    EXPECT_EQ(std::string(getenv("TESTLIB_LIBMAIN")), std::to_string(lib));
    // Cleared again so that a second run of LIBMAIN would leave a visible mark.
    unsetenv("TESTLIB_LIBMAIN");
    LoadLibrary("TESTLIB.DLL");
    EXPECT_EQ(getenv("TESTLIB_LIBMAIN"), nullptr);
    FreeLibrary(lib);
    // Two loads and one free leave a reference, so WEP must not have run yet.
    EXPECT_EQ(getenv("TESTLIB_WEP"), nullptr);
    FreeLibrary(lib);
    ASSERT_NE(getenv("TESTLIB_WEP"), nullptr);
    EXPECT_EQ(std::string(getenv("TESTLIB_WEP")), "0");
}

TEST_F(Modules, ALibraryWhoseLibMainRefusesIsNotLoaded) {
    // LIBMAIN returns 0 whenever this variable exists, whatever its value, so it must be removed
    // before the later load can succeed.
    setenv("TESTLIB_REFUSE", "1", 1);
    EXPECT_EQ(LoadLibrary("TESTLIB.DLL"), 20);
    unsetenv("TESTLIB_REFUSE");
    EXPECT_EQ(GetModuleHandle("TESTLIB"), 0);
    // A refused load leaves nothing behind that would block the next attempt.
    EXPECT_GE(LoadLibrary("TESTLIB.DLL"), 32);
}

struct LoadFailure {
    const char* name;
    HINSTANCE error;
};

// Deriving from Modules gives each row of the table a fresh instance.
class LoadLibraryFailures : public Modules, public testing::WithParamInterface<LoadFailure> {};

TEST_P(LoadLibraryFailures, ReturnTheErrorNumber) {
    EXPECT_EQ(LoadLibrary(GetParam().name), GetParam().error);
}

// A name that matches no file gives 2, and so do an empty and a null name. A path whose directory
// or drive is missing gives 3.
INSTANTIATE_TEST_SUITE_P(Table, LoadLibraryFailures,
                         testing::Values(LoadFailure{"NOSUCH", 2}, LoadFailure{"", 2},
                                         LoadFailure{nullptr, 2},
                                         LoadFailure{"Z:\\no\\such\\directory\\X.DLL", 3},
                                         LoadFailure{"Q:\\X.DLL", 3},
                                         LoadFailure{"BADLIB.DLL", 11}));

TEST_F(Modules, ModuleFileNamesAreDosPathsOfTheHostFiles) {
    HINSTANCE lib = LoadLibrary("testlib");
    ASSERT_GE(lib, 32);
    std::string dos = dosName(lib);
    // The expected ending has 12 characters: a backslash, 7 for the name and 4 for the extension.
    // A shorter path would make the subtraction below wrap.
    ASSERT_GE(dos.size(), 12u);
    EXPECT_EQ(dos.substr(dos.size() - 12), "\\TESTLIB.DLL");
    std::optional<std::string> host = w16::resolveDosPath(dos);
    ASSERT_TRUE(host);
    // Compares the identity of the files, so a different spelling of the same host path still
    // passes.
    EXPECT_TRUE(std::filesystem::equivalent(*host, std::filesystem::path(W16_TEST_BIN_DIR) /
                                                       "TESTLIB.DLL"));

    std::string program = dosName(0);
    EXPECT_EQ(program, dosName(GetModuleHandle(nullptr)));
    EXPECT_NE(program.find("KERNEL_MODULES_TEST"), std::string::npos);

    char small[5] = "????";
    // Five bytes hold four characters and the terminator; the result counts the characters alone.
    EXPECT_EQ(GetModuleFileName(lib, small, sizeof small), 4);
    EXPECT_EQ(std::string(small), dos.substr(0, 4));
    EXPECT_EQ(GetModuleFileName(0x1234, small, sizeof small), 0);
}

TEST_F(Modules, EachModuleHasItsOwnResources) {
    HINSTANCE lib = LoadLibrary("TESTLIB.DLL");
    ASSERT_GE(lib, 32);
    char text[64];
    // Program and library both have a string 1, so only the module handle decides which text comes
    // back.
    ASSERT_GT(LoadString(lib, 1, text, sizeof text), 0);
    EXPECT_STREQ(text, "library string");
    ASSERT_GT(LoadString(GetModuleHandle(nullptr), 1, text, sizeof text), 0);
    EXPECT_STREQ(text, "program string");
    // Resource-info handles of an unloaded library go with it.
    HRSRC info = FindResource(lib, MAKEINTRESOURCE(1), RT_STRING);
    ASSERT_NE(info, 0);
    FreeLibrary(lib);
    EXPECT_EQ(SizeofResource(lib, info), 0u);
    EXPECT_EQ(LoadResource(lib, info), 0);
}

// --- Starting a program -----------------------------------------------------------------
namespace {

// What WinMain was given, kept for the test to check afterwards. previous starts at 1 so that a 0
// there proves the argument was really passed.
struct Seen {
    int runs = 0;
    HINSTANCE instance = 0;
    HINSTANCE previous = 1;
    std::string commandLine;
    int show = 0;
    HINSTANCE byName = 0;
};

// The record outlives each instance, so runs goes on counting across both starts.
Seen& seen() {
    static Seen s;
    return s;
}

int PASCAL testWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine,
                       int nCmdShow) {
    Seen& s = seen();
    ++s.runs;
    s.instance = hInstance;
    s.previous = hPrevInstance;
    s.commandLine = lpCmdLine;
    s.show = nCmdShow;
    // Looked up from inside WinMain, which shows that the module is registered under its name
    // before the program gets control.
    s.byName = GetModuleHandle("VANT");
    return s.runs * 10;
}

} // namespace

TEST(ProgramStart, WinMainRunsTwiceEachTimeInAFreshInstance) {
    for (int run = 1; run <= 2; ++run) {
        w16::Instance instance;
        char arg0[] = "/opt/suite/VANT.EXE", arg1[] = "README.DOC", arg2[] = "with space";
        char* argv[] = {arg0, arg1, arg2};
        // The first argument names the program; the others are joined into the command line, with
        // quotes around the one that contains a space.
        w16::ProgramStart start = w16::programStartFromArgs(3, argv);
        start.moduleName = "VANT";
        // testWinMain returns ten times its run count, so 10 and then 20 show that its result is
        // passed through.
        EXPECT_EQ(w16::runProgram(&testWinMain, start), run * 10);
        EXPECT_EQ(seen().runs, run);
        EXPECT_GE(seen().instance, 32);
        EXPECT_EQ(seen().instance, seen().byName);
        // Zero on the second run too: a new instance knows nothing of the earlier one.
        EXPECT_EQ(seen().previous, 0);
        EXPECT_EQ(seen().commandLine, "README.DOC \"with space\"");
        EXPECT_EQ(seen().show, 1);
        // The module stays registered after WinMain has returned.
        EXPECT_EQ(GetModuleHandle(nullptr), seen().instance);
    }
}

TEST(ProgramStart, ModuleNameIsTheExecutablesFileNameInUpperCase) {
    w16::Instance instance;
    w16::ProgramStart start;
    // Only the path is set, so the module name has to be derived from it: zephed.exe becomes
    // ZEPHED.
    start.hostPath = "/opt/suite/zephed.exe";
    HINSTANCE program = w16::registerProgramModule(start);
    EXPECT_EQ(GetModuleHandle("ZEPHED"), program);
    EXPECT_EQ(GetModuleHandle("zephed.exe"), program);
    EXPECT_EQ(GetModuleUsage(program), 1);
    FreeLibrary(program); // the program is not a library
    EXPECT_EQ(GetModuleUsage(program), 1);
}
