/*
 * Checks where DDE sockets live and who may use them, on the real file system inside a scratch
 * directory. The tests go from the runtime directory to the socket path of a service, and then to
 * listening and connecting on that path. DdeEnvironment gives each test that touches the disk its
 * own directory and drive C. Tests that need something owned by another user are skipped unless
 * run as root, since chown to another user requires it.
 */
#include "dde_env.h"
#include "services/dde/transport.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace w16::dde;
using w16testing::DdeEnvironment;

TEST(RuntimeDirectory, IsPrivateToTheUser) {
    DdeEnvironment env;
    auto dir = runtimeDirectory();
    ASSERT_TRUE(dir);
    EXPECT_EQ(*dir, env.runtimeDir());
    struct stat st;
    ASSERT_EQ(::stat(dir->c_str(), &st), 0);
    // The mask keeps just the permission bits; st_mode also carries the file type.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
}

TEST(RuntimeDirectory, TightensAnOpenDirectory) {
    DdeEnvironment env;
    ASSERT_TRUE(runtimeDirectory());
    ::chmod(env.runtimeDir().c_str(), 0755);
    // The directory already exists, so this second call has to repair its mode from 0755 to 0700,
    // not merely create it correctly.
    ASSERT_TRUE(runtimeDirectory());
    struct stat st;
    ASSERT_EQ(::stat(env.runtimeDir().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(RuntimeDirectory, WithoutASessionFolderIsUnderTheUsersOwnCacheFolder) {
    DdeEnvironment env;
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("XDG_CACHE_HOME", (env.scratch().path() + "/cache").c_str(), 1);
    // The environment's constructor has set XDG_RUNTIME_DIR, so it is removed only after that.
    // XDG_CACHE_HOME is cleared right after the call because the destructor does not do it.
    auto dir = runtimeDirectory();
    ::unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(dir, env.scratch().path() + "/cache/w16-run/dde/" +
                       driveNamespace(env.scratch().path() + "/c"));
}

TEST(RuntimeDirectory, EachDriveCHasItsOwnWhateverItIsCalled) {
    DdeEnvironment env;
    std::string c = env.scratch().sub("c"), d = env.scratch().sub("d");
    EXPECT_NE(driveNamespace(c), driveNamespace(d));
    // Both spellings lead to the same folder once the dot, the step through d and the trailing
    // slash are resolved, so they must share a namespace.
    EXPECT_EQ(driveNamespace(c), driveNamespace(env.scratch().path() + "/./d/../c/"));
}

TEST(RuntimeDirectory, AFolderOfAnotherUserIsNamedAndNotUsed) {
    DdeEnvironment env;
    if (::getuid() != 0) GTEST_SKIP() << "making a folder of another user needs root";
    std::string taken = env.scratch().path() + "/run/w16";
    // This mkdir must come before the first runtimeDirectory() call; it would fail if the folder
    // were already there.
    ASSERT_EQ(::mkdir(taken.c_str(), 0777), 0);
    ASSERT_EQ(::chown(taken.c_str(), 65534, 65534), 0);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(runtimeDirectory());
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(taken + " belongs to another user"), std::string::npos) << said;
    ::chown(taken.c_str(), 0, 0);
}

TEST(ServiceSocketPath, NamesTheServiceInUpperCaseWithOddBytesEscaped) {
    DdeEnvironment env;
    EXPECT_EQ(serviceSocketPath("Progman"), env.runtimeDir() + "/PROGMAN");
    // Each slash, dot and space becomes a percent sign and its hex code, so the name stays a
    // single path component and cannot lead out of the directory.
    EXPECT_EQ(serviceSocketPath("a/../b c"), env.runtimeDir() + "/A%2F%2E%2E%2FB%20C");
    EXPECT_FALSE(serviceSocketPath(""));
    // A name of 65 characters gets no path, just like an empty one.
    EXPECT_FALSE(serviceSocketPath(std::string(65, 'X')));
}

TEST(PeerCheck, OnlyTheSameUserIsAllowed) {
    EXPECT_TRUE(peerAllowed(1000, 1000));
    // Root gets no exception, whichever side it is on.
    EXPECT_FALSE(peerAllowed(0, 1000));
    EXPECT_FALSE(peerAllowed(1001, 1000));
    EXPECT_FALSE(peerAllowed(1000, 0));
}

TEST(ListenService, ReplacesASocketNobodyServesButNotALiveOne) {
    DdeEnvironment env;
    auto path = serviceSocketPath("STALE");
    ASSERT_TRUE(path);
    {
        w16::UniqueFd first;
        ASSERT_EQ(listenService(*path, first), ListenResult::Listening);
        w16::UniqueFd second;
        // The first listener is still open, so the path must be reported as taken and left alone.
        EXPECT_EQ(listenService(*path, second), ListenResult::InUse);
    } // the first server goes without removing its socket
    // Closing the descriptor leaves the socket file on disk. Listening again must replace it, and
    // the connect proves that the new socket is reachable.
    w16::UniqueFd third;
    EXPECT_EQ(listenService(*path, third), ListenResult::Listening);
    EXPECT_TRUE(connectService(*path));
}

TEST(ConnectService, RefusesASocketOfAnotherUser) {
    DdeEnvironment env;
    if (::getuid() != 0) GTEST_SKIP() << "changing a socket's owner needs root";
    auto path = serviceSocketPath("FOREIGN");
    w16::UniqueFd listener;
    ASSERT_EQ(listenService(*path, listener), ListenResult::Listening);
    // Connecting works before the chown, so the later refusal can only come from the change of
    // owner. Root is not stopped by file permissions, which leaves the ownership check.
    ASSERT_TRUE(connectService(*path));
    ASSERT_EQ(::chown(path->c_str(), 65534, 65534), 0);
    EXPECT_FALSE(connectService(*path));
}

TEST(ConnectService, RefusesAPlainFile) {
    DdeEnvironment env;
    auto path = serviceSocketPath("PLAIN");
    FILE* f = std::fopen(path->c_str(), "w");
    ASSERT_TRUE(f);
    std::fclose(f);
    EXPECT_FALSE(connectService(*path));
    w16::UniqueFd listener;
    // Not InUse and not Listening: a plain file in the way is an error, and it is not replaced as
    // a leftover socket would be.
    EXPECT_EQ(listenService(*path, listener), ListenResult::Failed);
}
