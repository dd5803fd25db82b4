// The profile registry in its real places, as root, with instance owners
// made by useradd: the created registry's modes and owners, registration,
// instance and node profiles in the owners' homes, planted links, and the
// registry command writing what a fresh process reads back. Changes /var,
// accounts and home directories: runs inside scripts/sandbox.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sqloenvcodes.h"
#include "sqloenvint.h"
#include "zybcattest.h"
#include "zybiexec.h"
#include "zybimage.h"
#include "zybrunnertest.h"
#include "zybsqloenv.h"

namespace {

const bool inSandbox = zybRequireSandbox();
const char OWNER1[] = "zybown1";
const char OWNER2[] = "zybown2";
const char REG_DIR[] = "/var/zyb/v81";
const char LIST[] = "/var/zyb/v81/profiles.reg";
const char GLOBAL_FILE[] = "/var/zyb/v81/default.env";
const char GENREG_FILE[] = "/var/zyb/genreg.instances";

struct stat statOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info;
}

std::string home(const char* user) { return std::string("/home/") + user; }
std::string sqllib(const char* user) { return home(user) + "/sqllib"; }

gid_t rootGroup() {
  struct group* system = getgrnam("system");
  return system != nullptr ? system->gr_gid : 0;
}

class RegistrySandboxTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(inSandbox);
    for (const char* user : {OWNER1, OWNER2}) ASSERT_TRUE(zybEnsureAccount(user)) << user;
  }
  void SetUp() override {
    ASSERT_EQ(system("rm -rf /var/zyb"), 0);
    for (const char* user : {OWNER1, OWNER2}) {
      ASSERT_EQ(system(("rm -rf '" + sqllib(user) + "' && mkdir '" + sqllib(user) + "' && chown " +
                        user + " '" + sqllib(user) + "'")
                           .c_str()),
                0);
    }
    scratch = zybScratchDir();
    installEnv = new ZybScopedEnv("ZYB_INSTALL_PATH", zybProductInstallDir().c_str());
    diagEnv = new ZybScopedEnv("ZYB_DIAG_LOG", (scratch + "/diag.log").c_str());
    for (const char* name : {"ZYBINSTANCE", "ZYBINSTDEF", "ZYBNODE", "ZYBADMINSERVER"})
      unsetenv(name);
    EnvResetForTests();
  }
  void TearDown() override {
    EnvResetForTests();
    delete diagEnv;
    delete installEnv;
    zybRemoveScratch(scratch);
  }

  void createRegistry() { ASSERT_EQ(sqloPRegProfilePE(SQLO_PROF_CREATE_REGISTRY, nullptr, -1), 0); }
  int reg(int action, const char* name, int node = -1) {
    std::string buffer = name;
    return sqloPRegProfilePE(action, &buffer[0], node);
  }
  int set(const char* variable, const char* value, const char* instance, int node = -1) {
    std::string name = variable;
    std::string text = value;
    return sqloPRegValuePE(SQLO_PREG_SET, nullptr, &name[0], &text[0], instance, node);
  }
  std::string get(const char* variable, const char* instance) {
    std::string name = variable;
    char value[256] = "";
    int rc = sqloPRegValuePE(SQLO_PREG_GET, nullptr, &name[0], value, instance, -1);
    return rc == 0 ? std::string(value) : "<" + std::to_string(static_cast<unsigned>(rc)) + ">";
  }
  // Runs the registry command; its exit status, with its standard error.
  int zybiset(const std::string& arguments, std::string* errors = nullptr) {
    const std::string err = scratch + "/zybiset.err";
    const std::string command = "'" + zybProductInstallDir() + "/instance/zybiset' " + arguments +
                                " >/dev/null 2>'" + err + "'";
    int status = system(command.c_str());
    if (errors != nullptr) *errors = zybReadFile(err);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Reads the variable in a new process that has seen nothing before.
  std::string readInFreshProcess(const char* variable, const char* instance) {
    const std::string out = scratch + "/child.out";
    pid_t child = fork();
    if (child == 0) {
      EnvResetForTests();
      zybWriteFile(out, get(variable, instance));
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return zybReadFile(out);
  }

  std::string scratch;
  ZybScopedEnv* installEnv = nullptr;
  ZybScopedEnv* diagEnv = nullptr;
};

}  // namespace

TEST_F(RegistrySandboxTest, CreatedRegistryModesAndOwners) {
  const struct stat before = statOf("/var");
  createRegistry();
  const struct stat after = statOf("/var");
  EXPECT_EQ(after.st_mode, before.st_mode);  // not made here: never changed
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  for (const char* dir : {"/var/zyb", REG_DIR}) {
    const struct stat info = statOf(dir);
    EXPECT_EQ(info.st_mode & 07777, 0755u) << dir;
    EXPECT_EQ(info.st_uid, 0u) << dir;
    EXPECT_EQ(info.st_gid, rootGroup()) << dir;
  }
  const struct stat list = statOf(LIST);
  EXPECT_EQ(list.st_mode & 07777, 0644u);
  EXPECT_EQ(list.st_uid, 0u);
  EXPECT_EQ(list.st_gid, rootGroup());
  EXPECT_EQ(statOf(GLOBAL_FILE).st_mode & 07777, 0664u);
  EXPECT_EQ(zybReadFile(LIST), "");
}

TEST_F(RegistrySandboxTest, RegistrationOfARealOwner) {
  createRegistry();
  EXPECT_EQ(reg(SQLO_PROF_ADD_INSTANCE, OWNER1), 0);
  EXPECT_EQ(reg(SQLO_PROF_ADD_INSTANCE, OWNER2), 0);
  EXPECT_EQ(zybReadFile(LIST), "zybown1\nzybown2\n");
  std::vector<std::string> records = zybReadLines(GENREG_FILE);
  ASSERT_EQ(records.size(), 2u);
  // The owner's instance directory is in the record (mask 0xef).
  EXPECT_EQ(records[0].substr(0, 3), "ef\t");
  EXPECT_NE(records[0].find("\tzybown1\t/home/zybown1/sqllib\t1\t" + zybProductInstallDir()),
            std::string::npos);

  EXPECT_EQ(set("ZYBCOMM", "tcpip", OWNER1), 0);
  const struct stat profile = statOf(sqllib(OWNER1) + "/profile.env");
  struct passwd* owner = getpwnam(OWNER1);
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(profile.st_mode & 07777, 0664u);
  EXPECT_EQ(profile.st_uid, owner->pw_uid);
  EXPECT_EQ(profile.st_gid, owner->pw_gid);
  EXPECT_EQ(zybReadFile(sqllib(OWNER1) + "/profile.env"), "ZYBCOMM='tcpip'\n");
  // The global profile keeps its owner.
  EXPECT_EQ(set("ZYBSYSTEM", "host1", OWNER1), 0);
  EXPECT_EQ(statOf(GLOBAL_FILE).st_uid, 0u);

  EXPECT_EQ(reg(SQLO_PROF_DEL_INSTANCE, OWNER1), 0);
  EXPECT_EQ(zybReadFile(LIST), "zybown2\n");
  records = zybReadLines(GENREG_FILE);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_NE(records[0].find("\tzybown2\t"), std::string::npos);
  EXPECT_NE(access((sqllib(OWNER1) + "/profile.env").c_str(), F_OK), 0);
  EXPECT_EQ(zybReadFile(scratch + "/diag.log"), "");
}

TEST_F(RegistrySandboxTest, NodeListsAndNodeProfiles) {
  createRegistry();
  ASSERT_EQ(reg(SQLO_PROF_ADD_INSTANCE, OWNER1), 0);
  EXPECT_EQ(set("ZYBCOMM", "node3", OWNER1, 3), 0);
  EXPECT_EQ(zybReadFile(sqllib(OWNER1) + "/nodes.reg"), "1\n3::::\n");
  EXPECT_EQ(statOf(sqllib(OWNER1) + "/nodes.reg").st_mode & 07777, 0664u);
  EXPECT_EQ(statOf(sqllib(OWNER1) + "/nodes").st_mode & 07777, 0775u);
  const struct stat node = statOf(sqllib(OWNER1) + "/nodes/3.env");
  EXPECT_EQ(node.st_mode & 07777, 0664u);
  EXPECT_EQ(node.st_uid, getpwnam(OWNER1)->pw_uid);
  EXPECT_EQ(reg(SQLO_PROF_DEL_NODE, OWNER1, 3), 0);
  EXPECT_EQ(zybReadFile(sqllib(OWNER1) + "/nodes.reg"), "0\n");
  EXPECT_NE(access((sqllib(OWNER1) + "/nodes/3.env").c_str(), F_OK), 0);
}

// The node list and the node directory are the owner's, as its profile is:
// made so by root, or left root's by an earlier run and handed over at
// root's next write, so that the owner can update them later. Planted links
// are refused and what they point to stays as it was.
TEST_F(RegistrySandboxTest, NodeListAndDirectoryAreTheOwners) {
  struct Case {
    const char* what;
    const char* before;  // run as root in the instance directory
    bool handedOver;     // else root's write is refused
  } cases[] = {
      {"made by root", "true", true},
      {"left root's by an earlier run",
       "mkdir nodes && chmod 0775 nodes && printf '1\\n3::::\\n' > nodes.reg && chmod 0644 "
       "nodes.reg",
       true},
      {"a planted link as the node list", "ln -s /etc/zybtarget nodes.reg", false},
      {"a planted link as the node directory",
       "printf '0\\n' > nodes.reg && ln -s /etc/zybdir nodes", false},
  };
  createRegistry();
  ASSERT_EQ(reg(SQLO_PROF_ADD_INSTANCE, OWNER1), 0);
  ASSERT_EQ(zybWriteFile("/etc/zybtarget", "precious\n"), 0);
  ASSERT_EQ(chmod("/etc/zybtarget", 0600), 0);
  ASSERT_EQ(mkdir("/etc/zybdir", 0755), 0);
  const struct passwd owner = *getpwnam(OWNER1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(
        system(("cd '" + sqllib(OWNER1) + "' && rm -rf nodes nodes.reg && " + c.before).c_str()),
        0);
    EnvResetForTests();
    const int rc = set("ZYBCOMM", "node5", OWNER1, 5);
    if (!c.handedOver) {
      EXPECT_NE(rc, 0);
      continue;
    }
    ASSERT_EQ(rc, 0);
    const struct stat list = statOf(sqllib(OWNER1) + "/nodes.reg");
    const struct stat nodes = statOf(sqllib(OWNER1) + "/nodes");
    EXPECT_EQ(list.st_mode & 07777, 0664u);
    EXPECT_EQ(nodes.st_mode & 07777, 0775u);
    for (const struct stat& info : {list, nodes}) {
      EXPECT_EQ(info.st_uid, owner.pw_uid);
      EXPECT_EQ(info.st_gid, owner.pw_gid);
    }
    // The owner registers a node of its own and writes its profile.
    pid_t child = fork();
    if (child == 0) {
      if (initgroups(OWNER1, owner.pw_gid) != 0 || setgid(owner.pw_gid) != 0 ||
          setuid(owner.pw_uid) != 0)
        _exit(100);
      EnvResetForTests();
      _exit(set("ZYBCOMM", "node7", OWNER1, 7) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(zybReadFile(sqllib(OWNER1) + "/nodes/7.env"), "ZYBCOMM='node7'\n");
    EXPECT_EQ(zybReadLines(sqllib(OWNER1) + "/nodes.reg").at(1), "7::::");
  }
  const struct stat target = statOf("/etc/zybtarget");
  EXPECT_EQ(zybReadFile("/etc/zybtarget"), "precious\n");
  EXPECT_EQ(target.st_uid, 0u);
  EXPECT_EQ(target.st_mode & 07777, 0600u);
  const struct stat dir = statOf("/etc/zybdir");
  EXPECT_EQ(dir.st_uid, 0u);
  EXPECT_EQ(dir.st_mode & 07777, 0755u);
  EXPECT_EQ(system("test -z \"$(ls -A /etc/zybdir)\""), 0);
}

TEST_F(RegistrySandboxTest, PlantedLinksAreRefused) {
  createRegistry();
  ASSERT_EQ(reg(SQLO_PROF_ADD_INSTANCE, OWNER1), 0);
  ASSERT_EQ(zybWriteFile("/etc/zybtarget", "precious\n"), 0);
  ASSERT_EQ(chmod("/etc/zybtarget", 0600), 0);
  // The profile is a link to a file of root's.
  ASSERT_EQ(symlink("/etc/zybtarget", (sqllib(OWNER1) + "/profile.env").c_str()), 0);
  EXPECT_EQ(set("ZYBCOMM", "owned", OWNER1), SQLO_RC_FILE_OP);
  // The node list is one too.
  ASSERT_EQ(symlink("/etc/zybtarget", (sqllib(OWNER1) + "/nodes.reg").c_str()), 0);
  EXPECT_NE(reg(SQLO_PROF_ADD_NODE, OWNER1, 5), 0);
  // The whole sqllib directory is a link into /etc.
  ASSERT_EQ(system(("rm -rf '" + sqllib(OWNER2) +
                    "' && mkdir -p /etc/zybdir && ln -s /etc/zybdir '" + sqllib(OWNER2) + "'")
                       .c_str()),
            0);
  ASSERT_EQ(reg(SQLO_PROF_ADD_INSTANCE, OWNER2), 0);
  EXPECT_EQ(set("ZYBCOMM", "owned", OWNER2), SQLO_RC_FILE_OP);
  EXPECT_NE(reg(SQLO_PROF_ADD_NODE, OWNER2, 1), 0);

  const struct stat target = statOf("/etc/zybtarget");
  EXPECT_EQ(zybReadFile("/etc/zybtarget"), "precious\n");
  EXPECT_EQ(target.st_uid, 0u);
  EXPECT_EQ(target.st_mode & 07777, 0600u);
  EXPECT_NE(access("/etc/zybdir/profile.env", F_OK), 0);
  EXPECT_NE(access("/etc/zybdir/nodes.reg", F_OK), 0);
  // Unregistering removes the planted link, not what it points to.
  EXPECT_EQ(reg(SQLO_PROF_DEL_INSTANCE, OWNER1), 0);
  EXPECT_EQ(zybReadFile("/etc/zybtarget"), "precious\n");
}

TEST_F(RegistrySandboxTest, CommandWritesWhatAFreshProcessReads) {
  createRegistry();
  ASSERT_EQ(reg(SQLO_PROF_ADD_INSTANCE, OWNER1), 0);
  EXPECT_EQ(zybiset("-i zybown1 ZYBCOMM=tcpip"), 0);
  EXPECT_EQ(readInFreshProcess("ZYBCOMM", OWNER1), "tcpip");
  EXPECT_EQ(statOf(sqllib(OWNER1) + "/profile.env").st_uid, getpwnam(OWNER1)->pw_uid);
  // A global-only variable goes to the global profile without -i.
  EXPECT_EQ(zybiset("ZYBSYSTEM=host1"), 0);
  EXPECT_EQ(zybiset("-i zybglobalpf ZYBINSTDEF=zybown1"), 0);
  EXPECT_EQ(zybReadFile(GLOBAL_FILE), "ZYBSYSTEM='host1'\nZYBINSTDEF='zybown1'\n");
  // Without -i the current instance, here the default one.
  EXPECT_EQ(zybiset("ZYBCODEPAGE=1208"), 0);
  EXPECT_EQ(readInFreshProcess("ZYBCODEPAGE", OWNER1), "1208");
  // An empty value deletes; deleting what is not there is no failure.
  EXPECT_EQ(zybiset("-i zybown1 ZYBCODEPAGE="), 0);
  EXPECT_EQ(zybiset("-i zybown1 ZYBCODEPAGE="), 0);
  EXPECT_EQ(readInFreshProcess("ZYBCODEPAGE", OWNER1), "<" + std::to_string(0x870f0104u) + ">");

  std::string errors;
  EXPECT_EQ(zybiset("-i zybown1 'ZYBCOMM=tcpip\nZYBCODEPAGE=850'", &errors), 1);
  EXPECT_NE(errors.find("0x870f0102"), std::string::npos) << errors;
  EXPECT_EQ(zybiset("-i zybown1 ZYB_FORCE_TRUNCATION=YES", &errors), 1);
  EXPECT_NE(errors.find("0x870f0102"), std::string::npos) << errors;
  EXPECT_EQ(zybiset("-i zybnobody ZYBCOMM=x", &errors), 1);
  EXPECT_NE(errors.find("0x870f0108"), std::string::npos) << errors;
  EXPECT_EQ(zybReadFile(sqllib(OWNER1) + "/profile.env"), "ZYBCOMM='tcpip'\n");
  EXPECT_EQ(zybiset("ZYBCOMM"), 2);
}

TEST_F(RegistrySandboxTest, ProfileVariablesRoundTripThroughTheEngine) {
  createRegistry();
  ASSERT_EQ(reg(SQLO_PROF_ADD_INSTANCE, OWNER1), 0);
  ASSERT_EQ(set("ZYBCOMM", "old", OWNER1), 0);
  EXPECT_EQ(get("ZYBCOMM", OWNER1), "old");  // now cached in this process
  const char* value = "a\"b$(touch /tmp/zybpwned) 'q'";
  EXPECT_EQ(iAddProfileRegVar(nullptr, "ZYBCOMM", "new", OWNER1, -1), 0);
  EXPECT_EQ(get("ZYBCOMM", OWNER1), "new");
  EXPECT_EQ(iAddProfileRegVar(nullptr, "ZYBSYSTEM", "h1", nullptr, -1), 0);
  EXPECT_EQ(get("ZYBSYSTEM", nullptr), "h1");
  EXPECT_EQ(iAddProfileRegVar(nullptr, "ZYBSYSTEM", "h2", nullptr, -1), 0);
  EXPECT_EQ(get("ZYBSYSTEM", nullptr), "h2");
  // A value with both quotes cannot be written; one with a double quote can.
  EXPECT_EQ(iAddProfileRegVar(nullptr, "ZYBINCLUDE", value, OWNER1, -1), 1);
  EXPECT_EQ(iAddProfileRegVar(nullptr, "ZYBINCLUDE", "a\"b $(x)", OWNER1, -1), 0);
  EXPECT_EQ(get("ZYBINCLUDE", OWNER1), "a\"b $(x)");
  EXPECT_NE(access("/tmp/zybpwned", F_OK), 0);
}
