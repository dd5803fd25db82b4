// The machine's own services file (inside the sandbox): entries written
// through the services singleton are seen by the system's resolver, and
// their removal gives back the file byte for byte, with its mode and owner.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "zybimage.h"
#include "zybisrvf.h"
#include "zybscratch.h"

namespace {

const bool inSandbox = zybRequireSandbox();
const char SERVICES[] = "/etc/services";

std::set<std::string> entriesOfEtc() {
  std::set<std::string> names;
  // If the directory cannot be opened, the loop ends at once and the set stays empty.
  DIR* dir = opendir("/etc");
  while (struct dirent* entry = dir ? readdir(dir) : nullptr) names.insert(entry->d_name);
  if (dir) closedir(dir);
  return names;
}

// What the system's resolver answers for a tcp service: "port" or "".
std::string resolvedPort(const std::string& name) {
  // getent answers with one line such as "zybsbx 60400/tcp", the entry's official name first, and
  // prints nothing for an unknown service.
  std::string command = "getent services " + name + "/tcp";
  FILE* pipe = popen(command.c_str(), "r");
  char line[256] = "";
  if (!fgets(line, sizeof line, pipe)) line[0] = '\0';
  pclose(pipe);
  std::istringstream words(line);
  std::string found;
  std::string portProtocol;
  words >> found >> portProtocol;
  // The first word must be the name asked for, so a name that is just an alias of another entry
  // gives "". From "60400/tcp" the part before the slash, "60400", is returned.
  return found == name ? portProtocol.substr(0, portProtocol.find('/')) : "";
}

TEST(MachineServicesFile, RangeIsWrittenSeenAndRemovedWithoutATrace) {
  // Mode 0640 and owner 2:4 are set first, so a rewrite that gave the file default attributes
  // would show in the stat checks below.
  ASSERT_EQ(chmod(SERVICES, 0640), 0);
  ASSERT_EQ(chown(SERVICES, 2, 4), 0);
  const std::string before = zybReadFile(SERVICES);
  ASSERT_FALSE(before.empty());
  const std::set<std::string> etcBefore = entriesOfEtc();

  // No setLocation here: after the cleanup the singleton works on the default path, which is the
  // machine's own file.
  IServiceFile::cleanup();
  IServiceFile* file = IServiceFile::getInstance();
  // Four ports give four entries: the bare name for 60400, _1 and _2 for the middle ports, _END
  // for 60403.
  ASSERT_EQ(file->addService("zybsbx", 60400, 60403, "tcp", "", "written by the test"), 0);
  ASSERT_EQ(file->addService("zybsbxone", 60500, "tcp", "zybsbxalias", ""), 0);
  EXPECT_EQ(resolvedPort("zybsbx"), "60400");
  EXPECT_EQ(resolvedPort("zybsbx_1"), "60401");
  EXPECT_EQ(resolvedPort("zybsbx_2"), "60402");
  EXPECT_EQ(resolvedPort("zybsbx_END"), "60403");
  EXPECT_EQ(resolvedPort("zybsbxone"), "60500");
  const std::string written = zybReadFile(SERVICES);
  // Comparing just the first before.size() bytes demands that new entries come after the old
  // contents.
  EXPECT_EQ(written.compare(0, before.size(), before), 0) << "every other line stays as it was";

  struct stat info;
  ASSERT_EQ(stat(SERVICES, &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(info.st_uid, 2u);
  EXPECT_EQ(info.st_gid, 4u);

  // The second argument 1 removes the whole range, 0 the single entry.
  ASSERT_EQ(file->removeService("zybsbx", 1), 0);
  ASSERT_EQ(file->removeService("zybsbxone", 0), 0);
  EXPECT_EQ(resolvedPort("zybsbx_END"), "");
  EXPECT_EQ(zybReadFile(SERVICES), before);
  ASSERT_EQ(stat(SERVICES, &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(info.st_uid, 2u);
  EXPECT_EQ(entriesOfEtc(), etcBefore) << "no temporary file is left in /etc";
  IServiceFile::cleanup();
}

// A full file system: the rewrite fails, and the file and its directory
// stay as they were.
TEST(ServicesFileOnAFullDisk, AFailedWriteLeavesTheFileAsItWas) {
  const char* dir = "/tmp/zybfull";
  ASSERT_EQ(system("mkdir -p /tmp/zybfull && mount -t tmpfs -o size=64k zybfull /tmp/zybfull"), 0);
  const std::string path = std::string(dir) + "/services";
  const std::string before = "ftp\t21/tcp\nzybsvc\t50000/tcp\n";
  // The temporary stream is closed at the end of this statement, so the contents are written out
  // before the disk is filled.
  std::ofstream(path, std::ios::binary) << before;
  // Without a count dd writes until no space is left and then fails, so its status is not checked.
  system("dd if=/dev/zero of=/tmp/zybfull/filler bs=4k 2>/dev/null");
  IServiceFile::cleanup();
  IServiceFile::setLocation(path.c_str());
  IServiceFile* file = IServiceFile::getInstance();
  EXPECT_EQ(file->addService("zybnew", 50800, "tcp", "", ""), 5601);
  // Removal makes the contents shorter, yet it must fail in the same way as the addition.
  EXPECT_EQ(file->removeService("zybsvc", 0), 5601);
  EXPECT_EQ(zybReadFile(path.c_str()), before);
  std::set<std::string> names;
  DIR* listing = opendir(dir);
  while (struct dirent* entry = listing ? readdir(listing) : nullptr) names.insert(entry->d_name);
  if (listing) closedir(listing);
  EXPECT_EQ(names, (std::set<std::string>{".", "..", "filler", "services"}));
  IServiceFile::cleanup();
  system("umount /tmp/zybfull");
}

}  // namespace
