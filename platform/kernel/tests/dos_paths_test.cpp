#include "kernel/dos_paths.h"
#include "kernel_test_support.h"
#include <w16/kernel.h>

#include <optional>

using namespace w16;
using w16testing::KernelTest;

namespace {

struct ResolveCase {
    const char* cwd;                     // current directory of drive C
    const char* input;                   // DOS path
    std::optional<const char*> expected; // host path below drive C, nullopt: fails
};

class PathResolution : public KernelTest, public ::testing::WithParamInterface<ResolveCase> {};

TEST_P(PathResolution, MapsDosPathsOntoDriveC) {
    put("Data/Rates.dta", "x");
    put("Data/Sub Dir/notes.txt", "x");
    put("WINDOWS/win.ini", "x");
    const ResolveCase& c = GetParam();
    ASSERT_EQ(_chdir(c.cwd), 0);
    auto resolved = resolveDosPath(c.input);
    if (!c.expected) {
        EXPECT_FALSE(resolved) << *resolved;
        return;
    }
    ASSERT_TRUE(resolved);
    EXPECT_EQ(*resolved, host(*c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PathResolution,
    ::testing::Values(
        ResolveCase{"C:\\", "C:\\DATA\\RATES.DTA", "Data/Rates.dta"}, // case of every component
        ResolveCase{"C:\\", "c:/data/rates.dta", "Data/Rates.dta"},   // forward slashes
        ResolveCase{"C:\\", "C:\\Data/Sub Dir\\NOTES.TXT", "Data/Sub Dir/notes.txt"}, // mixed
        ResolveCase{"C:\\", "C:\\DATA\\NEW.TXT", "Data/NEW.TXT"},       // missing name kept
        ResolveCase{"C:\\", "C:\\MISSING\\NEW.TXT", "MISSING/NEW.TXT"}, // missing directory kept
        ResolveCase{"C:\\", "C:\\..\\..\\DATA", "Data"},                // ".." stops at the root
        ResolveCase{"C:\\", "C:\\DATA\\..\\..\\..\\WINDOWS\\WIN.INI", "WINDOWS/win.ini"},
        ResolveCase{"C:\\", "C:\\DATA\\.\\RATES.DTA", "Data/Rates.dta"},
        ResolveCase{"C:\\", "C:\\\\DATA\\\\RATES.DTA", "Data/Rates.dta"}, // doubled separators
        ResolveCase{"C:\\", "C:\\DATA\\RATES.DTA.", "Data/Rates.dta"},    // trailing dot
        ResolveCase{"C:\\DATA", "RATES.DTA", "Data/Rates.dta"},           // current directory
        ResolveCase{"C:\\DATA", "C:RATES.DTA", "Data/Rates.dta"},         // drive-relative
        ResolveCase{"C:\\DATA", "..\\WINDOWS", "WINDOWS"},
        ResolveCase{"C:\\DATA", "\\WINDOWS", "WINDOWS"}, // root of current drive
        ResolveCase{"C:\\DATA", "C:", "Data"},
        ResolveCase{"C:\\", "Q:\\FILE.TXT", std::nullopt}, // no such drive
        ResolveCase{"C:\\", "", std::nullopt}, ResolveCase{"C:\\", "C:\\A:B", std::nullopt},
        ResolveCase{"C:\\", "C:\\A|B", std::nullopt},
        ResolveCase{"C:\\", "C:\\DATA\\*.DTA", std::nullopt})); // wildcards name no file

TEST_F(KernelTest, ExactCaseWinsThenTheFirstNameInOrder) {
    put("Mixed/a", "");
    put("MIXED/b", "");
    EXPECT_EQ(*resolveDosPath("C:\\Mixed\\A"), host("Mixed/a"));
    EXPECT_EQ(*resolveDosPath("C:\\mixed\\B"), host("MIXED/b")); // "MIXED" sorts before "Mixed"
}

TEST_F(KernelTest, RememberedDirectoryFollowsAHostRename) {
    put("Old/file.txt", "");
    EXPECT_EQ(*resolveDosPath("C:\\OLD\\FILE.TXT"), host("Old/file.txt"));
    std::filesystem::rename(host("Old"), host("OLD"));
    EXPECT_EQ(*resolveDosPath("C:\\OLD\\FILE.TXT"), host("OLD/file.txt"));
    std::filesystem::rename(host("OLD"), host("old"));
    EXPECT_EQ(*resolveDosPath("C:\\OLD\\FILE.TXT"), host("old/file.txt"));
}

TEST_F(KernelTest, NameMadeLaterInTheExactSpellingWinsOverARememberedFolder) {
    put("Data/file.txt", "");
    EXPECT_EQ(*resolveDosPath("C:\\DATA\\FILE.TXT"), host("Data/file.txt"));
    put("DATA/FILE.TXT", "");
    EXPECT_EQ(*resolveDosPath("C:\\DATA\\FILE.TXT"), host("DATA/FILE.TXT"));
    EXPECT_EQ(*resolveDosPath("C:\\Data\\FILE.TXT"), host("Data/file.txt"));
}

TEST_F(KernelTest, DriveZIsTheHostRoot) {
    EXPECT_EQ(*resolveDosPath("Z:\\"), "/");
    EXPECT_EQ(*resolveDosPath("z:/USR/../../.."), "/");
    std::string dos = hostToDosPath(m_root.string());
    EXPECT_EQ(dos.substr(0, 3), "Z:\\");
    EXPECT_EQ(*resolveDosPath(dos), m_root.string());
}

TEST_F(KernelTest, HostPathsShowInDosFormUpperCase) {
    put("Data/Rates.dta", "");
    EXPECT_EQ(hostToDosPath(host("Data/Rates.dta")), "C:\\DATA\\RATES.DTA");
    EXPECT_EQ(hostToDosPath(driveC()), "C:\\");
    EXPECT_EQ(hostToDosPath(driveC() + "/Data/../Data/"), "C:\\DATA");
    EXPECT_EQ(hostToDosPath("/"), "Z:\\");
    EXPECT_EQ(hostToDosPath("/usr/lib"), "Z:\\USR\\LIB");
}

// Host names are UTF-8, DOS names Windows-1252: each comes back in the other's spelling.
TEST_F(KernelTest, NamesBeyondAsciiMeetInTheirOwnCharacterSets) {
    put("Caf\xC3\xA9/Cr\xC3\xA8me.txt", "");
    EXPECT_EQ(*resolveDosPath("C:\\CAF\xE9\\CR\xE8ME.TXT"), host("Caf\xC3\xA9/Cr\xC3\xA8me.txt"));
    EXPECT_EQ(*resolveDosPath("C:\\Caf\xC3\xA9\\Cr\xC3\xA8me.txt"),
              host("Caf\xC3\xA9/Cr\xC3\xA8me.txt"))
        << "a host name given as it is";
    EXPECT_EQ(hostToDosPath(host("Caf\xC3\xA9/Cr\xC3\xA8me.txt")), "C:\\CAF\xE9\\CR\xE8ME.TXT");
    EXPECT_EQ(hostToDosPath(host("Caf\xC3\xA9"), DosCase::AsOnHost), "C:\\Caf\xE9");
    EXPECT_EQ(*resolveDosPath("C:\\CAF\xE9\\New \x80.txt"),
              host("Caf\xC3\xA9/New \xE2\x82\xAC.txt"))
        << "a new name is made in UTF-8";
    // A name the 8-bit set cannot spell keeps its bytes, and they still name it.
    put("\xE2\x98\x83.txt", "");
    std::string snowman = hostToDosPath(host("\xE2\x98\x83.txt"));
    EXPECT_EQ(snowman, "C:\\\xE2\x98\x83.TXT");
    EXPECT_EQ(*resolveDosPath(snowman), host("\xE2\x98\x83.txt"));
}

// The bytes the 8-bit set leaves unassigned name files of their own, and come back.
TEST_F(KernelTest, UnassignedBytesNameFilesOfTheirOwn) {
    ASSERT_TRUE(resolveDosPath("C:\\A\x81.TXT"));
    EXPECT_EQ(*resolveDosPath("C:\\A\x81.TXT"), host("A\xC2\x81.TXT"));
    EXPECT_EQ(*resolveDosPath("C:\\A\x8D.TXT"), host("A\xC2\x8D.TXT"));
    put("B\xC2\x9D.txt", "");
    EXPECT_EQ(hostToDosPath(host("B\xC2\x9D.txt")), "C:\\B\x9D.TXT");
    EXPECT_EQ(*resolveDosPath("C:\\B\x9D.TXT"), host("B\xC2\x9D.txt"));
}

TEST_F(KernelTest, EachDriveKeepsItsOwnCurrentDirectory) {
    put("Data/x", "");
    char buffer[260];
    ASSERT_EQ(_chdir("c:\\data"), 0);
    EXPECT_STREQ(_getcwd(buffer, sizeof buffer), "C:\\DATA");
    ASSERT_EQ(_chdrive(26), 0);
    ASSERT_EQ(_chdir("Z:\\USR"), 0);
    EXPECT_EQ(_getdrive(), 26);
    EXPECT_STREQ(_getcwd(buffer, sizeof buffer), "Z:\\USR");
    EXPECT_STREQ(_getdcwd(3, buffer, sizeof buffer), "C:\\DATA");
    // _chdir with another drive's letter changes that drive's directory, not the current drive.
    ASSERT_EQ(_chdir("C:\\"), 0);
    EXPECT_EQ(_getdrive(), 26);
    EXPECT_STREQ(_getdcwd(3, buffer, sizeof buffer), "C:\\");
    EXPECT_EQ(_chdir("C:\\NOWHERE"), -1);
    EXPECT_EQ(_chdrive(17), -1);            // Q: has no drive behind it
    EXPECT_EQ(_getcwd(buffer, 4), nullptr); // "Z:\USR" does not fit
}

TEST_F(KernelTest, WindowsDirectoryIsMadeOnFirstUse) {
    EXPECT_FALSE(exists("WINDOWS"));
    char buffer[32];
    // On success the result is the length without the terminator: 10 for C:\WINDOWS, 17 for
    // C:\WINDOWS\SYSTEM. For a buffer that is too small the terminator is counted, hence the 11 at
    // the end.
    EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), 10u);
    EXPECT_STREQ(buffer, "C:\\WINDOWS");
    EXPECT_TRUE(std::filesystem::is_directory(host("WINDOWS")));
    EXPECT_EQ(GetSystemDirectory(buffer, sizeof buffer), 17u);
    EXPECT_STREQ(buffer, "C:\\WINDOWS\\SYSTEM");
    EXPECT_EQ(GetWindowsDirectory(buffer, 5), 11u); // too small: the size needed
}

} // namespace

namespace {

// A drive C: that cannot be made is reported once, with the way out, and the drive fails.
TEST(DriveC, ThatCannotBeMadeIsReportedOnceWithTheWayOut) {
    std::string pattern = (std::filesystem::temp_directory_path() / "w16-drivec-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string blocker = pattern + "/a-file";
    std::ofstream(blocker) << "x";
    {
        Instance instance;
        Settings settings = Settings::fromEnvironment();
        settings.driveC = blocker + "/drive_c"; // below a regular file: never a directory
        overrideSettings(settings);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(driveRoot(kDriveC));
        EXPECT_FALSE(driveRoot(kDriveC));
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(settings.driveC), std::string::npos) << err;
        EXPECT_NE(err.find("W16_DRIVE_C"), std::string::npos) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line, once: " << err;
    }
    std::filesystem::remove_all(pattern);
}

} // namespace
