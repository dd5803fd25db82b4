// Install-time users and groups with the real account tools, inside the
// sandbox: the entries they write, the password, the homes, the commands
// they run (every command line of every child, through strace), the
// refusals, memberships, fresh ids, the directory-service probe and the
// password check.
#include <crypt.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "zybigroup.h"
#include "zybimage.h"
#include "zybiugrp.h"
#include "zybiugrpfile.h"
#include "zybiuser.h"
#include "zybiuusr.h"
#include "zybrecorder.h"
#include "zybrunnertest.h"
#include "zybsec.h"
#include "zybtoolcover.h"

namespace {

const bool inSandbox = zybRequireSandbox();

// The execve calls of this process and all its children while it lives.
class ExecTrace {
 public:
  ExecTrace() {
    char name[] = "/tmp/zybtest-exec.XXXXXX";
    close(mkstemp(name));
    path = name;
    const std::string self = std::to_string(getpid());
    tracer = fork();
    if (tracer == 0) {
      execl("/usr/bin/strace", "strace", "-f", "-qq", "-e", "trace=execve", "-e", "signal=none",
            "-s", "65535", "-o", path.c_str(), "-p", self.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // Commands run only once the tracer holds this process.
    for (int i = 0; i < 1000 && !traced(); ++i) usleep(10000);
  }
  ~ExecTrace() {
    stop();
    unlink(path.c_str());
  }
  // Ends the trace and answers the command lines recorded.
  std::vector<std::string> stop() {
    if (tracer > 0) {
      kill(tracer, SIGTERM);
      waitpid(tracer, nullptr, 0);
      tracer = -1;
    }
    std::vector<std::string> calls;
    for (const std::string& line : zybReadLines(path))
      if (line.find("execve(") != std::string::npos) calls.push_back(line);
    return calls;
  }
  static bool traced() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("TracerPid:", 0) == 0) return std::stoi(line.substr(10)) != 0;
    return false;
  }

 private:
  std::string path;
  pid_t tracer = -1;
};

// The calls of one tool, by its absolute path.
std::vector<std::string> callsOf(const std::vector<std::string>& calls, const std::string& tool) {
  std::vector<std::string> found;
  for (const std::string& call : calls)
    if (call.find("execve(\"" + tool + "\"") != std::string::npos) found.push_back(call);
  return found;
}

std::string entryOf(const char* file, const std::string& name) {
  for (const std::string& line : zybReadLines(file))
    if (line.rfind(name + ":", 0) == 0) return line;
  return "";
}

std::string shadowField(const std::string& name) {
  const std::string line = entryOf("/etc/shadow", name);
  const size_t first = line.find(':');
  if (first == std::string::npos) return "";
  return line.substr(first + 1, line.find(':', first + 1) - first - 1);
}

bool cryptMatches(const std::string& clear, const std::string& field) {
  struct crypt_data data;
  memset(&data, 0, sizeof(data));
  const char* result = crypt_r(clear.c_str(), field.c_str(), &data);
  return result != nullptr && field == result;
}

int shell(const std::string& command) {
  const int status = system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<ZybRecordedEvent> errorTexts(const ZybRecorder& events) {
  std::vector<ZybRecordedEvent> found;
  for (const ZybRecordedEvent& event : events.events)
    if (event.objectType == 2 && (event.type & 0x4000001) == 0x4000001 && !event.text.empty())
      found.push_back(event);
  return found;
}

TEST(Accounts, NewUserWithNewGroupPasswordAndHome) {
  const std::string password = "Clear-Pass-1234";
  const std::string home = "/home/zybdeep/one/zybu1";
  IUser user("zybu1", password.c_str(), "zybg1", home.c_str(), 23001, -1);
  const int gid = user.getGID();
  ASSERT_GE(gid, 100);
  const std::string encoded = user.getPassword(nullptr);

  ExecTrace trace;
  ASSERT_EQ(user.commit(), 0);
  const std::vector<std::string> calls = trace.stop();

  EXPECT_EQ(entryOf("/etc/group", "zybg1"), "zybg1:x:" + std::to_string(gid) + ":");
  EXPECT_EQ(entryOf("/etc/passwd", "zybu1"),
            "zybu1:x:23001:" + std::to_string(gid) + "::" + home + ":/bin/sh");
  const std::string field = shadowField("zybu1");
  EXPECT_EQ(field, encoded);
  EXPECT_TRUE(cryptMatches(password, field)) << field;
  struct stat info;
  ASSERT_EQ(stat(home.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_uid, 23001u);
  EXPECT_EQ(stat("/home/zybdeep/one", &info), 0);

  // One group-tool run, the account tool with "--" before the name, the
  // encoding on standard input only: no command line holds a secret.
  EXPECT_EQ(callsOf(calls, "/usr/sbin/groupadd").size(), 1u);
  const std::vector<std::string> useradd = callsOf(calls, "/usr/sbin/useradd");
  ASSERT_EQ(useradd.size(), 1u);
  EXPECT_NE(useradd[0].find("\"-m\", \"--\", \"zybu1\"]"), std::string::npos) << useradd[0];
  EXPECT_EQ(callsOf(calls, "/usr/sbin/chpasswd").size(), 1u);
  ASSERT_FALSE(calls.empty());
  for (const std::string& call : calls) {
    EXPECT_EQ(call.find(password), std::string::npos) << call;
    EXPECT_EQ(call.find(field), std::string::npos) << call;
  }
  EXPECT_EQ(shell("ls /tmp/zybiu* >/dev/null 2>&1"), 2);

  EXPECT_EQ(user.exists(), 1);
  EXPECT_EQ(user.isCorrectPassword(const_cast<char*>(password.c_str())), 1);
  EXPECT_EQ(user.isCorrectPassword(const_cast<char*>("Clear-Pass-1235")), 0);
  EXPECT_EQ(user.isCorrectPassword(const_cast<char*>("")), 0);
  IUser loaded("zybu1", nullptr, nullptr, nullptr, -1, -1);
  char text[IUser::GROUP_SIZE];
  EXPECT_STREQ(loaded.getGroupName(text), "zybg1");
  EXPECT_EQ(loaded.getUID(), 23001);
}

TEST(Accounts, LongPasswordsAreCheckedWhole) {
  const std::string longest(32, 'p');
  IUser user("zybu2", longest.c_str(), "zybg2", nullptr, 23002, -1);
  ASSERT_EQ(user.commit(), 0);
  EXPECT_EQ(user.isCorrectPassword(const_cast<char*>(longest.c_str())), 1);
  // Longer than the check record: refused, never cut to a passing prefix.
  EXPECT_EQ(user.isCorrectPassword(const_cast<char*>((longest + "x").c_str())), 0);
  EXPECT_EQ(user.isCorrectPassword(const_cast<char*>(longest.substr(0, 31).c_str())), 0);
}

TEST(Accounts, SharedGroupIsJoinedAndNothingRepeats) {
  IUser first("zybu3", "pw-3", "zybg3", nullptr, 23003, -1);
  ASSERT_EQ(first.commit(), 0);

  IUser second("zybu4", "pw-4", "zybg3", nullptr, 23004, -1);
  EXPECT_EQ(second.getGID(), first.getGID());
  ExecTrace trace;
  ASSERT_EQ(second.commit(), 0);
  IUser third("zybu5", "pw-5", "zybg5", nullptr, 23005, -1);
  ASSERT_EQ(third.commit(), 0);
  const std::vector<std::string> calls = trace.stop();

  // The existing group is joined without the group tool; the earlier
  // commits' commands are not run again.
  const std::vector<std::string> groupadd = callsOf(calls, "/usr/sbin/groupadd");
  ASSERT_EQ(groupadd.size(), 1u);
  EXPECT_NE(groupadd[0].find("\"zybg5\""), std::string::npos);
  EXPECT_TRUE(callsOf(calls, "/usr/sbin/usermod").empty());
  EXPECT_EQ(callsOf(calls, "/usr/sbin/useradd").size(), 2u);
  EXPECT_EQ(entryOf("/etc/passwd", "zybu4").find("zybu4:x:23004:" + std::to_string(first.getGID())),
            0u);
}

TEST(Accounts, ExistingAccountAnswers5121WithoutCommands) {
  IUser root("root", "ignored", "zyb-ignored", "/nowhere", 12345, 12345);
  EXPECT_EQ(root.getUID(), 0);
  ExecTrace trace;
  EXPECT_EQ(root.commit(), 5121);
  EXPECT_TRUE(trace.stop().empty());
}

// Each refusal of the tools fails the commit with its code, with the tool's
// words in the log, and creates nothing the caller would take for success.
TEST(Accounts, RefusalsOfTheTools) {
  const std::string rootGroup = getgrgid(0)->gr_name;
  struct Case {
    const char* what;
    const char* name;
    const char* group;
    const char* home;
    int uid;  // set after building, as the instance settings do
    int rc;
    bool exists;
    const char* logged;
  } cases[] = {
      {"refused group name", "zybr1", "-zybbad", nullptr, -1, 5123, false,
       "not a valid group name"},
      {"taken uid", "zybr2", rootGroup.c_str(), nullptr, 0, 5122, false, "not unique"},
      {"refused user name", "-zybr3", rootGroup.c_str(), "/home/zybr3", -1, 5122, false,
       "invalid user name"},
      {"home cannot be made", "zybr4", rootGroup.c_str(), "/proc/zyb/zybr4", -1, 5122, true,
       "cannot create directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZybRecorder events(ZYB_ON_ENGINE);
    IUser user(c.name, "pw", c.group, c.home, -1, -1);
    if (c.uid != -1) user.setUID(c.uid);
    ExecTrace trace;
    EXPECT_EQ(user.commit(), c.rc);
    const std::vector<std::string> calls = trace.stop();
    EXPECT_EQ(user.exists(), c.exists ? 1 : 0);
    bool logged = false;
    for (const ZybRecordedEvent& event : errorTexts(events))
      logged = logged || event.text.find(c.logged) != std::string::npos;
    EXPECT_TRUE(logged);
    if (c.rc == 5123) {
      EXPECT_TRUE(callsOf(calls, "/usr/sbin/useradd").empty());
      const std::vector<ZybRecordedEvent> sent = events.withMessage(5123);
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].tokens, std::vector<std::string>{c.group});
      EXPECT_EQ(sent[0].type, 0x24000001);
    }
    // The password is set only for an account the tool made whole.
    EXPECT_TRUE(callsOf(calls, "/usr/sbin/chpasswd").empty());
  }
  // A refused group does not fail the commits after it.
  IUser after("zybr5", "pw", "zybg-r5", nullptr, -1, -1);
  EXPECT_EQ(after.commit(), 0);
  EXPECT_EQ(after.exists(), 1);
}

// A password the tool cannot set: the account the commit made is taken
// back, with its home only when the account tool made it, and the commit
// fails as a failed create does.
TEST(Accounts, AnAccountWhosePasswordCannotBeSetIsTakenBack) {
  ZybToolCover chpasswd("/usr/sbin/chpasswd",
                        "echo 'chpasswd: cannot lock /etc/shadow; try again later.' >&2\nexit 1");
  ASSERT_TRUE(chpasswd.active());
  struct Case {
    const char* what;
    const char* name;
    const char* home;
    bool homeBefore;
  } cases[] = {
      {"a home the tool makes", "zybp1", "/home/zybp1", false},
      {"a home that was there", "zybp2", "/home/zybp2-kept", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string kept = std::string(c.home) + "/kept";
    if (c.homeBefore) {
      ASSERT_EQ(mkdir(c.home, 0755), 0);
      ASSERT_EQ(zybWriteFile(kept, "mine\n"), 0);
    }
    ZybRecorder events(ZYB_ON_ENGINE);
    IUser user(c.name, "pw", "zybgp", c.home, -1, -1);
    ExecTrace trace;
    EXPECT_EQ(user.commit(), 5122);
    const std::vector<std::string> calls = trace.stop();
    EXPECT_EQ(callsOf(calls, "/usr/sbin/userdel").size(), 1u);
    EXPECT_EQ(user.exists(), 0);
    EXPECT_EQ(entryOf("/etc/passwd", c.name), "");
    EXPECT_EQ(entryOf("/etc/shadow", c.name), "");
    struct stat info;
    if (c.homeBefore) {
      EXPECT_EQ(zybReadFile(kept), "mine\n");
      ASSERT_EQ(stat(c.home, &info), 0);
      EXPECT_EQ(info.st_uid, 0u);
    } else {
      EXPECT_NE(lstat(c.home, &info), 0);
    }
    bool logged = false;
    for (const ZybRecordedEvent& event : errorTexts(events))
      logged = logged || event.text.find("cannot lock /etc/shadow") != std::string::npos;
    EXPECT_TRUE(logged);
  }
}

TEST(Groups, CreatedGroupKeepsItsGidAndMembers) {
  IUser member("zybm1", "pw", "zybgm1", nullptr, 23011, -1);
  ASSERT_EQ(member.commit(), 0);
  IGroup group(-1, "zybgm2");
  EXPECT_EQ(group.getGID(), -1);
  EXPECT_EQ(group.exists(), 0);
  group.addUser(&member);
  group.addUser(&member);
  ExecTrace trace;
  ASSERT_EQ(group.commit(), 0);
  const std::vector<std::string> calls = trace.stop();
  EXPECT_GE(group.getGID(), 100);
  EXPECT_EQ(entryOf("/etc/group", "zybgm2"),
            "zybgm2:x:" + std::to_string(group.getGID()) + ":zybm1");
  EXPECT_EQ(callsOf(calls, "/usr/sbin/usermod").size(), 1u);
  EXPECT_EQ(group.commit(), 0);  // exists now: nothing is done

  IUserGroupList users;
  GroupManager record(member.getGID());
  record.addUser("zybm1");
  EXPECT_EQ(record.getAllUserNames(users), 0);
  ASSERT_EQ(users.getCount(), 1);
  EXPECT_STREQ(users.head->element->name, "zybm1");
}

TEST(Groups, MembershipsAreAddedAndReported) {
  IUser user("zybm2", "pw", "zybgm3", nullptr, 23012, -1);
  ASSERT_EQ(user.commit(), 0);
  ASSERT_EQ(shell("/usr/sbin/groupadd zybgm4 && /usr/sbin/groupadd zybgm5"), 0);
  GroupFileManager* manager = GroupFileManager::getGroupFileManager();
  EXPECT_EQ(manager->callAddUserToGroup("zybm2", "zybgm4"), 0);
  EXPECT_EQ(manager->callAddUserToGroup("zybm2", "zybgm5"), 0);
  EXPECT_EQ(entryOf("/etc/group", "zybgm4").substr(entryOf("/etc/group", "zybgm4").rfind(':')),
            ":zybm2");
  EXPECT_EQ(entryOf("/etc/group", "zybgm5").substr(entryOf("/etc/group", "zybgm5").rfind(':')),
            ":zybm2");
  char* memberships = nullptr;
  ASSERT_EQ(manager->getUsersMembership("zybm2", memberships), 0);
  EXPECT_STREQ(memberships, "zybgm4,zybgm5,");
  delete[] memberships;

  ZybRecorder events(ZYB_ON_ENGINE);
  EXPECT_EQ(manager->callAddUserToGroup("zybm2", "zyb-no-such-group"), 5583);
  bool logged = false;
  for (const ZybRecordedEvent& event : errorTexts(events))
    logged = logged || event.text.find("does not exist") != std::string::npos;
  EXPECT_TRUE(logged);
  EXPECT_EQ(manager->callAddUserToGroup("zybm2", "zyb;touch /tmp/zybpwned"), 5583);
  EXPECT_NE(access("/tmp/zybpwned", F_OK), 0);
}

TEST(Ids, CountersSkipWhatTheDatabasesHold) {
  const unsigned uid = UserManager::getUniqueUserID();
  ASSERT_EQ(shell("/usr/sbin/useradd -N -g 0 -u " + std::to_string(uid + 1) + " zybid1"), 0);
  EXPECT_EQ(UserManager::getUniqueUserID(), uid + 2);
  const int gid = GroupManager::getUniqueUserGroupNum();
  ASSERT_EQ(shell("/usr/sbin/groupadd -g " + std::to_string(gid + 1) + " zybid2"), 0);
  EXPECT_EQ(GroupManager::getUniqueUserGroupNum(), gid + 2);
  // A fresh gid for a group record at -1 is drawn from the same counter.
  IGroup group(-1, "zybid3");
  ASSERT_EQ(group.commit(), 0);
  EXPECT_EQ(group.getGID(), gid + 3);
}

TEST(PasswordCheck, StandInAgainstTheShadowFile) {
  ASSERT_EQ(shell("/usr/sbin/useradd zybs1 && echo 'zybs1:right-one' | /usr/sbin/chpasswd"), 0);
  ASSERT_EQ(shell("/usr/sbin/useradd zybs2"), 0);  // locked: "!"
  ASSERT_EQ(shell("/usr/sbin/useradd zybs3 && /usr/bin/passwd -d zybs3 >/dev/null"), 0);
  struct Case {
    const char* user;
    const char* password;
    int rc;
  } cases[] = {
      {"zybs1", "right-one", SEC_RC_OK},
      {"zybs1", "right-on", SEC_RC_WRONG_PASSWORD},
      {"zybs1", "", SEC_RC_WRONG_PASSWORD},
      {"zybs2", "", SEC_RC_WRONG_PASSWORD},
      {"zybs2", "!", SEC_RC_WRONG_PASSWORD},
      {"zybs3", "", SEC_RC_WRONG_PASSWORD},
      {"zyb-nobody", "x", SEC_RC_NO_ACCOUNT},
  };
  for (const Case& c : cases) {
    SECCheckPasswordParam check;
    strcpy(check.userName, c.user);
    strcpy(check.password, c.password);
    int status = -1;
    EXPECT_EQ(secCheckPassword(check, &status), c.rc) << c.user << "/" << c.password;
    EXPECT_EQ(status, c.rc);
  }
  SECCheckPasswordParam unterminated;
  strcpy(unterminated.userName, "zybs1");
  memset(unterminated.password, 'x', sizeof(unterminated.password));
  EXPECT_EQ(secCheckPassword(unterminated, nullptr), SEC_RC_BAD_RECORD);
}

int hostAlarms = 0;
void hostHandler(int) { ++hostAlarms; }

// A password database that never answers (a pipe nobody writes to, in a
// mount namespace of the child's own): every lookup times out, is taken as
// not found, the host's pending alarm runs on and its handler still gets the
// alarms that are not the guards'.
TEST(LookupGuard, TimedOutLookupsFindNothing) {
  pid_t child = fork();
  if (child == 0) {
    int failures = 0;
    auto check = [&failures](bool ok, int bit) {
      if (!ok) failures |= bit;
    };
    if (unshare(CLONE_NEWNS) != 0 || mkfifo("/tmp/zybtest-passwd", 0600) != 0 ||
        mount("/tmp/zybtest-passwd", "/etc/passwd", nullptr, MS_BIND, nullptr) != 0)
      _exit(100);
    zybSetLookupGuardSeconds(1);
    struct sigaction host;
    memset(&host, 0, sizeof(host));
    host.sa_handler = hostHandler;
    sigaction(SIGALRM, &host, nullptr);
    alarm(600);
    UserManager root("root");
    check(root.timedOut == 1, 1);
    char name[UserManager::NAME_SIZE];
    // A fresh uid is not handed out while the lookups do not answer.
    check(root.getUserName(name)[0] == 'r' && root.getUserID() == static_cast<unsigned>(-1), 2);
    check(UserManager::userExists("root") == 0, 4);
    check(UserManager::getNumUsers() == 0, 8);
    char list[4096];
    check(UserManager::getUserList(list, sizeof(list)) == -1, 16);
    IUser user("root", "pw", nullptr, nullptr, -1, 0);
    // Nothing is created: the account tool is not run without a fresh uid.
    check(user.exists() == 0 && user.commit() == 5122, 32);
    const unsigned left = alarm(0);
    check(left > 0 && hostAlarms == 0, 64);
    raise(SIGALRM);
    check(hostAlarms == 1, 128);
    _exit(failures);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The probe runs in a child per case (its answer is kept per process), with
// fake tools in an overlay over /usr/bin.
class DirectoryServiceProbe : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (getenv("ZYB_TEST_PROBE_CHILD") != nullptr) return;
    mkdir("/tmp/zybprobe", 0700);
    ASSERT_EQ(mount("zybprobe", "/tmp/zybprobe", "tmpfs", 0, nullptr), 0);
    mkdir("/tmp/zybprobe/upper", 0755);
    mkdir("/tmp/zybprobe/work", 0755);
    ASSERT_EQ(mount("zybprobe-bin", "/usr/bin", "overlay", 0,
                    "lowerdir=/usr/bin,upperdir=/tmp/zybprobe/upper,workdir=/tmp/zybprobe/work"),
              0);
  }
  static void TearDownTestSuite() {
    if (getenv("ZYB_TEST_PROBE_CHILD") != nullptr) return;
    umount("/usr/bin");
    umount("/tmp/zybprobe");
  }

  static void fakeTool(const char* name, const char* body) {
    const std::string path = std::string("/usr/bin/") + name;
    if (body == nullptr) {
      unlink(path.c_str());
      return;
    }
    zybWriteFile(path,
                 std::string("#!/bin/sh\necho \"$0 $*\" >> /tmp/zybprobe/runs\n") + body + "\n");
    chmod(path.c_str(), 0755);
  }

  // The probe's answer, from a new process of this program (the answer is
  // kept per process, and this one may have asked already), under a deadline
  // in seconds.
  static int probeInChild(const char* deadline) {
    pid_t child = fork();
    if (child == 0) {
      setenv("ZYB_TEST_PROBE_CHILD", "1", 1);
      setenv(UserManager::PROBE_DEADLINE_SETTING, deadline, 1);
      execl("/proc/self/exe", "accounts_sbx_test", "--gtest_filter=DirectoryServiceProbe.InChild",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// The child's part: the answer as its exit code, checked against the
// account record's reason bits (99 when they disagree).
TEST_F(DirectoryServiceProbe, InChild) {
  if (getenv("ZYB_TEST_PROBE_CHILD") == nullptr) GTEST_SKIP() << "run by AnswersOfTheTools";
  const int answer = UserManager::isUsingNIS();
  UserManager user("zyb-probe-user");
  user.setPassword("pw");
  const bool reported = (user.isWritable() & UserManager::REASON_DIRECTORY_SERVICE) != 0;
  _exit(answer == (reported ? 1 : 0) ? answer : 99);
}

TEST_F(DirectoryServiceProbe, AnswersOfTheTools) {
  struct Case {
    const char* what;
    const char* ypcat;
    const char* niscat;
    int answer;
    int runs;
    // Tools that answer get a deadline a loaded machine cannot reach; the
    // hanging one is cut off at the shortest.
    const char* deadline = "30";
  } cases[] = {
      {"no tools", nullptr, nullptr, 0, 0},
      {"ypcat answers", "exit 0", "exit 0", 1, 1},
      {"ypcat fails, niscat answers", "exit 1", "exit 0", 1, 2},
      {"both fail", "exit 1", "exit 1", 0, 2},
      {"only niscat, failing", nullptr, "exit 3", 0, 1},
      {"ypcat hangs past the deadline", "exec sleep 30", "exit 1", 1, 1, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    unlink("/tmp/zybprobe/runs");
    fakeTool("ypcat", c.ypcat);
    fakeTool("niscat", c.niscat);
    EXPECT_EQ(probeInChild(c.deadline), c.answer);
    const std::vector<std::string> runs = zybReadLines("/tmp/zybprobe/runs");
    EXPECT_EQ(static_cast<int>(runs.size()), c.runs);
    if (!runs.empty() && c.ypcat != nullptr) {
      EXPECT_EQ(runs[0], "/usr/bin/ypcat -k ypservers");
    }
  }
  fakeTool("ypcat", nullptr);
  fakeTool("niscat", nullptr);
}

}  // namespace
