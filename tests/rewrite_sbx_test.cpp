// The atomic file rewriter: a rewrite that fails at any step (a full file
// system, a failing rename, a process killed before the rename) leaves the
// old file whole with its mode and owner; one that succeeds leaves the new
// file whole with them, and no temporary beside it, not even one that an
// earlier, killed rewrite left. Owners of other accounts and small file
// systems need root: runs inside scripts/sandbox.
#include <gtest/gtest.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <string>
#include <vector>

#include "zybimage.h"
#include "zybrewrite.h"
#include "zybscratch.h"

namespace {

const bool inSandbox = zybRequireSandbox();

const uid_t OTHER_UID = 4711;
const gid_t OTHER_GID = 4712;
const uid_t THIRD_UID = 4713;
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

// Runs body in a child process; answers its wait status (body's answer is
// its exit code).
template <typename Body>
int inChild(Body body) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return status;
}

// The process's own view of the file systems without /proc.
bool hideProc() {
  return unshare(CLONE_NEWNS) == 0 &&
         mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount("zybnoproc", "/proc", "tmpfs", 0, nullptr) == 0;
}

bool becomeOther() {
  return setgroups(0, nullptr) == 0 && setgid(OTHER_GID) == 0 && setuid(OTHER_UID) == 0;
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

// A kill between the naming of the temporary and the rename cannot be kept
// from leaving it; the next rewrite of the file removes it, whoever wrote it.
TEST_F(Rewrite, WhatAKillAtTheRenameLeavesTheNextRewriteRemoves) {
  struct Case {
    const char* writer;
    bool withoutProc;
    bool asOther;
  };
  const Case cases[] = {
      {"root, unnamed temporary", false, false},
      {"root without /proc, unnamed temporary", true, false},
      {"the file's owner without /proc, named temporary", true, true},
  };
  ASSERT_EQ(chown(dir.c_str(), OTHER_UID, OTHER_GID), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.writer);
    makeOld(dir, {0640, OTHER_UID, OTHER_GID});
    const int status = inChild([&] {
      if ((c.withoutProc && !hideProc()) || (c.asOther && !becomeOther())) return 10;
      zybSetRewriteHook(killSelf);
      rewrite(file, NEW_TEXT);
      return 11;
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(zybReadFile(file), OLD_TEXT);
    const std::vector<std::string> left = strays(dir, {"data"});
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].compare(0, 6, ".data."), 0) << left[0];
    EXPECT_EQ(zybReadFile(dir + "/" + left[0]), NEW_TEXT);

    EXPECT_EQ(rewrite(file, OLD_TEXT + NEW_TEXT), 0);
    expectWhole(OLD_TEXT + NEW_TEXT, {0640, OTHER_UID, OTHER_GID});
  }
}

// Holds an flock on path from another process while it lives, as a writer
// does on its temporary.
class LockHolder {
 public:
  explicit LockHolder(const std::string& path) {
    int ready[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return;
    child = fork();
    if (child == 0) {
      close(ready[0]);
      close(release[1]);
      const int fd = open(path.c_str(), O_RDONLY);
      char byte = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
      if (write(ready[1], &byte, 1) != 1) _exit(1);
      read(release[0], &byte, 1);
      _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    char byte = 'n';
    locked = read(ready[0], &byte, 1) == 1 && byte == 'y';
    close(ready[0]);
  }
  ~LockHolder() {
    close(release[1]);
    if (child > 0) waitpid(child, nullptr, 0);
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  bool locked = false;

 private:
  int release[2] = {-1, -1};
  pid_t child = -1;
};

// Of the names of its pattern, a rewrite removes only unlocked regular files
// with one link of its own user or the file's owner.
TEST_F(Rewrite, OnlyStaleTemporariesOfTheFileAreRemoved) {
  struct Planted {
    const char* name;
    char kind;  // 'f' a file, 'l' a symbolic link, 'h' a second name, 'p' a FIFO
    uid_t owner;
    bool removed;
  };
  const Planted planted[] = {
      {".data.Stale1", 'f', 0, true},           // left by a killed rewrite of root
      {".data.Owner1", 'f', OTHER_UID, true},   // left by one of the file's owner
      {".data.Live01", 'f', 0, false},          // locked by a live writer below
      {".data.Forgn1", 'f', THIRD_UID, false},  // another account's
      {".data.Link01", 'l', 0, false},          // a symbolic link
      {".data.Hard01", 'h', 0, false},          // another file's second name
      {".data.Fifo01", 'p', 0, false},          // not a regular file
      {".data.Short", 'f', 0, false},           // names of other patterns
      {".data.Stal-1", 'f', 0, false},         {".data.Longer1", 'f', 0, false},
      {".dat.Stale1", 'f', 0, false},          {"data.Stale1", 'f', 0, false},
  };
  const std::string elsewhere = writeFile("elsewhere", "another file\n");
  std::vector<std::string> kept = {"data", "elsewhere"};
  for (const Planted& p : planted) {
    const std::string path = dir + "/" + p.name;
    int rc = 0;
    if (p.kind == 'f')
      rc = zybWriteFile(path, "left over\n") || chown(path.c_str(), p.owner, p.owner);
    if (p.kind == 'l') rc = symlink(elsewhere.c_str(), path.c_str());
    if (p.kind == 'h') rc = link(elsewhere.c_str(), path.c_str());
    if (p.kind == 'p') rc = mkfifo(path.c_str(), 0600);
    ASSERT_EQ(rc, 0) << p.name;
    if (!p.removed) kept.push_back(p.name);
  }
  LockHolder writer(dir + "/.data.Live01");
  ASSERT_TRUE(writer.locked);

  EXPECT_EQ(rewrite(file, NEW_TEXT), 0);
  EXPECT_EQ(zybReadFile(file), NEW_TEXT);
  std::vector<std::string> present = strays(dir, {});
  std::sort(present.begin(), present.end());
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(present, kept);
  EXPECT_EQ(zybReadFile(elsewhere), "another file\n");
}

// Root's unnamed temporary needs no /proc: a process killed in the middle of
// the write (past its file size limit) leaves nothing beside the file.
TEST_F(Rewrite, RootWritesUnnamedWithoutProc) {
  const int status = inChild([&] {
    const struct rlimit noCore = {0, 0};
    const struct rlimit small = {4096, 4096};
    if (!hideProc() || setrlimit(RLIMIT_CORE, &noCore) != 0 || setrlimit(RLIMIT_FSIZE, &small) != 0)
      return 10;
    rewrite(file, std::string(64 * 1024, 'x'));
    return 11;
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  expectWhole(OLD_TEXT, {0640, OTHER_UID, OTHER_GID});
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

// Without /proc another user than root makes the temporary under a name of
// its own: the failure paths remove it all the same. The child hides /proc
// in a mount namespace of its own, becomes the file's owner and answers what
// went wrong as its exit code.
std::string namedTemporary;
int recordName(const char* tempPath, const char*) {
  namedTemporary = tempPath;
  return EIO;
}

TEST_F(Rewrite, WithoutUnnamedFilesTheNamedTemporaryIsRemoved) {
  ASSERT_EQ(chown(dir.c_str(), OTHER_UID, OTHER_GID), 0);
  const int status = inChild([&] {
    if (!hideProc() || !becomeOther()) return 10;
    zybSetRewriteHook(recordName);
    if (rewrite(file, NEW_TEXT) != EIO) return 11;
    if (namedTemporary.compare(0, dir.size() + 7, dir + "/.data.") != 0) return 12;
    if (access(namedTemporary.c_str(), F_OK) == 0) return 13;
    zybSetRewriteHook(nullptr);
    if (rewrite(file, NEW_TEXT) != 0) return 14;
    return 0;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  expectWhole(NEW_TEXT, {0640, OTHER_UID, OTHER_GID});
}

}  // namespace
