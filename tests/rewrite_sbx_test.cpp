// The atomic file rewriter: a rewrite that fails at any step (a full file
// system, a failing rename, a process killed before the rename) leaves the
// old file whole with its mode and owner and no temporary beside it; one
// that succeeds leaves the new file whole with them. Owners of other
// accounts and small file systems need root: runs inside scripts/sandbox.
#include <gtest/gtest.h>

#include <dirent.h>
#include <errno.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "zybimage.h"
#include "zybrewrite.h"
#include "zybscratch.h"

namespace {

const bool inSandbox = zybRequireSandbox();

const uid_t OTHER_UID = 4711;
const gid_t OTHER_GID = 4712;
const std::string OLD_TEXT = "old line one\nold line two\n";
const std::string NEW_TEXT = "the new contents, longer than the old ones\nsecond line\n";

struct Attributes {
  mode_t mode;
  uid_t uid;
  gid_t gid;
};

int rewrite(const std::string& path, const std::string& text, mode_t newMode = 0644) {
  return zybRewriteFile(path.c_str(), text.data(), text.size(), newMode);
}

// The names in dir other than those expected there.
std::vector<std::string> strays(const std::string& dir, const std::vector<std::string>& expected) {
  std::vector<std::string> found;
  DIR* listing = opendir(dir.c_str());
  if (listing == nullptr) return {"(cannot list " + dir + ")"};
  while (struct dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool known = false;
    for (const std::string& e : expected) known = known || e == name;
    if (!known) found.push_back(name);
  }
  closedir(listing);
  return found;
}

int failRename(const char*, const char*) { return EIO; }

std::string seenContents;
int recordTemporary(const char* tempPath, const char*) {
  seenContents = zybReadFile(tempPath);
  return EXDEV;
}

// Puts a directory with something in it where the file was: the rename
// itself fails, after the temporary has its name.
int blockRename(const char*, const char* path) {
  unlink(path);
  mkdir(path, 0755);
  zybWriteFile(std::string(path) + "/inside", "x");
  return 0;
}

int killSelf(const char*, const char*) {
  kill(getpid(), SIGKILL);
  return 0;
}

// A scratch directory with one file of the old contents, owned by another
// account, mode 0640.
class Rewrite : public ZybScratchTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(inSandbox);
    ZybScratchTest::SetUp();
    if (HasFatalFailure()) return;
    dir = scratch;
    file = makeOld(dir, {0640, OTHER_UID, OTHER_GID});
  }
  void TearDown() override {
    zybSetRewriteHook(nullptr);
    ZybScratchTest::TearDown();
  }

  std::string makeOld(const std::string& in, const Attributes& attributes) {
    const std::string path = in + "/data";
    EXPECT_EQ(zybWriteFile(path, OLD_TEXT), 0);
    EXPECT_EQ(chown(path.c_str(), attributes.uid, attributes.gid), 0);
    EXPECT_EQ(chmod(path.c_str(), attributes.mode), 0);
    return path;
  }

  // The file holds text whole, carries the attributes, and is alone.
  void expectWhole(const std::string& text, const Attributes& attributes) {
    struct stat st;
    ASSERT_EQ(lstat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(zybReadFile(file), text);
    EXPECT_EQ(st.st_mode & 07777, attributes.mode);
    EXPECT_EQ(st.st_uid, attributes.uid);
    EXPECT_EQ(st.st_gid, attributes.gid);
    EXPECT_EQ(strays(dir, {"data"}), std::vector<std::string>());
  }

  std::string dir;
  std::string file;
};

TEST_F(Rewrite, NewContentsKeepTheModeAndOwner) {
  const Attributes cases[] = {
      {0640, OTHER_UID, OTHER_GID},
      {04750, OTHER_UID, OTHER_GID},  // a change of owner would clear the set-id bit
      {02770, OTHER_UID, OTHER_GID},
      {0600, 0, 0},
  };
  for (const Attributes& c : cases) {
    SCOPED_TRACE(c.mode);
    makeOld(dir, c);
    EXPECT_EQ(rewrite(file, NEW_TEXT), 0);
    expectWhole(NEW_TEXT, c);
  }
}

TEST_F(Rewrite, AFailingRenameLeavesTheOldFile) {
  zybSetRewriteHook(failRename);
  EXPECT_EQ(rewrite(file, NEW_TEXT), EIO);
  expectWhole(OLD_TEXT, {0640, OTHER_UID, OTHER_GID});
}

TEST_F(Rewrite, TheTemporaryIsCompleteBeforeTheRename) {
  zybSetRewriteHook(recordTemporary);
  EXPECT_EQ(rewrite(file, NEW_TEXT), EXDEV);
  EXPECT_EQ(seenContents, NEW_TEXT);
  expectWhole(OLD_TEXT, {0640, OTHER_UID, OTHER_GID});
}

TEST_F(Rewrite, ARenameRefusedByTheFileSystemLeavesNoTemporary) {
  zybSetRewriteHook(blockRename);
  EXPECT_EQ(rewrite(file, NEW_TEXT), EISDIR);
  EXPECT_EQ(strays(dir, {"data"}), std::vector<std::string>());
  EXPECT_EQ(zybReadFile(file + "/inside"), "x");
}

TEST_F(Rewrite, AProcessKilledBeforeTheRenameLeavesTheOldFile) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    zybSetRewriteHook(killSelf);
    rewrite(file, NEW_TEXT);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  expectWhole(OLD_TEXT, {0640, OTHER_UID, OTHER_GID});
  // The next rewrite goes through as if nothing had happened.
  EXPECT_EQ(rewrite(file, NEW_TEXT), 0);
  expectWhole(NEW_TEXT, {0640, OTHER_UID, OTHER_GID});
}

TEST_F(Rewrite, AFullFileSystemLeavesTheOldFile) {
  dir = scratch + "/small";
  ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
  ASSERT_EQ(mount("zybrewrite", dir.c_str(), "tmpfs", 0, "size=64k"), 0) << errno;
  file = makeOld(dir, {0640, OTHER_UID, OTHER_GID});
  const std::string tooLarge(1024 * 1024, 'x');
  EXPECT_EQ(rewrite(file, tooLarge), ENOSPC);
  expectWhole(OLD_TEXT, {0640, OTHER_UID, OTHER_GID});
  // The space the failed attempt took is free again.
  const std::string fits(32 * 1024, 'y');
  EXPECT_EQ(rewrite(file, fits), 0);
  expectWhole(fits, {0640, OTHER_UID, OTHER_GID});
  // A file that is not there yet is not made half.
  EXPECT_EQ(rewrite(dir + "/fresh", tooLarge), ENOSPC);
  EXPECT_EQ(strays(dir, {"data"}), std::vector<std::string>());
  EXPECT_EQ(umount2(dir.c_str(), MNT_DETACH), 0);
}

TEST_F(Rewrite, ASymbolicLinkIsRefusedAndItsTargetUntouched) {
  const std::string link = dir + "/link";
  ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
  EXPECT_EQ(rewrite(link, NEW_TEXT), ELOOP);
  struct stat st;
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(unlink(link.c_str()), 0);
  expectWhole(OLD_TEXT, {0640, OTHER_UID, OTHER_GID});
}

TEST_F(Rewrite, OnlyRegularFilesAreRewritten) {
  const std::string sub = dir + "/sub";
  ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
  EXPECT_EQ(rewrite(sub, NEW_TEXT), EINVAL);
  EXPECT_EQ(rewrite(dir + "/missing/file", NEW_TEXT), ENOENT);
  ASSERT_EQ(rmdir(sub.c_str()), 0);
  expectWhole(OLD_TEXT, {0640, OTHER_UID, OTHER_GID});
}

TEST_F(Rewrite, ANewFileGetsTheModeLessTheUmask) {
  struct Case {
    mode_t umask;
    mode_t asked;
    mode_t expected;
  };
  const Case cases[] = {
      {022, 0644, 0644}, {022, 0666, 0644}, {077, 0640, 0600}, {0, 0640, 0640}, {027, 0755, 0750},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    const std::string fresh = dir + "/fresh";
    mode_t saved = umask(c.umask);
    EXPECT_EQ(rewrite(fresh, NEW_TEXT, c.asked), 0);
    umask(saved);
    struct stat st;
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.expected);
    EXPECT_EQ(st.st_uid, geteuid());
    EXPECT_EQ(zybReadFile(fresh), NEW_TEXT);
    EXPECT_EQ(strays(dir, {"data", "fresh"}), std::vector<std::string>());
    ASSERT_EQ(unlink(fresh.c_str()), 0);
  }
}

// Without /proc the temporary is made under a name of its own: the failure
// paths remove it all the same. The child hides /proc in a mount namespace
// of its own and answers what went wrong as its exit code.
std::string namedTemporary;
int recordName(const char* tempPath, const char*) {
  namedTemporary = tempPath;
  return EIO;
}

TEST_F(Rewrite, WithoutUnnamedFilesTheNamedTemporaryIsRemoved) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) ||
        mount("zybnoproc", "/proc", "tmpfs", 0, nullptr) != 0)
      _exit(10);
    zybSetRewriteHook(recordName);
    if (rewrite(file, NEW_TEXT) != EIO) _exit(11);
    if (namedTemporary.compare(0, dir.size() + 7, dir + "/.data.") != 0) _exit(12);
    if (access(namedTemporary.c_str(), F_OK) == 0) _exit(13);
    zybSetRewriteHook(nullptr);
    if (rewrite(file, NEW_TEXT) != 0) _exit(14);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  expectWhole(NEW_TEXT, {0640, OTHER_UID, OTHER_GID});
}

}  // namespace
