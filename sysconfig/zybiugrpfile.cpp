// The pending groups of the process and their commands; group listings.
#include "zybiugrpfile.h"

#include <grp.h>
#include <sys/types.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybiproc.h"
#include "zybiquote.h"
#include "zybisyscodes.h"
#include "zybitrc.h"
#include "zybiugrp.h"

// Absolute paths, so that which tool runs does not depend on PATH.
const char* const GroupFileManager::GROUPADD = "/usr/sbin/groupadd";
const char* const GroupFileManager::USERMOD = "/usr/sbin/usermod";

namespace {

// The one manager of the process, created by the first getGroupFileManager call.
GroupFileManager* gfm = nullptr;

// The gids of the whole group database, in its order.
std::vector<int> allGroupIDs() {
  std::vector<int> ids;
  // Starts from the first entry. The read position belongs to the process, so this walk and the
  // one in getAllGroupIDs must not be interleaved.
  setgrent();
  while (struct group* entry = getgrent()) ids.push_back(static_cast<int>(entry->gr_gid));
  endgrent();
  return ids;
}

// Runs the tool, traces its output at tpoint, and reads its exit code: 0 with
// the code, else the reason it did not run.
int runTool(InstallProcess& process, const char* function, int tpoint, unsigned long& code) {
  code = 0;
  int rc = process.execute(1, 0);
  // A failure to run the tool is returned here, apart from the tool's own verdict in code. Callers
  // have to test both.
  if (rc != 0) return rc;
  process.traceOutput(function, tpoint);
  return process.exitCode(code);
}

}  // namespace

// Comparing instead of subtracting avoids overflow for gids far apart, such as -2147483648 and 1.
int compare(const void* a, const void* b) {
  const int x = *static_cast<const int*>(a);
  const int y = *static_cast<const int*>(b);
  return x < y ? -1 : (x == y ? 0 : 1);
}

GroupFileManager* GroupFileManager::getGroupFileManager() {
  if (gfm == nullptr) gfm = new GroupFileManager();
  return gfm;
}

// Each pointer is in records once, so each record is deleted once, even if it was queued several
// times.
GroupFileManager::~GroupFileManager() {
  for (GroupManager* record : records) delete record;
}

// Compares addresses, not group names: two records for the same group are both kept and both
// deleted.
void GroupFileManager::own(GroupManager* record) {
  if (std::find(records.begin(), records.end(), record) == records.end())
    records.push_back(record);
}

// The record must come from new, because the manager's destructor deletes it. A record with an
// empty name is only traced: 0 is returned, and the manager neither queues nor owns it.
int GroupFileManager::addGroup(GroupManager& record) {
  URETraceScope t("GroupFileManager::addGroup");
  if (record.getGroupName()[0] == '\0') {
    ureTraceErrorText(t.name(), 10, "");
    return t.ret(0);
  }
  try {
    own(&record);
    // Whether to create the group is settled now, when it is queued; an existing group only gets
    // its marked members added.
    pending.push_back(Pending{&record, GroupManager::groupExists(record.getGroupName()) ? 0u : 1u});
  } catch (const std::bad_alloc&) {
    return t.ret(URE_RC_NO_MEMORY);
  }
  return t.ret(0);
}

int GroupFileManager::deleteGroup(GroupManager& record) {
  URETraceScope t("GroupFileManager::deleteGroup");
  try {
    own(&record);
    pending.push_back(Pending{&record, 0});
  } catch (const std::bad_alloc&) {
    return t.ret(URE_RC_NO_MEMORY);
  }
  return t.ret(0);
}

int GroupFileManager::deleteGroup(const char* name) {
  URETraceScope t("GroupFileManager::deleteGroup(name)");
  GroupManager* record = new (std::nothrow) GroupManager(name);
  if (record == nullptr) return t.ret(URE_RC_NO_MEMORY);
  return t.ret(deleteGroup(*record));
}

// An entry leaves the list before its commands run, whatever their outcome:
// a failed group is reported once, and it does not fail the commits of the
// groups queued after it. A later commit of that group queues it again.
int GroupFileManager::writeGroupFile() {
  URETraceScope t("GroupFileManager::writeGroupFile");
  // Checked before any command runs, so a refusal leaves the queue as it was.
  int rc = isWritable();
  if (rc != 0) return t.ret(rc);
  while (!pending.empty()) {
    // A copy, since erasing the front element would invalidate a reference to it.
    Pending entry = pending.front();
    pending.erase(pending.begin());
    rc = runEntry(entry);
    // Stops at the first failure; the entries behind it stay queued for the next call.
    if (rc != 0) return t.ret(rc);
  }
  return t.ret(0);
}

int GroupFileManager::runEntry(Pending& entry) {
  URETraceScope t("GroupFileManager::runEntry");
  GroupManager& record = *entry.record;
  const int members = record.getNumUsersInGroup();
  ureTraceInt(t.name(), 99, members);
  // The extra element keeps the vector from being empty for a group without members.
  std::vector<unsigned> marks(static_cast<size_t>(members) + 1, 0);
  if (members > 0) record.getUserModifiedFlagArray(marks.data(), members);
  // The group has to exist before members can be added to it, so a failed creation ends the entry
  // here.
  if (entry.create) {
    int rc = callCreateGroup(record);
    if (rc != 0) return t.ret(rc);
  }
  for (int i = 0; i < members; ++i) {
    ureTraceInt(t.name(), i, static_cast<int32_t>(marks[static_cast<size_t>(i)]));
    // Unmarked members were read from the group database or have already been added, so they need
    // no command.
    if (!marks[static_cast<size_t>(i)]) continue;
    int rc = callAddUserToGroup(record.getUserName(i), record.getGroupName());
    if (rc != 0) return t.ret(rc);
    // Cleared only after success. If a, b and c are marked and b fails, a is done, and queueing
    // the record again starts with b.
    record.clearModified(i);
  }
  return t.ret(0);
}

int GroupFileManager::callCreateGroup(GroupManager& record) {
  URETraceScope t("GroupFileManager::callCreateGroup");
  int gid = record.getGroupID();
  // -1 stands for no gid chosen. The one picked here is stored in the record first, so that record
  // and command agree.
  if (gid == -1) {
    gid = GroupManager::getUniqueUserGroupNum();
    record.keepCreatedGID(gid);
  }
  const std::string number = std::to_string(gid);
  // This text is only traced; the command that runs is built separately below.
  const std::string shown = std::string("Running command \"") + GROUPADD +
                            "\" with params \"-g\", \"" + number + "\", \"" +
                            record.getGroupName() + "\"";
  ureTraceText(t.name(), 1, shown.c_str());
  // The "--" ends the options, so a name that begins with a dash is still read as the group name.
  const std::string command =
      std::string(GROUPADD) + " -g " + number + " -- " + iShellQuote(record.getGroupName());
  InstallProcess process(command.c_str());
  unsigned long code = 0;
  const int rc = runTool(process, t.name(), 90, code);
  if (rc != 0) return t.ret(rc);
  if (code == 9) {
    // The name exists already: the record names that group with its own gid.
    GroupManager existing(record.getGroupName());
    if (existing.getGroupID() >= 0) record.keepCreatedGID(existing.getGroupID());
    // Counts as success, for instance when the group appeared after it was queued, so runEntry
    // goes on to add the members.
    return t.ret(0);
  }
  // Any other exit code is a failure: the tool's output goes to the log, and the message carries
  // the group name.
  if (code != 0) {
    ureTraceInt(t.name(), 100, static_cast<int32_t>(code));
    process.printOutputToLog(t.name(), 1);
    MsgTokenHolder tokens(record.getGroupName());
    ureSendInfo(URE_TYPE_LOG_ERROR | URE_TYPE_OUTPUT_EXTRA, t.name(), 110, 0, SYS_ACC_GROUP_FAILED,
                &tokens, 0, 1);
    return t.ret(SYS_ACC_GROUP_FAILED);
  }
  return t.ret(0);
}

// The group is added to the user's supplementary groups (-a keeps the others),
// so nothing needs to be read first.
int GroupFileManager::callAddUserToGroup(const char* user, const char* group) {
  URETraceScope t("GroupFileManager::callAddUserToGroup");
  const std::string command =
      std::string(USERMOD) + " -a -G " + iShellQuote(group) + " -- " + iShellQuote(user);
  ureTraceText(t.name(), 1, command.c_str());
  InstallProcess process(command.c_str());
  unsigned long code = 0;
  const int rc = runTool(process, t.name(), 10, code);
  if (rc != 0) return t.ret(rc);
  // Logs the tool's output but sends no message of its own, unlike callCreateGroup; the caller
  // learns of the failure from the return code.
  if (code != 0) {
    ureTraceErrorInt(t.name(), 20, static_cast<int32_t>(code));
    process.printOutputToLog(t.name(), 1);
    return t.ret(SYS_ACC_MEMBERSHIP_FAILED);
  }
  return t.ret(0);
}

// Text already in out is kept and appended to. It must come from new[], because growing it frees
// it with delete[].
int GroupFileManager::getUsersMembership(const char* user, char*& out) {
  URETraceScope t("GroupFileManager::getUsersMembership");
  size_t size = 1024;
  if (out == nullptr) {
    out = new (std::nothrow) char[size];
    if (out == nullptr) return t.ret(URE_RC_NO_MEMORY);
    out[0] = '\0';
  } else {
    // The real capacity is unknown, so only the text's own length is counted. With "adm," the size
    // is 5; adding "lp" needs 8, so the buffer grows to 1029.
    size = strlen(out) + 1;
  }
  GroupManager** groups = getAllGroups();
  int rc = 0;
  for (GroupManager** group = groups; group != nullptr && *group != nullptr; ++group) {
    // After a failed allocation the loop goes on only to delete the remaining records.
    if (rc == 0 && (*group)->hasUserAsMember(user)) {
      const char* name = (*group)->getGroupName();
      const size_t used = strlen(out);
      // Two more than both lengths: one for the comma, one for the closing null.
      const size_t needed = used + strlen(name) + 2;
      if (needed > size) {
        while (needed > size) size += 1024;
        char* larger = new (std::nothrow) char[size];
        if (larger == nullptr) {
          rc = URE_RC_NO_MEMORY;
        } else {
          memcpy(larger, out, used + 1);
          // The old text is freed only once the copy is made, so on failure out still holds a
          // valid text.
          delete[] out;
          out = larger;
        }
      }
      if (rc == 0) {
        strcat(out, name);
        strcat(out, ",");
      }
    }
    delete *group;
  }
  delete[] groups;
  return t.ret(rc);
}

int GroupFileManager::isUpdated() const { return pending.empty() ? 0 : 1; }

// Returns 0 when every pending record may be written, else an error code, so the result is not a
// yes or no.
int GroupFileManager::isWritable() const {
  for (const Pending& entry : pending)
    if (entry.record->isWritable() != 0) return SYS_ACC_GROUP_NOT_WRITABLE;
  return 0;
}

int GroupFileManager::getGroupCount() {
  return static_cast<int>(allGroupIDs().size());
}

// ids needs room for max + 1 numbers: ids[0] receives the count and the gids start at ids[1]. With
// five groups and max 3, ids[0] is 3 and the result is 1, for more to come.
int GroupFileManager::getAllGroupIDs(int* ids, int max) {
  URETraceScope t("GroupFileManager::getAllGroupIDs");
  if (ids == nullptr) return t.ret(0);
  setgrent();
  int read = 0;
  struct group* entry = nullptr;
  // The limit is tested before reading, so no entry is consumed and lost when the array is full.
  while (read < max && (entry = getgrent()) != nullptr) {
    ids[++read] = static_cast<int>(entry->gr_gid);
    ureTraceInt(t.name(), read, ids[read]);
  }
  ids[0] = read;
  const int more = getgrent() != nullptr ? 1 : 0;
  endgrent();
  return t.ret(more);
}

GroupManager** GroupFileManager::getAllGroups() {
  URETraceScope t("GroupFileManager::getAllGroups");
  const int count = getGroupCount();
  std::vector<int> ids(static_cast<size_t>(count) + 1, 0);
  getAllGroupIDs(ids.data(), count);
  // Sized by the number actually read, which can be lower than count if groups vanished between
  // the two walks.
  GroupManager** groups = new (std::nothrow) GroupManager*[static_cast<size_t>(ids[0]) + 1];
  if (groups == nullptr) return nullptr;
  // Each record looks its group up again by gid; the + 1 skips the count in ids[0].
  for (int k = 0; k < ids[0]; ++k) groups[k] = new GroupManager(ids[static_cast<size_t>(k) + 1]);
  groups[ids[0]] = nullptr;
  return groups;
}

// Every group of the database is looked at, however many there are.
int GroupFileManager::getFirstFreeGID(int start, int limit) {
  URETraceScope t("GroupFileManager::getFirstFreeGID");
  std::vector<int> ids = allGroupIDs();
  // The search below relies on ascending order.
  if (!ids.empty()) qsort(ids.data(), ids.size(), sizeof(int), compare);
  int candidate = start;
  for (int id : ids) {
    // Skips gids below start and repeated ones. From start 100 with 0, 100, 100, 101 and 105, the
    // candidate goes to 101, ignores the second 100, goes to 102 and stops at 105.
    if (id < candidate) continue;
    if (id > candidate) break;
    ++candidate;
  }
  // limit itself is excluded: a candidate equal to it gives -1.
  return t.ret(candidate < limit ? candidate : -1);
}

// Appends to the text in buffer, which must therefore already end in a null, even when empty.
void GroupFileManager::vectorToString(char** vector, char* buffer, int size) {
  if (vector == nullptr || buffer == nullptr || size < 1) return;
  for (char** entry = vector; *entry != nullptr; ++entry) {
    const size_t used = strlen(buffer);
    const size_t length = strlen(*entry) + 2;
    // An entry goes in whole or not at all, and the first that does not fit ends the list. With
    // size 8, "ab" gives "ab, " and "cd" would need 9 bytes, so it is left out.
    if (used + length + 1 > static_cast<size_t>(size)) return;
    memcpy(buffer + used, *entry, length - 2);
    // Three bytes are copied so that the closing null comes along; the last entry keeps its ", "
    // too.
    memcpy(buffer + used + length - 2, ", ", 3);
  }
}
