// Existence tests, path builders, directory search, deleting, copying and
// reading files, and temporary files; all inside a private directory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "zybiutility.h"
#include "zybscratch.h"

namespace {

// Gives each test a private directory, kept in root, and helpers that take names relative to it.
// An assertion that fails inside a helper ends only that helper, so the test carries on after it.
class FileUtil : public ZybScratchTest {
 protected:
  void SetUp() override {
    ZybScratchTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be asked for
    // here. With an empty root, path("file") would name "/file".
    if (HasFatalFailure()) return;
    root = scratch;
  }
  // An empty name gives root with a slash at its end, which is how modeOf("") reaches the
  // directory itself.
  std::string path(const std::string& name) const { return root + "/" + name; }
  std::string quoted(const std::string& name) const { return "\"" + path(name) + "\""; }
  // The mode is set by chmod after the content is written. That makes it exact whatever the umask
  // is, and lets a file meant to be read-only be filled first.
  void makeFile(const std::string& name, const std::string& content = "x", mode_t mode = 0644) const {
    const std::string p = path(name);
    FILE* f = fopen(p.c_str(), "w");
    ASSERT_NE(f, nullptr) << p;
    fwrite(content.data(), 1, content.size(), f);
    fclose(f);
    chmod(p.c_str(), mode);
  }
  void makeDir(const std::string& name) const { ASSERT_EQ(mkdir(path(name).c_str(), 0755), 0); }
  // lstat looks at the entry itself, so a dangling link exists and a deleted link is told apart
  // from a target that is still there.
  bool exists(const std::string& name) const {
    struct stat info;
    return lstat(path(name).c_str(), &info) == 0;
  }
  // The entry must exist. The mask drops the file type but keeps the set-id and sticky bits along
  // with the permissions; for a link the mode is the link's own.
  mode_t modeOf(const std::string& name) const {
    struct stat info;
    lstat(path(name).c_str(), &info);
    return info.st_mode & 07777;
  }

  std::string root;
};

TEST_F(FileUtil, ExistenceTestsAcceptQuotedPaths) {
  makeFile("file");
  makeDir("dir");
  // One pair of quotes around a path is ignored. An empty path, bare or between quotes, is neither
  // a file nor a directory.
  const struct {
    std::string path;
    int isFile;
    int isDir;
  } cases[] = {
      {path("file"), 1, 0}, {quoted("file"), 1, 0}, {path("dir"), 0, 1}, {quoted("dir"), 0, 1},
      {path("none"), 0, 0}, {"", 0, 0},             {"\"\"", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(iFileExists(c.path.c_str()), c.isFile) << c.path;
    EXPECT_EQ(iDirectoryExists(c.path.c_str()), c.isDir) << c.path;
  }
  EXPECT_EQ(iFileExists(nullptr), 0);
  EXPECT_EQ(iDirectoryExists(nullptr), 0);

  EXPECT_EQ(iFileInDirectoryExists(root.c_str(), "file"), 1);
  // The directory may end in a slash or stand in quotes; the name is joined to it all the same.
  EXPECT_EQ(iFileInDirectoryExists((root + "/").c_str(), "file"), 1);
  EXPECT_EQ(iFileInDirectoryExists(("\"" + root + "\"").c_str(), "file"), 1);
  EXPECT_EQ(iFileInDirectoryExists(root.c_str(), "dir"), 0);
  EXPECT_EQ(iFileInDirectoryExists(root.c_str(), nullptr), 0);
  // Without a directory the second argument is taken as a path of its own.
  EXPECT_EQ(iFileInDirectoryExists(nullptr, path("file").c_str()), 1);
}

TEST_F(FileUtil, SocketsAreNeitherFilesNorDirectories) {
  // The file-type field is tested whole: a socket's type shares the bit of
  // regular files.
  const std::string cmd = "python3 -c \"import socket; socket.socket(socket.AF_UNIX).bind('" + path("sock") + "')\"";
  // bind makes the directory entry, and it outlives the python process because only an unlink
  // removes it. Socket paths have a short limit, so a long scratch path ends in the skip just as a
  // missing python3 does.
  if (system(cmd.c_str()) != 0) GTEST_SKIP() << "cannot make a socket";
  // S_IFSOCK is 0140000, which contains both S_IFREG (0100000) and S_IFDIR (0040000). Testing
  // either bit alone would take the socket for a file or for a directory.
  EXPECT_EQ(iFileExists(path("sock").c_str()), 0);
  EXPECT_EQ(iDirectoryExists(path("sock").c_str()), 0);
}

TEST_F(FileUtil, NewFileNamesFillTheQuestionMarks) {
  const std::string quotedRoot = "\"" + root + "\"";
  // The quotes of the directory are carried over: they enclose the whole resulting path, not just
  // the directory part.
  const char* name = iGetNewFileName(quotedRoot.c_str(), "a?.log");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::string(name), "\"" + root + "/a0.log\"");

  // One question mark stands for one digit, so a0 to a9 use up the pattern and no name is left to
  // give.
  for (int i = 0; i < 10; ++i) makeFile("a" + std::to_string(i) + ".log");
  EXPECT_EQ(iGetNewFileName(root.c_str(), "a?.log"), nullptr);

  // A file takes 00 and a directory takes 01, so the first free number is 02, padded to the two
  // question marks.
  makeFile("b00.dmp");
  makeDir("b01.dmp");
  name = iGetNewFileName((root + "/").c_str(), "b??.dmp");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::string(name), path("b02.dmp"));

  // A dangling link or a pipe takes its name as much as a file does.
  ASSERT_EQ(symlink(path("nowhere").c_str(), path("c0.dmp").c_str()), 0);
  ASSERT_EQ(mkfifo(path("c1.dmp").c_str(), 0600), 0);
  // c0 is the dangling link and c1 the pipe. A test that followed links would find nothing behind
  // c0 and hand that name out again.
  name = iGetNewFileName(quotedRoot.c_str(), "c?.dmp");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::string(name), "\"" + root + "/c2.dmp\"");

  // Without a question mark there is a single candidate, given while it is free and refused once
  // it exists.
  EXPECT_STREQ(iGetNewFileName(root.c_str(), "fixed"), path("fixed").c_str());
  makeFile("fixed");
  EXPECT_EQ(iGetNewFileName(root.c_str(), "fixed"), nullptr);

  char cwd[1024];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(root.c_str()), 0);
  // With neither directory nor pattern the result is a bare relative name, so the test moves into
  // its own directory, where that name is known to be free.
  const char* relative = iGetNewFileName(nullptr, nullptr);
  // The result is copied and the old working directory restored before the comparison, so a
  // mismatch cannot leave later tests in this directory. The copy also turns a null into printable
  // text.
  const std::string got = relative ? relative : "(null)";
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_EQ(got, "00000000.000");
}

TEST_F(FileUtil, NearestExistingAndTopMissingDirectories) {
  makeDir("opt");
  char buffer[1024];
  // Only "opt" exists. The first missing component is given with a slash when more of the path
  // follows it (opt/a/ for opt/a/b/c) and without one when it is the last (opt/new).
  const struct {
    std::string path;
    std::string top;
  } tops[] = {
      {path("opt/a/b/c"), path("opt/a/")},
      {path("opt/new"), path("opt/new")},
      {path("x/y"), path("x/")},
  };
  for (const auto& c : tops) {
    ASSERT_EQ(iFindTopNonExistingDir(c.path.c_str(), buffer), buffer);
    EXPECT_EQ(std::string(buffer), c.top) << c.path;
  }
  // When the whole path exists there is nothing missing to name, and the result is null.
  EXPECT_EQ(iFindTopNonExistingDir(path("opt").c_str(), buffer), nullptr);
  EXPECT_STREQ(iFindTopNonExistingDir("zyb-no-such-rel/a/b", buffer), "zyb-no-such-rel/a/b")
      << "a relative path whose first component is missing stays whole";
  // A null buffer is allowed: the result is returned all the same.
  EXPECT_STREQ(iFindTopNonExistingDir("/zyb-no-such-dir/y", nullptr), "/zyb-no-such-dir/");

  EXPECT_EQ(std::string(iFindExistingDir(path("opt/a/b").c_str(), buffer)), path("opt"));
  // Even an existing directory gives its parent, so "opt" leads to root and not to itself.
  EXPECT_EQ(std::string(iFindExistingDir(path("opt").c_str(), nullptr)), root)
      << "the answer is always an ancestor";

  char valid[1024];
  snprintf(valid, sizeof valid, "%s", path("opt/a/b").c_str());
  // This one edits its argument in place and, unlike iFindExistingDir, leaves a path that already
  // exists as it is.
  iGetValidPath(valid);
  EXPECT_EQ(std::string(valid), path("opt"));
  snprintf(valid, sizeof valid, "%s", path("opt").c_str());
  iGetValidPath(valid);
  EXPECT_EQ(std::string(valid), path("opt"));
}

TEST_F(FileUtil, DirectoriesAreMadeWithTheirParents) {
  EXPECT_EQ(iMakeDirectoryRecursive(path("x/y/z/").c_str()), 0);
  EXPECT_EQ(iDirectoryExists(path("x/y/z").c_str()), 1);
  // The umask can only be read by setting it, so it is set to 0 and put back at once.
  const mode_t mask = umask(0);
  umask(mask);
  // The intermediate directory is checked, not the last one. A umask of 022 leaves 0755, and 077
  // leaves 0700.
  EXPECT_EQ(modeOf("x/y"), 0755u & ~mask);
  EXPECT_EQ(iMakeDirectoryRecursive(path("x/y/z").c_str()), 0) << "an existing directory is fine";
  EXPECT_EQ(iMakeDirectoryRecursive(""), -1);
  EXPECT_EQ(iMakeDirectoryRecursive(nullptr), -1);
  // A regular file in the middle of the path cannot be given a subdirectory, so the call has to
  // fail and not take "file" as already made.
  makeFile("file");
  EXPECT_EQ(iMakeDirectoryRecursive(path("file/sub").c_str()), -1);
}

TEST_F(FileUtil, PathSeparatorIsAppendedOnce) {
  char text[16] = "/opt";
  iAppendPathSep(text);
  EXPECT_STREQ(text, "/opt/");
  iAppendPathSep(text);
  EXPECT_STREQ(text, "/opt/");
  // A slash appended to an empty path would turn "nothing" into the root directory, so the text
  // stays empty.
  char empty[4] = "";
  iAppendPathSep(empty);
  EXPECT_STREQ(empty, "");
}

TEST_F(FileUtil, SearchListsMatchingEntries) {
  makeFile("zybio1.log");
  makeFile("zybio2.log");
  makeFile("other.txt");
  find_buffer search;
  std::set<std::string> found;
  // iFindFirst already delivers the first match in search.name, so the loop takes the name before
  // it asks for the next. The names go into a set because directory order is not defined.
  for (int rc = iFindFirst(path("zybio*").c_str(), &search); rc == 0; rc = iFindNext(&search))
    found.insert(search.name);
  EXPECT_EQ(iFindClose(&search), 0);
  EXPECT_EQ(found, (std::set<std::string>{"zybio1.log", "zybio2.log"}));
  // The split directory and pattern can still be read after the search is closed.
  EXPECT_STREQ(search.dir, root.c_str());
  EXPECT_STREQ(search.pattern, "zybio*");

  EXPECT_EQ(iFindFirst(path("none/*").c_str(), &search), 5054);
  // A directory that cannot be opened gives the same code as a search without matches but leaves
  // no stream, and closing it is still accepted.
  EXPECT_EQ(search.handle, nullptr);
  EXPECT_EQ(iFindClose(&search), 0);

  // A path that ends in a slash has no pattern of its own and lists every name, as if "*"
  // followed.
  EXPECT_EQ(iFindFirst((root + "/").c_str(), &search), 0);
  EXPECT_STREQ(search.pattern, "*");
  iFindClose(&search);
  // A search that finds nothing keeps its stream until it is closed.
  EXPECT_EQ(iFindFirst("/zyb-no-such-entry*", &search), 5054);
  EXPECT_STREQ(search.dir, "/");
  EXPECT_NE(search.handle, nullptr);
  iFindClose(&search);
  EXPECT_EQ(search.handle, nullptr);
}

TEST_F(FileUtil, SearchPatternIsSplitAtItsLastSlash) {
  makeDir("sub");
  // Only the last slash divides the two parts. No slash means ".", a lone leading slash stays "/",
  // and "sub//" keeps its first slash in the directory part.
  const struct {
    std::string pattern;
    std::string dir;
    std::string name;
  } cases[] = {
      {"zybio*", ".", "zybio*"},
      {"/zyb-x*", "/", "zyb-x*"},
      {root + "/", root, "*"},
      {path("sub/a*"), path("sub"), "a*"},
      {path("sub//"), path("sub/"), "*"},
  };
  for (const auto& c : cases) {
    find_buffer search;
    // The return code is left alone because some of these patterns match nothing; what counts is
    // the split and the opened stream.
    iFindFirst(c.pattern.c_str(), &search);
    EXPECT_STREQ(search.dir, c.dir.c_str()) << c.pattern;
    EXPECT_STREQ(search.pattern, c.name.c_str()) << c.pattern;
    EXPECT_NE(search.handle, nullptr) << c.pattern;
    iFindClose(&search);
  }
}

TEST_F(FileUtil, WildcardDeleteRemovesMatchesAndTheDirectoryItEmptied) {
  // This file keeps root from becoming empty. Without it the upward walk would have no reason to
  // stop at the test's own directory.
  makeFile("keep");
  makeDir("p");
  makeDir("p/q");
  makeFile("p/q/zybio1", "x", 0400);
  makeFile("p/q/zybio2");
  // Both matches go, then p/q, which is now empty, then p. A file's own 0400 mode does not prevent
  // its removal.
  EXPECT_EQ(iDeleteFile("zybio*", path("p/q").c_str()), 0);
  EXPECT_FALSE(exists("p/q")) << "the emptied directory goes too";
  EXPECT_FALSE(exists("p")) << "and its parent that became empty in turn";
  EXPECT_TRUE(exists("keep")) << "the walk stops at a directory that is not empty";
}

TEST_F(FileUtil, WildcardDeleteKeepsADirectoryThatStillHoldsFiles) {
  makeDir("q");
  makeFile("q/zybio1");
  makeFile("q/keep");
  // Success means that a match was deleted, whether or not the directory could go too.
  EXPECT_EQ(iDeleteFile("zybio*", path("q").c_str()), 0);
  EXPECT_FALSE(exists("q/zybio1"));
  EXPECT_TRUE(exists("q/keep"));
}

TEST_F(FileUtil, DeletingANamedFileLeavesItsDirectory) {
  makeDir("only");
  makeFile("only/zybioAB12cd");
  // The upward walk belongs to wildcard deletes with a directory; a path to one file removes that
  // file alone.
  EXPECT_EQ(iDeleteFile(path("only/zybioAB12cd").c_str(), nullptr), 0);
  EXPECT_FALSE(exists("only/zybioAB12cd"));
  EXPECT_TRUE(exists("only")) << "an emptied directory of a named file stays";
}

TEST_F(FileUtil, DeleteNeverTouchesDotEntriesOrLinkTargets) {
  makeDir("d");
  makeFile("target", "keep", 0644);
  ASSERT_EQ(symlink(path("target").c_str(), path("d/link").c_str()), 0);
  // The second name shares its inode with target, so a chmod through "hard" before the unlink
  // would show up in target's mode.
  ASSERT_EQ(link(path("target").c_str(), path("d/hard").c_str()), 0);
  makeDir("d/sub");
  makeFile("d/sub/inner");
  // Set explicitly, so that the 0755 expected below does not depend on the umask.
  chmod(path("d/sub").c_str(), 0755);
  EXPECT_EQ(iDeleteFile("*", path("d").c_str()), 0);
  EXPECT_EQ(modeOf("d/sub"), 0755u) << "a directory among the matches keeps its mode";
  EXPECT_TRUE(exists("d/sub/inner"));
  EXPECT_FALSE(exists("d/link"));
  EXPECT_FALSE(exists("d/hard"));
  EXPECT_TRUE(exists("target"));
  EXPECT_EQ(modeOf("target"), 0644u) << "neither the link nor the second name changes the target";
  // Seen from d, root is the ".." entry, which "*" could match as well. A changed mode here would
  // mean that the delete had worked on a dot entry.
  EXPECT_EQ(modeOf(""), 0700u) << "the directory of the search keeps its mode";
}

TEST_F(FileUtil, DeleteReportsWhenNothingMatches) {
  makeDir("q");
  makeFile("q/zybio1");
  // Quotes are not removed here, unlike in the existence tests, so a quoted pattern or directory
  // matches nothing. An empty or null pattern does not stand for "everything".
  const struct {
    const char* pattern;
    std::string dir;
  } cases[] = {
      {"nomatch*", path("q")}, {"\"zybio*\"", path("q")}, {"zybio*", "\"" + path("q") + "\""},
      {"", path("q")},         {nullptr, path("q")},
  };
  for (const auto& c : cases) EXPECT_EQ(iDeleteFile(c.pattern, c.dir.c_str()), -1) << (c.pattern ? c.pattern : "(null)");
  EXPECT_TRUE(exists("q/zybio1"));

  makeFile("q/a.tmp");
  makeFile("q/b.tmp");
  // The list has no count; the null at its end stops it.
  const char* patterns[] = {"a.tmp", "b.tmp", nullptr};
  iDeleteFiles(patterns, path("q").c_str());
  EXPECT_FALSE(exists("q/a.tmp"));
  EXPECT_FALSE(exists("q/b.tmp"));
}

TEST_F(FileUtil, MakeWriteableSetsOwnerReadWriteOnly) {
  makeFile("f", "x", 0444);
  // The result is 1 for success and 0 for failure, the reverse of the copy and delete calls. The
  // mode is replaced, not extended: 0444 becomes 0600, and group and others lose their read bit.
  EXPECT_EQ(iMakeFileWriteable(quoted("f").c_str()), 1);
  EXPECT_EQ(modeOf("f"), 0600u);
  EXPECT_EQ(iMakeFileWriteable(path("none").c_str()), 0);
  makeFile("t", "x", 0644);
  ASSERT_EQ(symlink(path("t").c_str(), path("l").c_str()), 0);
  EXPECT_EQ(iMakeFileWriteable(path("l").c_str()), 0) << "a symbolic link is not followed";
  EXPECT_EQ(modeOf("t"), 0644u);
}

TEST_F(FileUtil, CopyCopiesEveryByteAndReportsFailures) {
  std::string content;
  // The content holds letters only, so no NUL cuts the later comparison short, and its 1234 bytes
  // are more than 1024.
  for (int i = 0; i < 1234; ++i) content += static_cast<char>('a' + i % 26);
  makeFile("src", content);
  EXPECT_EQ(iCopyFile(quoted("src").c_str(), quoted("dst").c_str()), 0);
  char* copied = nullptr;
  ASSERT_EQ(iPutFileInBuffer(path("dst").c_str(), &copied), 0);
  EXPECT_EQ(std::string(copied), content);
  // iPutFileInBuffer allocates with new[], and the caller has to free the result.
  delete[] copied;

  // Onto itself, by another spelling or through a link: the file stays whole.
  ASSERT_EQ(symlink(path("src").c_str(), path("alias").c_str()), 0);
  // Both spellings lead to the inode of src. Opening the target for writing before noticing that
  // would empty the source before it is read.
  for (const std::string& same : {quoted("src"), path("alias")}) {
    EXPECT_EQ(iCopyFile(path("src").c_str(), same.c_str()), 0) << same;
    ASSERT_EQ(iPutFileInBuffer(path("src").c_str(), &copied), 0);
    EXPECT_EQ(std::string(copied), content) << same;
    delete[] copied;
  }

  EXPECT_EQ(iCopyFile(path("none").c_str(), path("dst2").c_str()), -1);
  EXPECT_EQ(iCopyFile(path("src").c_str(), path("nodir/dst").c_str()), -1);
  // /dev/full can be opened, but each write to it fails with ENOSPC, so the copy gets past its
  // open and must notice the failed write.
  if (access("/dev/full", W_OK) == 0) {
    EXPECT_EQ(iCopyFile(path("src").c_str(), "/dev/full"), -1) << "a short write is a failure";
  }
}

TEST_F(FileUtil, WholeFileIntoABufferThatGrows) {
  const struct {
    size_t length;
    size_t expectedSize;
  } cases[] = {{0, 1024}, {511, 1024}, {1023, 1024}, {1024, 2048}, {5000, 8192}};
  // With the closing NUL, 1023 characters fill exactly 1024 bytes and 1024 characters need one
  // more, so these two lengths stand on either side of a growth step.
  for (const auto& c : cases) {
    const std::string content(c.length, 'z');
    makeFile("f", content, 0444);  // read-only files can be read
    // A pointer that is neither null nor valid shows that the old value is overwritten without
    // being read or freed.
    char* text = reinterpret_cast<char*>(1);
    ASSERT_EQ(iPutFileInBuffer(path("f").c_str(), &text), 0) << c.length;
    EXPECT_EQ(strlen(text), c.length);
    EXPECT_EQ(std::string(text), content);
    delete[] text;
    // The file is read-only, so without this unlink the next round's fopen for writing would fail
    // for any user but root.
    unlink(path("f").c_str());
  }
  char* untouched = nullptr;
  // On failure the caller's pointer keeps its value, so there is nothing to free.
  EXPECT_EQ(iPutFileInBuffer(path("none").c_str(), &untouched), 5054);
  EXPECT_EQ(untouched, nullptr);
}

TEST_F(FileUtil, NoFollowOpenRefusesLinksFifosAndSecondNamesAndKeepsModes) {
  makeFile("target", "old");
  ASSERT_EQ(symlink(path("target").c_str(), path("link").c_str()), 0);
  EXPECT_EQ(iFopenNoFollow(path("link").c_str(), "w"), nullptr);
  EXPECT_EQ(iFopenNoFollow(path("link").c_str(), "a"), nullptr);
  // A FIFO is refused without waiting for its other end, a file with a
  // second name before it is truncated.
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  // A plain blocking open of a FIFO for writing would wait here until a reader came, and the test
  // would hang.
  EXPECT_EQ(iFopenNoFollow(path("fifo").c_str(), "w"), nullptr);
  EXPECT_EQ(iFopenNoFollow(path("fifo").c_str(), "a+"), nullptr);
  ASSERT_EQ(link(path("target").c_str(), path("second").c_str()), 0);
  EXPECT_EQ(iFopenNoFollow(path("second").c_str(), "w"), nullptr);
  char* text = nullptr;
  ASSERT_EQ(iPutFileInBuffer(path("target").c_str(), &text), 0);
  // The old text proves that the refusals through the link and the second name came before any
  // truncation.
  EXPECT_STREQ(text, "old");
  delete[] text;

  FILE* f = iFopenNoFollow(path("new").c_str(), "a");
  ASSERT_NE(f, nullptr);
  fputs("one\n", f);
  fclose(f);
  f = iFopenNoFollow(path("new").c_str(), "a");
  ASSERT_NE(f, nullptr);
  fputs("two\n", f);
  fclose(f);
  f = iFopenNoFollow(path("new").c_str(), "r");
  ASSERT_NE(f, nullptr);
  char line[16];
  ASSERT_NE(fgets(line, sizeof line, f), nullptr);
  // The first line is still "one", so the second open in append mode did not truncate the file.
  EXPECT_STREQ(line, "one\n");
  fclose(f);
  EXPECT_EQ(iFopenNoFollow(path("new").c_str(), "q"), nullptr);
}

// Saves TMPDIR before each test and puts it back afterwards, because the environment belongs to
// the whole process. An unset variable is remembered separately from an empty one, since the two
// are restored differently.
class TempDirEnv : public FileUtil {
 protected:
  void SetUp() override {
    FileUtil::SetUp();
    const char* old = getenv("TMPDIR");
    hadTmpdir = old != nullptr;
    // Copied, because a later setenv may invalidate the pointer that getenv returned.
    if (old) saved = old;
  }
  void TearDown() override {
    if (hadTmpdir)
      setenv("TMPDIR", saved.c_str(), 1);
    else
      unsetenv("TMPDIR");
    FileUtil::TearDown();
  }
  bool hadTmpdir = false;
  std::string saved;
};

TEST_F(TempDirEnv, TemporaryDirectoryFollowsTmpdir) {
  char buffer[1024];
  // Slashes at the end are dropped. A directory that does not exist, or an empty value, falls back
  // to /tmp.
  const struct {
    std::string tmpdir;
    std::string expected;
  } cases[] = {
      {root, root},
      {root + "//", root},
      {path("missing"), "/tmp"},
      {"", "/tmp"},
  };
  for (const auto& c : cases) {
    setenv("TMPDIR", c.tmpdir.c_str(), 1);
    EXPECT_EQ(std::string(iGetTempDir(buffer)), c.expected) << c.tmpdir;
  }
  unsetenv("TMPDIR");
  EXPECT_STREQ(iGetTempDir(nullptr), "/tmp");
}

TEST_F(TempDirEnv, TemporaryFilesAreCreatedPrivatelyWithTheirPrefix) {
  setenv("TMPDIR", root.c_str(), 1);
  char first[1024];
  char second[1024];
  ASSERT_EQ(iMakeTempFile("zybio", first, sizeof first), 0);
  int fd = -1;
  // With the fourth argument the caller receives the open descriptor and has to close it; without
  // it only the name comes back.
  ASSERT_EQ(iMakeTempFile("zybio", second, sizeof second, &fd), 0);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_STRNE(first, second);
  for (const char* name : {first, second}) {
    // rfind with position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(std::string(name).rfind(root + "/zybio", 0), 0u) << name;
    struct stat info;
    ASSERT_EQ(lstat(name, &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
  }
  // Eight bytes cannot hold the directory, the prefix and a unique ending, so the call reports an
  // error code instead of a shortened name.
  char tiny[8] = "x";
  EXPECT_EQ(iMakeTempFile("zybio", tiny, sizeof tiny), 5006);
}

}  // namespace
