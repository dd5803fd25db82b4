// Account and group records that only read the machine: password encoding,
// the lookup guard, fresh ids, listings, install-time users before commit,
// the check record's layout and the runner's standard input.
#include <crypt.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>
#include <cstddef>
#include <cstring>
#include <set>
#include <string>
#include <vector>
#include "zybenginetest.h"
#include "zybigroup.h"
#include "zybiproc.h"
#include "zybiugrp.h"
#include "zybiugrpfile.h"
#include "zybiuser.h"
#include "zybiuusr.h"
#include "zybrunnertest.h"
#include "zybsec.h"

namespace {

std::vector<std::string> accountNames() {
  std::vector<std::string> names;
  setpwent();
  while (struct passwd* entry = getpwent()) names.push_back(entry->pw_name);
  endpwent();
  return names;
}

std::string cryptWith(const char* clear, const char* setting) {
  struct crypt_data data;
  memset(&data, 0, sizeof(data));
  const char* result = crypt_r(clear, setting, &data);
  return result ? result : "";
}

TEST(PasswordEncoding, PreferredMethodWithFreshSetting) {
  const std::string clear = "fourteen-chars";
  const std::string first = UserManager::encodePassword(clear.c_str());
  const std::string second = UserManager::encodePassword(clear.c_str());
  // Not the two-character method: the setting is libcrypt's own, random.
  ASSERT_EQ(first[0], '$');
  EXPECT_NE(first, second);
  EXPECT_EQ(cryptWith(clear.c_str(), first.c_str()), first);
  EXPECT_LT(first.size(), static_cast<size_t>(UserManager::ENCODED_SIZE));
  EXPECT_STREQ(UserManager::encodePassword(""), "");
  EXPECT_STREQ(UserManager::encodePassword(nullptr), "");
  EXPECT_STREQ(UserManager::encodePassword("x", ""), "");
}

TEST(PasswordEncoding, ValidateNewAndOldEncodings) {
  UserManager user(nullptr, "fourteen-chars", 4000000001u, 100, nullptr, nullptr, nullptr);
  EXPECT_EQ(user.validatePassword("fourteen-chars"), 1);
  // The whole password counts, not its first eight characters.
  EXPECT_EQ(user.validatePassword("fourteen-charZ"), 0);
  EXPECT_EQ(user.validatePassword(""), 0);
  EXPECT_EQ(user.validatePassword(nullptr), 0);
  char clear[64];
  EXPECT_STREQ(user.getPassword(clear), "fourteen-chars");

  UserManager old(nullptr, nullptr, 4000000002u, 100, nullptr, nullptr, nullptr);
  EXPECT_EQ(old.validatePassword("secret"), 0);  // no encoding stored
  const std::string des = cryptWith("secret", "ab");
  ASSERT_EQ(des.size(), 13u);
  old.setEncodedPassword(des.c_str());
  EXPECT_EQ(old.validatePassword("secret"), 1);
  EXPECT_EQ(old.validatePassword("secreT"), 0);
}

TEST(AccountRecord, ReasonsAgainstCreation) {
  struct Case {
    const char* name;
    const char* password;
    int reasons;
  } cases[] = {
      {"zyb-new-account", "pw", 0},
      {"zyb-new-account", "", UserManager::REASON_NO_PASSWORD},
      {"", "pw", UserManager::REASON_NO_NAME},
      {"root", "pw", UserManager::REASON_EXISTS},
  };
  for (const Case& c : cases) {
    UserManager user(nullptr, nullptr, 4000000003u, 100, nullptr, nullptr, nullptr);
    user.setUserName(c.name);
    user.setPassword(c.password);
    EXPECT_EQ(user.isWritable(), c.reasons) << c.name << "/" << c.password;
  }
}

TEST(AccountRecord, ExistingNameIgnoresTheOtherValues) {
  UserManager root("root", "pw", 4000000004u, 4000000004u, "/nowhere", "/bin/false", "Someone");
  char text[UserManager::PATH_SIZE];
  EXPECT_EQ(root.getUserID(), 0u);
  EXPECT_EQ(root.getGroupID(), 0u);
  EXPECT_STREQ(root.getHomeDir(text), getpwnam("root")->pw_dir);
  EXPECT_STREQ(root.getPassword(text), "");

  UserManager fresh("zyb-new-account", nullptr, 4000000005u, 7, nullptr, nullptr, nullptr);
  EXPECT_STREQ(fresh.getHomeDir(text), "/home/zyb-new-account");
  EXPECT_STREQ(fresh.getRealName(text), "ZYB User");
  EXPECT_EQ(fresh.getUserID(), 4000000005u);

  // A name that does not fit is not cut into another account's name.
  UserManager tooLong(std::string(40, 'a').c_str());
  EXPECT_STREQ(tooLong.getUserName(text), "");
  EXPECT_EQ(tooLong.isWritable() & UserManager::REASON_NO_NAME, UserManager::REASON_NO_NAME);
  EXPECT_EQ(tooLong.copyPasswd(nullptr), 5011);
}

TEST(AccountRecord, FreshUserIdsAreNeverRepeatedNorTaken) {
  std::set<unsigned> seen;
  for (int i = 0; i < 20; ++i) {
    const unsigned uid = UserManager::getUniqueUserID();
    EXPECT_GE(uid, 100u);
    EXPECT_EQ(getpwuid(uid), nullptr) << uid;
    EXPECT_TRUE(seen.insert(uid).second) << uid;
  }
}

TEST(AccountRecord, ListingsOfTheDatabase) {
  const std::vector<std::string> names = accountNames();
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(UserManager::getNumUsers(), static_cast<int>(names.size()));

  size_t all = 1;
  for (const std::string& name : names) all += name.size() + 1;
  std::vector<char> buffer(all + 1, 'x');
  ASSERT_EQ(UserManager::getUserList(buffer.data(), static_cast<int>(buffer.size())), 0);
  std::vector<std::string> listed;
  for (const char* name = buffer.data(); *name != '\0'; name += strlen(name) + 1)
    listed.push_back(name);
  EXPECT_EQ(listed, names);

  // Room for every name but the last: one is left out.
  const int size = static_cast<int>(all - names.back().size() - 1);
  EXPECT_EQ(UserManager::getUserList(buffer.data(), size), 1);
  listed.clear();
  for (const char* name = buffer.data(); *name != '\0'; name += strlen(name) + 1)
    listed.push_back(name);
  EXPECT_EQ(listed.size(), names.size() - 1);
  EXPECT_EQ(UserManager::getUserList(buffer.data(), 1), static_cast<int>(names.size()));
}

int hostAlarms = 0;
void hostHandler(int) { ++hostAlarms; }

// The guards' handler, once in, passes every SIGALRM that is not a guard's
// on to the host's handler, and a pending alarm of the host runs on.
TEST(LookupGuard, HostAlarmSurvivesLookups) {
  struct sigaction host;
  memset(&host, 0, sizeof(host));
  host.sa_handler = hostHandler;
  sigemptyset(&host.sa_mask);
  struct sigaction before;
  ASSERT_EQ(sigaction(SIGALRM, &host, &before), 0);
  alarm(300);
  UserManager root("root");
  EXPECT_EQ(UserManager::userExists("root"), 1);
  EXPECT_EQ(UserManager::getNumUsers() > 0, true);
  const unsigned left = alarm(0);
  EXPECT_GT(left, 0u);
  EXPECT_LE(left, 300u);
  EXPECT_EQ(root.timedOut, 0u);
  EXPECT_EQ(hostAlarms, 0);
  raise(SIGALRM);
  EXPECT_EQ(hostAlarms, 1);
  sigaction(SIGALRM, &before, nullptr);
}

TEST(Groups, RecordsAndLookups) {
  GroupManager root(0);
  EXPECT_STREQ(root.getGroupName(), getgrgid(0)->gr_name);
  EXPECT_EQ(root.isUpdated(), 0u);
  GroupManager missing("zyb-no-such-group");
  EXPECT_EQ(missing.getGroupID(), 0);
  EXPECT_EQ(missing.isUpdated(), 1u);
  GroupManager byId(-5);
  EXPECT_STREQ(byId.getGroupName(), "");
  EXPECT_EQ(byId.getGroupID(), -5);

  missing.addUser("a");
  missing.addUser("b");
  missing.addUser("a");
  EXPECT_EQ(missing.getNumUsersInGroup(), 3);
  missing.removeUser("a");
  EXPECT_STREQ(missing.getUserName(0), "b");
  EXPECT_EQ(missing.hasUserAsMember("a"), 1);
  unsigned marks[4] = {9, 9, 9, 9};
  EXPECT_EQ(missing.getUserModifiedFlagArray(marks, 1), 0);
  EXPECT_EQ(missing.getUserModifiedFlagArray(marks, 4), 1);
  EXPECT_EQ(marks[0], 1u);
  const char** names = missing.getUserNames();
  EXPECT_STREQ(names[1], "a");
  EXPECT_EQ(names[2], nullptr);
  delete[] names;

  const int unused = GroupManager::getUniqueUserGroupNum();
  IGroup none(unused, "");
  EXPECT_EQ(none.exists(), 0);
  EXPECT_EQ(none.commit(), 5011);
  IGroup existing(0, "zyb-other-name");
  EXPECT_EQ(existing.exists(), 1);
  EXPECT_EQ(existing.commit(), 0);
  char text[IGroup::NAME_SIZE];
  EXPECT_EQ(existing.getGroupName(text), 0);
  EXPECT_STREQ(text, getgrgid(0)->gr_name);
}

TEST(Groups, FreshGidsAndFreeGids) {
  const int first = GroupManager::getUniqueUserGroupNum();
  const int second = GroupManager::getUniqueUserGroupNum();
  EXPECT_GE(first, 100);
  EXPECT_GT(second, first);
  EXPECT_EQ(getgrgid(static_cast<gid_t>(first)), nullptr);

  std::vector<int> ids;
  setgrent();
  while (struct group* entry = getgrent()) ids.push_back(static_cast<int>(entry->gr_gid));
  endgrent();
  ASSERT_GE(ids.size(), 2u);
  EXPECT_EQ(GroupFileManager::getGroupCount(), static_cast<int>(ids.size()));
  std::vector<int> read(ids.size() + 1, -7);
  EXPECT_EQ(GroupFileManager::getAllGroupIDs(read.data(), 1), 1);
  EXPECT_EQ(read[0], 1);
  EXPECT_EQ(read[1], ids[0]);
  EXPECT_EQ(GroupFileManager::getAllGroupIDs(read.data(), static_cast<int>(ids.size())), 0);
  EXPECT_EQ(std::vector<int>(read.begin() + 1, read.end()), ids);

  EXPECT_EQ(GroupFileManager::getFirstFreeGID(first, first + 5), first);
  EXPECT_EQ(GroupFileManager::getFirstFreeGID(0, 1), getgrgid(0) ? -1 : 0);
  GroupManager** all = GroupFileManager::getAllGroups();
  size_t count = 0;
  for (; all[count] != nullptr; ++count) delete all[count];
  delete[] all;
  EXPECT_EQ(count, ids.size());

  int a = 1, b = 2;
  EXPECT_EQ(compare(&a, &b), -1);
  EXPECT_EQ(compare(&b, &a), 1);
  EXPECT_EQ(compare(&a, &a), 0);
  char joined[12] = "";
  char one[] = "one", two[] = "two", three[] = "three";
  char* vector[] = {one, two, three, nullptr};
  GroupFileManager::vectorToString(vector, joined, sizeof(joined));
  EXPECT_STREQ(joined, "one, two, ");
}

TEST(InstallTimeUser, NewUsersBeforeCommit) {
  char text[IUser::HOME_SIZE];
  const std::string rootName = getgrgid(0)->gr_name;
  const char* rootGroup = rootName.c_str();
  // A group name decides the gid, whatever gid is passed.
  IUser withGroup("zyb-new-1", "pw", rootGroup, nullptr, -1, 4321);
  EXPECT_EQ(withGroup.getGID(), 0);
  EXPECT_STREQ(withGroup.getGroupName(text), rootGroup);
  EXPECT_EQ(withGroup.exists(), 0);
  IUser newGroup("zyb-new-2", "pw", "zyb-new-group", "/srv/zyb/home2", -1, 0);
  EXPECT_GE(newGroup.getGID(), 100);
  EXPECT_EQ(getgrgid(static_cast<gid_t>(newGroup.getGID())), nullptr);
  EXPECT_STREQ(newGroup.getHomeDir(text), "/srv/zyb/home2");
  EXPECT_STREQ(newGroup.getFullName(text), "zyb-new-2");
  EXPECT_EQ(cryptWith("pw", newGroup.getPassword(text)), text);

  IUser noGroup("zyb-new-3", "pw", nullptr, nullptr, -1, -1);
  EXPECT_STREQ(noGroup.getGroupName(text), "");
  // No group can be made without a name: nothing runs.
  EXPECT_EQ(noGroup.commit(), 5123);
  IUser gidOnly("zyb-new-4", "pw", nullptr, nullptr, -1, 0);
  EXPECT_STREQ(gidOnly.getGroupName(text), rootGroup);
  gidOnly.setGroupName("");
  EXPECT_STREQ(gidOnly.getGroupName(text), "");
  EXPECT_EQ(gidOnly.getGID(), 0);
  gidOnly.setGID(0);
  gidOnly.setGID(-5);
  EXPECT_STREQ(gidOnly.getGroupName(text), rootGroup);

  // Neither name nor uid: a fresh uid, and no account.
  IUser nobody(nullptr, nullptr, nullptr, nullptr, -1, -1);
  EXPECT_EQ(nobody.exists(), 0);
  EXPECT_GE(nobody.getUID(), 100);
  EXPECT_EQ(nobody.getUID(), nobody.getUID());
  EXPECT_EQ(nobody.isCorrectPassword(const_cast<char*>("x")), 0);
  EXPECT_EQ(IUser::getCurrent(), IUser::getCurrent());
  EXPECT_GE(IUser::getCurrent()->getUID(), 100);

  // A new name with an existing account's uid is that account.
  IUser byUid("zyb-new-5", "pw", nullptr, nullptr, 0, -1);
  EXPECT_STREQ(byUid.getName(text), "root");
  IUser copy(byUid);
  EXPECT_STREQ(copy.getName(text), "root");
  EXPECT_EQ(copy.exists(), 1);
}

TEST(CheckRecord, LayoutIsFixed) {
  EXPECT_EQ(sizeof(SECCheckPasswordParam), 4136u);
  EXPECT_EQ(offsetof(SECCheckPasswordParam, userName), 4u);
  EXPECT_EQ(offsetof(SECCheckPasswordParam, password), 4100u);
  SECCheckPasswordParam check;
  EXPECT_EQ(check.version, 20020930u);
  EXPECT_EQ(check.userName[4095], '\0');
  EXPECT_EQ(check.password[32], '\0');
  // Without the superuser's rights the shadow file cannot be read; with
  // them the record names no account.
  int status = -1;
  EXPECT_NE(secCheckPassword(check, &status), 0);
  EXPECT_EQ(status, SEC_RC_BAD_RECORD);
  check.version = 1;
  memcpy(check.userName, "root", 5);
  EXPECT_EQ(secCheckPassword(check, &status), SEC_RC_BAD_RECORD);
}

class RunnerInput : public ZybScratchTest {};

TEST_F(RunnerInput, StandardInputFromAFile) {
  const std::string input = writeFile("in'put", "line one\nline two\n");
  InstallProcess process("cat");
  ASSERT_EQ(process.setInputFile(input.c_str()), 0);
  ASSERT_EQ(process.execute(1, 0), 0);
  unsigned long code = 1;
  ASSERT_EQ(process.exitCode(code), 0);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(stdoutOf(process), "line one\nline two\n");
  EXPECT_EQ(process.setInputFile(std::string(2000, 'x').c_str()), 5006);
  process.setInputFile(input.c_str());
  process.setHostname("remotehost");
  EXPECT_EQ(process.execute(1, 0), 5030);
}

}  // namespace
