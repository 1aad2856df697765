/*
 * Runs the file calls on DOS paths and compares their results with what is on the host. Most tests
 * lay out files with put, act through the DOS-style calls, and check both the returned codes and
 * the state left behind, read back with get, exists or stat. Within a test the steps build on one
 * another through files, attributes, the current directory and the OFSTRUCT record, so their order
 * matters.
 */
#include "kernel_test_support.h"
#include <w16/kernel.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

using w16testing::KernelTest;

namespace {

TEST_F(KernelTest, HandleCallsWriteSeekAndReadBack) {
    HFILE f = _lcreat("C:\\DOC.TXT", 0);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_lwrite(f, "hello world", 11), 11u);
    EXPECT_EQ(_llseek(f, 6, 0), 6);
    // Zeroed and longer than the five bytes read, so the text is terminated for the string
    // comparison; _lread adds no terminator.
    char buffer[16] = {};
    EXPECT_EQ(_lread(f, buffer, sizeof buffer), 5u);
    EXPECT_STREQ(buffer, "world");
    // Origin 2 counts from the end: 11 - 5 = 6. The zero-length write then cuts the file at that
    // position.
    EXPECT_EQ(_llseek(f, -5, 2), 6);
    EXPECT_EQ(_lwrite(f, "", 0), 0u); // a zero-length write truncates here
    EXPECT_EQ(_llseek(f, 0, 2), 6);
    EXPECT_EQ(_lclose(f), 0);
    EXPECT_EQ(get("DOC.TXT"), "hello ");
}

TEST_F(KernelTest, ClosedAndMadeUpHandlesFail) {
    put("A.TXT", "abc");
    HFILE f = _lopen("a.txt", READ);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_lclose(f), 0);
    char c;
    // f was valid until it was closed. 0 and 1 are normally open descriptors of the host process,
    // so a handle passed straight through to the host could appear to work.
    for (HFILE bad : {f, 0, 1, 4, 9999, -1}) {
        EXPECT_EQ(_lread(bad, &c, 1), static_cast<UINT>(HFILE_ERROR)) << bad;
        EXPECT_EQ(_lwrite(bad, &c, 1), static_cast<UINT>(HFILE_ERROR)) << bad;
        EXPECT_EQ(_llseek(bad, 0, 0), HFILE_ERROR) << bad;
        EXPECT_EQ(_lclose(bad), HFILE_ERROR) << bad;
    }
    EXPECT_EQ(_llseek(_lopen("A.TXT", READ), 0, 7), HFILE_ERROR); // bad origin
}

TEST_F(KernelTest, OpenFileModes) {
    OFSTRUCT of{};
    put("Data/Rates.dta", "12345");
    ASSERT_EQ(_chdir("C:\\DATA"), 0);
    // OF_EXIST answers and closes; the full DOS name is filled in.
    EXPECT_GT(OpenFile("rates.dta", &of, OF_EXIST), 0);
    EXPECT_STREQ(of.szPathName, "C:\\DATA\\RATES.DTA");
    EXPECT_EQ(OpenFile("none.dta", &of, OF_EXIST), HFILE_ERROR);
    // A missing file is reported as 2; the attribute and search calls use the same number for it.
    EXPECT_EQ(of.nErrCode, 2u);
    EXPECT_EQ(OpenFile("C:\\NODIR\\X.DTA", &of, OF_READ), HFILE_ERROR);
    // OF_PARSE only builds the name.
    EXPECT_EQ(OpenFile("..\\new.txt", &of, OF_PARSE), 0);
    // The ".." is taken from the current directory C:\DATA, and the name is built although no such
    // file exists.
    EXPECT_STREQ(of.szPathName, "C:\\NEW.TXT");
    EXPECT_FALSE(exists("new.txt"));
    char full[64];
    EXPECT_STREQ(_fullpath(full, "sub\\..\\x.txt", sizeof full), "C:\\DATA\\X.TXT");
    // The full name has 13 characters and needs 14 bytes with its terminator.
    EXPECT_EQ(_fullpath(full, "x.txt", 8), nullptr); // "C:\DATA\X.TXT" does not fit
    // OF_CREATE makes (or empties) a file, share modes are accepted.
    HFILE f = OpenFile("C:\\NEW.TXT", &of, OF_CREATE | OF_WRITE | OF_SHARE_DENY_WRITE);
    // This open leaves the full name in the record, and the reopen below passes no name of its
    // own. Another OpenFile on the same record in between would change which file is reopened.
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_lwrite(f, "xy", 2), 2u);
    _lclose(f);
    EXPECT_EQ(get("NEW.TXT"), "xy");
    // OF_READ gives a handle that reads; OF_REOPEN opens the name kept in the record.
    f = OpenFile(nullptr, &of, OF_REOPEN | OF_READ);
    char buffer[4] = {};
    EXPECT_EQ(_lread(f, buffer, 3), 2u);
    _lclose(f);
    // OF_DELETE removes the file.
    EXPECT_GT(OpenFile("C:\\NEW.TXT", &of, OF_DELETE), 0);
    EXPECT_FALSE(exists("NEW.TXT"));
    EXPECT_EQ(OpenFile("C:\\NEW.TXT", &of, OF_DELETE), HFILE_ERROR);
    EXPECT_EQ(OpenFile("C:\\DATA", &of, OF_READ), HFILE_ERROR); // a directory is no file
}

TEST_F(KernelTest, OpenFileSearchFindsTheWindowsDirectory) {
    put("WINDOWS/PROGMAN.INI", "x");
    OFSTRUCT of{};
    // The file exists only in the Windows directory, so a plain lookup in the current directory
    // would miss it. The record then holds the place where it was found, not the name asked for.
    HFILE f = OpenFile("progman.ini", &of, OF_READ | OF_SEARCH);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_STREQ(of.szPathName, "C:\\WINDOWS\\PROGMAN.INI");
    _lclose(f);
}

TEST_F(KernelTest, ReadOnlyFilesStayUnchanged) {
    put("RO.TXT", "keep");
    ASSERT_EQ(_dos_setfileattr("C:\\RO.TXT", _A_RDONLY), 0u);
    unsigned attrib = 0;
    ASSERT_EQ(_dos_getfileattr("c:\\ro.txt", &attrib), 0u);
    // Only the read-only attribute was set, yet the archive bit is reported with it; comparing
    // attrib with _A_RDONLY alone would fail.
    EXPECT_EQ(attrib, _A_RDONLY | _A_ARCH);
    OFSTRUCT of{};
    EXPECT_EQ(_lopen("C:\\RO.TXT", WRITE), HFILE_ERROR);
    EXPECT_EQ(_lcreat("C:\\RO.TXT", 0), HFILE_ERROR);
    EXPECT_EQ(OpenFile("C:\\RO.TXT", &of, OF_DELETE), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, 5u);
    EXPECT_EQ(w16_remove("C:\\RO.TXT"), -1);
    EXPECT_EQ(w16_fopen("C:\\RO.TXT", "w"), nullptr);
    // Mode 0 asks whether the file exists, 4 whether it can be read and 2 whether it can be
    // written.
    EXPECT_EQ(_access("C:\\RO.TXT", 0), 0);
    EXPECT_EQ(_access("C:\\RO.TXT", 4), 0);
    EXPECT_EQ(_access("C:\\RO.TXT", 2), -1);
    EXPECT_EQ(_access("C:\\NONE.TXT", 0), -1);
    // _lcreat and mode "w" would both empty an existing file, so the refusal has to come before
    // anything is truncated.
    EXPECT_EQ(get("RO.TXT"), "keep");
    HFILE f = _lopen("C:\\RO.TXT", READ);
    EXPECT_NE(f, HFILE_ERROR);
    _lclose(f);
    // Clearing the attribute lets it go.
    ASSERT_EQ(_dos_setfileattr("C:\\RO.TXT", _A_NORMAL), 0u);
    EXPECT_EQ(w16_remove("C:\\RO.TXT"), 0);
    EXPECT_EQ(_dos_getfileattr("C:\\RO.TXT", &attrib), 2u);
}

TEST_F(KernelTest, DirectoriesMakeRemoveAndRename) {
    EXPECT_EQ(_mkdir("C:\\QVN"), 0);
    EXPECT_EQ(_mkdir("c:\\qvn"), -1);  // exists already
    EXPECT_EQ(_mkdir("C:\\A\\B"), -1); // parent missing
    put("QVN/VANT.EXE", "x");
    EXPECT_EQ(_rmdir("C:\\QVN"), -1); // not empty
    EXPECT_EQ(w16_rename("C:\\QVN\\VANT.EXE", "C:\\QVN\\OLD.EXE"), 0);
    // Renaming must not replace an existing target, although the host's own rename on POSIX would
    // do so silently. The check of the contents afterwards shows the target was left alone.
    put("QVN/OTHER.EXE", "y");
    EXPECT_EQ(w16_rename("C:\\QVN\\OLD.EXE", "C:\\QVN\\OTHER.EXE"), -1); // target exists
    EXPECT_EQ(get("QVN/OTHER.EXE"), "y");
    EXPECT_EQ(_unlink("C:\\QVN\\OLD.EXE"), 0);
    EXPECT_EQ(w16_remove("C:\\QVN\\OTHER.EXE"), 0);
    ASSERT_EQ(_chdir("C:\\QVN"), 0);
    // The directory is empty by now, so the refusal comes solely from its being current. Moving to
    // the root releases it.
    EXPECT_EQ(_rmdir("C:\\QVN"), -1); // the current directory of drive C
    ASSERT_EQ(_chdir("\\"), 0);
    EXPECT_EQ(_rmdir("C:\\QVN"), 0);
    EXPECT_EQ(_rmdir("C:\\"), -1);
    EXPECT_FALSE(exists("QVN"));
}

// Collects names in a set because the host lists a directory in no fixed order, and marks
// subdirectories with a slash. Any nonzero code ends the loop, so a missing directory and a
// pattern without matches both give an empty set.
std::set<std::string> findAll(const char* pattern, unsigned attributes) {
    std::set<std::string> names;
    find_t entry{};
    for (unsigned rc = _dos_findfirst(pattern, attributes, &entry); rc == 0;
         rc = _dos_findnext(&entry))
        names.insert(std::string(entry.name) + ((entry.attrib & _A_SUBDIR) ? "/" : ""));
    return names;
}

TEST_F(KernelTest, FindFirstMatchesDosWildcardsAndAttributes) {
    put("QVN/vant.exe", "12345");
    put("QVN/VANT.HLP", "");
    put("QVN/README", "");
    put("QVN/long file name.txt", ""); // no 8.3 form: not listed
    put("QVN/SUB/x", "");
    using Set = std::set<std::string>;
    EXPECT_EQ(findAll("C:\\QVN\\*.*", _A_NORMAL), (Set{"README", "VANT.EXE", "VANT.HLP"}));
    // Asking for _A_SUBDIR adds directories to the ordinary files; it does not select directories
    // alone.
    EXPECT_EQ(findAll("C:\\QVN\\*.*", _A_SUBDIR),
              (Set{"./", "../", "README", "SUB/", "VANT.EXE", "VANT.HLP"}));
    EXPECT_EQ(findAll("c:/qvn/vant.*", _A_NORMAL), (Set{"VANT.EXE", "VANT.HLP"}));
    EXPECT_EQ(findAll("C:\\QVN\\*", _A_NORMAL), (Set{"README"})); // no extension
    EXPECT_EQ(findAll("C:\\QVN\\?ANT.E?E", _A_NORMAL), (Set{"VANT.EXE"}));
    EXPECT_EQ(findAll("C:\\*.*", _A_SUBDIR), (Set{"QVN/"})); // no dot entries in a root
    find_t entry{};
    ASSERT_EQ(_dos_findfirst("C:\\QVN\\VANT.EXE", _A_NORMAL, &entry), 0u);
    EXPECT_EQ(entry.size, 5);
    EXPECT_EQ(entry.attrib, static_cast<char>(_A_ARCH));
    // A DOS date keeps the year in its top seven bits, counted from 1980, so 40 means 2020.
    EXPECT_GE(entry.wr_date >> 9, 40); // written after 2020
    // The pattern has no wildcard and matches one file, so the next call reports 18, the end of
    // the search. A first call without a match gives 2, and one in a missing directory 3.
    EXPECT_EQ(_dos_findnext(&entry), 18u);
    EXPECT_EQ(_dos_findfirst("C:\\QVN\\*.BAK", _A_NORMAL, &entry), 2u);
    EXPECT_EQ(_dos_findfirst("C:\\NODIR\\*.*", _A_NORMAL, &entry), 3u);
    find_t garbage;
    // A record that no search has filled in must end the search at once; its bytes must not be
    // taken for a position or a pointer.
    std::memset(&garbage, 0x5A, sizeof garbage);
    EXPECT_EQ(_dos_findnext(&garbage), 18u);
}

TEST_F(KernelTest, DiskFreeFitsThirtyTwoBitArithmetic) {
    diskfree_t info{};
    // Drive 0 means the current drive and 3 means C. The letters end at 26, so 27 is out of range.
    ASSERT_EQ(_dos_getdiskfree(0, &info), 0u);
    ASSERT_EQ(_dos_getdiskfree(3, &info), 0u);
    EXPECT_EQ(info.bytes_per_sector, 512u);
    EXPECT_EQ(info.sectors_per_cluster, 8u);
    EXPECT_LE(info.avail_clusters, info.total_clusters);
    // The first factor is widened so that the product cannot wrap here and hide a total that is
    // too large. With clusters of 8 * 512 = 4096 bytes, the limit allows at most 1048575 clusters.
    std::uint64_t total =
        std::uint64_t(info.total_clusters) * info.sectors_per_cluster * info.bytes_per_sector;
    EXPECT_LE(total, 0xFFFFFFFFull);
    EXPECT_NE(_dos_getdiskfree(17, &info), 0u); // Q: does not answer
    EXPECT_NE(_dos_getdiskfree(27, &info), 0u);
}

} // namespace

TEST_F(KernelTest, NewProgramFilesAreExecutable) {
    // The rule goes by extension without regard to case, so "LIB.dll" qualifies, while a file
    // merely named "EXE" has no extension and does not.
    struct Case {
        const char* dos;
        const char* host;
        bool executable;
    } cases[] = {{"C:\\TOOL.EXE", "TOOL.EXE", true},
                 {"C:\\LIB.dll", "LIB.dll", true},
                 {"C:\\NOTE.TXT", "NOTE.TXT", false},
                 {"C:\\EXE", "EXE", false}};
    for (const Case& c : cases) {
        HFILE f = _lcreat(c.dos, 0);
        ASSERT_NE(f, HFILE_ERROR) << c.dos;
        _lclose(f);
        struct stat st;
        ASSERT_EQ(::stat(host(c.host).c_str(), &st), 0) << c.host;
        EXPECT_EQ((st.st_mode & S_IXUSR) != 0, c.executable) << c.dos;
    }
    W16FILE* stream = w16_fopen("C:\\COPY.EXE", "wb");
    ASSERT_NE(stream, nullptr);
    // The stream is closed before the mode is read, since the file written through a temporary has
    // to be in place under its own name first.
    w16_fclose(stream);
    struct stat st;
    ASSERT_EQ(::stat(host("COPY.EXE").c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR) << "a replaced-through-a-temporary stream keeps the rule";
}

namespace {

// A FIFO (or any other special file) under a data file's name is refused at once by every
// way of opening a file; a blocking open would wait for a writer that never comes.
TEST_F(KernelTest, SpecialFilesAreRefusedWithoutWaiting) {
    // Mode 0600 gives the owner full access, so a refusal below comes from the kind of file and
    // not from its permissions.
    ASSERT_EQ(::mkfifo(host("VANT.DTA").c_str(), 0600), 0);
    struct OpenCase {
        const char* what;
        UINT style;
    };
    const OpenCase styles[] = {{"read", OF_READ},
                               {"read, share", OF_READ | OF_SHARE_DENY_WRITE},
                               {"write", OF_WRITE},
                               {"read-write", OF_READWRITE},
                               {"exist", OF_EXIST}};
    for (const OpenCase& c : styles) {
        // A fresh record for each style, so an error code left by the previous round cannot
        // satisfy the check.
        OFSTRUCT of{};
        EXPECT_EQ(OpenFile("C:\\VANT.DTA", &of, c.style), HFILE_ERROR) << c.what;
        EXPECT_EQ(of.nErrCode, 5u) << c.what; // access denied, as for a directory
    }
    EXPECT_EQ(_lopen("C:\\VANT.DTA", READ), HFILE_ERROR);
    EXPECT_EQ(_lopen("C:\\VANT.DTA", WRITE), HFILE_ERROR);
    EXPECT_EQ(_lopen("C:\\VANT.DTA", READ_WRITE), HFILE_ERROR);
    for (const char* mode : {"rb", "r", "r+b", "ab", "a+"})
        EXPECT_EQ(w16_fopen("C:\\VANT.DTA", mode), nullptr) << mode;
    char value[16];
    // A profile that cannot be opened gives the default, and 4 is the length of "none" without its
    // terminator.
    EXPECT_EQ(GetPrivateProfileString("s", "k", "none", value, sizeof value, "C:\\VANT.DTA"), 4);
    EXPECT_STREQ(value, "none");
    // The name still works once it is a file again.
    std::filesystem::remove(host("VANT.DTA"));
    put("VANT.DTA", "rates");
    OFSTRUCT of{};
    HFILE f = OpenFile("C:\\VANT.DTA", &of, OF_READ);
    ASSERT_NE(f, HFILE_ERROR);
    char buffer[8] = {};
    EXPECT_EQ(_lread(f, buffer, sizeof buffer), 5u);
    EXPECT_STREQ(buffer, "rates");
    _lclose(f);
}

} // namespace
