// Opening only regular files, never blocking on the way, and replacing files safely.
#include "host_io/regular_file.h"
#include "host_io/replace_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace w16::host;

// Gives each test its own folder with exactly three entries: a regular file, a FIFO and a
// subfolder. Tests that count three entries at the end thereby prove that no temporary file was
// left behind.
class HostIoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An array rather than a pointer to a literal, because mkdtemp writes the final name into
        // it.
        char pattern[] = "/tmp/w16-host-io-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before a test reads it.
        std::ofstream(dir / "plain") << "content";
        ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
        fs::create_directory(dir / "folder");
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir;
};

// One open attempt: a name starting with a slash is used as it stands, any other is taken inside
// the test folder.
struct OpenCase {
    const char* name;
    int flags;
    int error; // 0: opens
};

// A FIFO with no writer would block a blocking open for reading forever, and one with no
// reader a blocking open for writing; each is refused at once.
TEST_F(HostIoTest, OpensOnlyRegularFilesWithoutWaiting) {
    // The FIFO rows reach the refusal in different ways: opened for writing only, with no reader,
    // the open itself fails with ENXIO, while for reading it succeeds at once and the fstat check
    // rejects it.
    const OpenCase cases[] = {
        {"plain", O_RDONLY, 0},
        {"plain", O_RDWR, 0},
        {"fifo", O_RDONLY, kNotRegularFile},
        {"fifo", O_WRONLY, kNotRegularFile},
        {"fifo", O_RDWR, kNotRegularFile},
        {"folder", O_RDONLY, kNotRegularFile},
        {"missing", O_RDONLY, ENOENT},
        {"/dev/null", O_RDONLY, kNotRegularFile},
        {"/dev/zero", O_RDONLY, kNotRegularFile},
    };
    for (const OpenCase& c : cases) {
        std::string path = c.name[0] == '/' ? std::string(c.name) : (dir / c.name).string();
        OpenedFile f = openRegularFile(path, c.flags);
        EXPECT_EQ(f.error, c.error) << c.name << " flags " << c.flags;
        EXPECT_EQ(static_cast<bool>(f), c.error == 0) << c.name;
        if (f) {
            // Back to blocking reads once it is known to be a file.
            EXPECT_EQ(::fcntl(f.fd.get(), F_GETFL) & O_NONBLOCK, 0) << c.name;
            // The cases never pass O_CLOEXEC, so the flag seen here was added by openRegularFile.
            EXPECT_NE(::fcntl(f.fd.get(), F_GETFD) & FD_CLOEXEC, 0) << c.name;
        }
    }
}

TEST_F(HostIoTest, ReadsWholeRegularFilesAndNamesWhyOthersFail) {
    EXPECT_EQ(readRegularFile((dir / "plain").string(), 1000), "content");
    // A file longer than the limit is cut off, not refused: 4 of the 7 bytes come back.
    EXPECT_EQ(readRegularFile((dir / "plain").string(), 4), "cont");
    std::string why;
    EXPECT_FALSE(readRegularFile((dir / "fifo").string(), 1000, &why));
    EXPECT_EQ(why, "not a regular file");
    EXPECT_FALSE(readRegularFile((dir / "missing").string(), 1000, &why));
    EXPECT_EQ(why, "No such file or directory");
}

TEST_F(HostIoTest, ReplacementAppearsWholeWithItsModeAndLeavesNoTemporaryFile) {
    std::string target = (dir / "plain").string();
    ASSERT_TRUE(replaceFile(target, "new content", 0640));
    EXPECT_EQ(read(target), "new content");
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mode must match exactly whatever the umask of the test run, since Begin sets it with
    // fchmod.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    auto entries = std::distance(fs::directory_iterator(dir), fs::directory_iterator());
    EXPECT_EQ(entries, 3); // plain, fifo, folder
}

TEST_F(HostIoTest, TemporaryNamesAreUniqueAndUncommittedOnesVanish) {
    std::string target = (dir / "plain").string();
    auto a = Replacement::Begin(target, 0600);
    auto b = Replacement::Begin(target, 0600);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->tempPath(), b->tempPath());
    // The temporary file has to lie beside its target for the rename to work as one step.
    EXPECT_EQ(fs::path(a->tempPath()).parent_path(), dir);
    ASSERT_TRUE(a->write("half", 4));
    std::string temp = a->tempPath();
    // Resetting the optional destroys the Replacement without a commit, so its destructor unlinks
    // the temporary file.
    a.reset();
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_EQ(read(target), "content");
    ASSERT_TRUE(b->write("whole", 5));
    EXPECT_TRUE(b->commit());
    EXPECT_EQ(read(target), "whole");
    // The first commit set m_done, so the second is refused before it touches any file.
    EXPECT_FALSE(b->commit()); // only once
}

TEST_F(HostIoTest, ReplacementInAMissingFolderFailsWithTheReason) {
    std::string why;
    // stat fails on the missing path, which Begin accepts as a new target; the reason comes from
    // mkostemp, which finds no folder to create its file in.
    EXPECT_FALSE(replaceFile((dir / "nowhere" / "file").string(), "x", 0600, &why));
    EXPECT_EQ(why, "No such file or directory");
    // A folder, a FIFO or a device is never replaced.
    for (std::string special :
         {(dir / "folder").string(), (dir / "fifo").string(), std::string("/dev/null")}) {
        EXPECT_FALSE(replaceFile(special, "x", 0600, &why)) << special;
        EXPECT_EQ(why, "not a regular file");
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    // The special targets are turned away before a temporary file is made, so the folder still
    // holds its three entries.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
}

// A write that fails (here past the file size limit, as on a full disk) fails the commit
// and leaves the old content.
TEST_F(HostIoTest, FailedWriteKeepsTheOldContent) {
    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process; with it ignored, the write past the limit returns EFBIG
    // instead.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered, so the old value can be set again without privileges.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string target = (dir / "plain").string();
    std::string why;
    // Of the 10000 bytes the first write can store 4096, and the next one fails. The error is kept
    // in m_error, so commit skips the rename and unlinks the temporary file.
    bool replaced = replaceFile(target, std::string(10000, 'x'), 0600, &why);
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The limit and the signal handler are put back before the checks, so a failed expectation
    // cannot leave them changed for later tests.
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(why, "File too large");
    EXPECT_EQ(read(target), "content");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
}

} // namespace
