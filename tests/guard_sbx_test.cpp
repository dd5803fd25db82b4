// Guarded opening of files where another account can write: a link, a FIFO,
// a file of a foreign owner or with a second name planted first is refused
// before a byte is read, written or truncated, and a read is bounded.
// Files of other owners need root: runs inside scripts/sandbox.
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>

#include "zybguard.h"
#include "zybimage.h"
#include "zybscratch.h"

namespace {

// Plants traps in a scratch directory open to other accounts and checks how the guarded open, the
// bounded read and the opening of a path's directory treat them. The fixture leaves a root-owned
// victim there, and the symbolic and hard links are aimed at it, so reading it back shows whether
// a refused call still touched its target. Later tests cover what must open, the size limit of a
// read, and the directory part of a path.
const bool inSandbox = zybRequireSandbox();

const uid_t ACCOUNT_UID = 4721;
const uid_t STRANGER_UID = 4722;
const std::string PLANTED = "planted by another user\n";

class GuardTest : public ZybScratchTest {
 protected:
  void SetUp() override {
    ZybScratchTest::SetUp();
    // The same mode as /tmp: other accounts may add names here but not remove or rename those of
    // others.
    chmod(scratch.c_str(), 01777);
    victim = writeFile("victim", "root's own file\n");
  }

  // Needs root, since an ordinary account may not give a file away. The check is EXPECT because
  // ASSERT cannot stand in a function that returns a value.
  std::string planted(const std::string& name, uid_t owner) {
    const std::string path = writeFile(name, PLANTED);
    EXPECT_EQ(chown(path.c_str(), owner, owner), 0);
    return path;
  }

  std::string victim;
};

struct Trap {
  const char* what;
  int flags;
  int expectedErrno;
};

TEST_F(GuardTest, TrapsAreRefusedAndLeftAsTheyWere) {
  const std::string link = scratch + "/link";
  ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
  const std::string fifo = scratch + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  const std::string foreign = planted("foreign", STRANGER_UID);
  const std::string hardLink = scratch + "/second-name";
  // The local string named link hides the function, hence the leading colons.
  ASSERT_EQ(::link(victim.c_str(), hardLink.c_str()), 0);

  // On Linux a FIFO opened read-write, or read-only without blocking, does open with nobody at the
  // other end, so for those two rows the EINVAL cannot come from open itself.
  const Trap traps[] = {
      {"link", O_WRONLY | O_CREAT | O_TRUNC, ELOOP},
      {"link", O_RDONLY, ELOOP},
      {"fifo", O_WRONLY | O_CREAT | O_APPEND, ENXIO},  // no reader: open itself refuses
      {"fifo", O_RDWR | O_CREAT | O_APPEND, EINVAL},
      {"fifo", O_RDONLY, EINVAL},
      {"foreign", O_WRONLY | O_CREAT | O_TRUNC, EPERM},
      {"foreign", O_RDONLY, EPERM},
      {"second-name", O_WRONLY | O_TRUNC, EMLINK},
  };
  for (const Trap& trap : traps) {
    SCOPED_TRACE(std::string(trap.what) + " flags " + std::to_string(trap.flags));
    const std::string path = scratch + "/" + trap.what;
    // Cleared so that a value left by the previous case cannot pass for this one's.
    errno = 0;
    EXPECT_EQ(zybOpenGuarded(path.c_str(), trap.flags, 0600, ZYB_GUARD_NO_ACCOUNT), -1);
    EXPECT_EQ(errno, trap.expectedErrno);
  }
  // Three of the refused opens carried O_TRUNC against these two files, so their full contents
  // show that the refusal came before any truncation.
  EXPECT_EQ(zybReadFile(victim), "root's own file\n");
  EXPECT_EQ(zybReadFile(foreign), PLANTED);
}

TEST_F(GuardTest, OwnAndAccountFilesOpenAndTruncateOnlyAfterTheCheck) {
  const std::string own = writeFile("own", "old contents\n");
  int fd = zybOpenGuarded(own.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600, ZYB_GUARD_NO_ACCOUNT);
  ASSERT_GE(fd, 0);
  // The descriptor handed out must block like an ordinary one, and must not leak into programs
  // started later.
  EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  close(fd);
  EXPECT_EQ(zybReadFile(own), "");

  const std::string accounts = planted("account", ACCOUNT_UID);
  fd = zybOpenGuarded(accounts.c_str(), O_RDONLY, 0, ACCOUNT_UID);
  ASSERT_GE(fd, 0);
  close(fd);
  // The same file is refused once a different account is named: the extra owner has to match.
  EXPECT_EQ(zybOpenGuarded(accounts.c_str(), O_RDONLY, 0, STRANGER_UID), -1);

  const std::string fresh = scratch + "/fresh";
  fd = zybOpenGuarded(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0640, ZYB_GUARD_NO_ACCOUNT);
  ASSERT_GE(fd, 0);
  close(fd);
  struct stat st;
  ASSERT_EQ(stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, geteuid());
}

TEST_F(GuardTest, ReadsAreBounded) {
  const int dir = open(scratch.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(dir, 0);
  writeFile("small", "ten bytes\n");
  const std::string sparse = scratch + "/sparse";
  const int fd = open(sparse.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  // 3 GiB is more than a signed 32-bit size holds, yet the hole takes almost no disk space. LL
  // keeps the shift from overflowing int.
  ASSERT_EQ(ftruncate(fd, 3LL << 30), 0);
  close(fd);

  char* data = nullptr;
  size_t size = 0;
  // The limit is inclusive: the file has exactly 10 bytes, so 10 passes and 9 gives EFBIG.
  EXPECT_EQ(zybReadGuardedAt(dir, "small", 10, ZYB_GUARD_NO_ACCOUNT, &data, &size), 0);
  EXPECT_EQ(std::string(data, size), "ten bytes\n");
  free(data);
  EXPECT_EQ(zybReadGuardedAt(dir, "small", 9, ZYB_GUARD_NO_ACCOUNT, &data, &size), EFBIG);
  // data still held the pointer freed above, so a failing call has to reset it to null.
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(zybReadGuardedAt(dir, "sparse", 1 << 20, ZYB_GUARD_NO_ACCOUNT, &data, &size), EFBIG);
  EXPECT_EQ(zybReadGuardedAt(dir, "missing", 10, ZYB_GUARD_NO_ACCOUNT, &data, &size), ENOENT);
  ASSERT_EQ(mkfifo((scratch + "/fifo").c_str(), 0666), 0);
  EXPECT_EQ(zybReadGuardedAt(dir, "fifo", 10, ZYB_GUARD_NO_ACCOUNT, &data, &size), EINVAL);
  close(dir);
}

// The directory of a path is opened as itself, never through a link there.
TEST_F(GuardTest, TheDirectoryOfAPathIsNotReachedThroughALink) {
  ASSERT_EQ(mkdir((scratch + "/real").c_str(), 0755), 0);
  ASSERT_EQ(symlink((scratch + "/real").c_str(), (scratch + "/linked").c_str()), 0);
  const std::string inReal = scratch + "/real/file";
  const char* name = nullptr;
  const int fd = zybOpenDirectoryOf(inReal.c_str(), &name);
  ASSERT_GE(fd, 0);
  EXPECT_STREQ(name, "file");
  close(fd);
  const std::string throughLink = scratch + "/linked/file";
  EXPECT_EQ(zybOpenDirectoryOf(throughLink.c_str(), &name), -1);
  // Neither path ends in a file name, so there is nothing to hand out in name.
  for (const char* path : {"", "ends/in/a/slash/"}) {
    errno = 0;
    EXPECT_EQ(zybOpenDirectoryOf(path, &name), -1) << path;
    EXPECT_EQ(errno, ENOENT) << path;
  }
}

}  // namespace
