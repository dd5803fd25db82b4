// CREATE DATABASE adds a local entry to the processor's instance's database
// directory ("zybdbdir", zybinststate.h); LIST DB DIRECTORY prints it.
#include "zybdbcmd.h"

#include <stdio.h>
#include <strings.h>
#include <sys/stat.h>
#include <string>
#include <vector>
#include "zybclpanswer.h"
#include "zybinststate.h"
#include "zybstandin.h"

namespace {

const int EXIT_REFUSED = 4;
const size_t NAME_LIMIT = 8;
const size_t PATH_LIMIT = 215;

int refuse(const char* code, const std::string& why) {
  printf("%s  %s\n", code, why.c_str());
  return EXIT_REFUSED;
}

bool usableName(const std::string& name) {
  return !name.empty() && name.size() <= NAME_LIMIT &&
         name.find_first_of(" \t\n") == std::string::npos;
}

bool isDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool sameName(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

const char* typeText(const std::string& type) {
  if (type == "0") return "Indirect";
  if (type == "1") return "Remote";
  if (type == "2") return "Local database directory only";
  return "Unknown";
}

}  // namespace

int zybCreateDatabase(int count, char** words) {
  std::string statement = "CREATE DATABASE";
  for (int i = 0; i < count; ++i) statement += std::string(" ") + words[i];
  standinRecord("zyb %s", standinEscape(statement).c_str());
  int failure = 0;
  if (standinFailure("zybcreatedb", &failure)) {
    printf("SQL1051N  The create failed as the test asked.\n");
    return failure > 0 ? failure : EXIT_REFUSED;
  }
  if (count < 1) return refuse("SQL0104N", "CREATE DATABASE needs a database name.");
  const std::string name = words[0];
  std::string path;
  std::string alias = name;
  for (int i = 1; i < count; i += 2) {
    if (i + 1 >= count) return refuse("SQL0104N", std::string("No value follows ") + words[i] + ".");
    if (strcasecmp(words[i], "ON") == 0)
      path = words[i + 1];
    else if (strcasecmp(words[i], "ALIAS") == 0)
      alias = words[i + 1];
    else
      return refuse("SQL0104N", std::string("The word ") + words[i] + " is not expected.");
  }
  if (!usableName(name) || !usableName(alias))
    return refuse("SQL1001N", "\"" + name + "\" or \"" + alias + "\" is not a valid name.");

  const std::string instance = standinProcessorInstance();
  const std::string directory = standinInstanceDir(instance);
  if (directory.empty() || !isDirectory(directory))
    return refuse("SQL1390N", "The instance \"" + instance + "\" does not exist.");
  if (!standinIsRunning(instance))
    return refuse("SQL1032N", "The instance \"" + instance + "\" has not been started.");
  if (path.empty()) path = directory.substr(0, directory.rfind('/'));
  if (path.size() > PATH_LIMIT || path.find_first_of("\t\n") != std::string::npos ||
      !isDirectory(path))
    return refuse("SQL1052N", "The path \"" + path + "\" is not an existing directory.");

  const std::string file = directory + "/zybdbdir";
  for (const std::vector<std::string>& entry : standinReadRecords(file)) {
    if (entry.size() < 2) continue;
    if (sameName(entry[0], alias) || sameName(entry[0], name) || sameName(entry[1], name))
      return refuse("SQL1005N", "The database or alias \"" + name + "\" already exists.");
  }
  if (standinAppendRecord(file, {alias, name, "0", "", path}) != 0)
    return refuse("SQL0902C", "The database directory could not be written.");
  printf("DB20000I  The CREATE DATABASE command completed successfully.\n");
  return 0;
}

int zybListDbDirectory() {
  standinRecord("zyb LIST DB DIRECTORY");
  const std::string instance = standinProcessorInstance();
  const std::string directory = standinInstanceDir(instance);
  if (directory.empty())
    return refuse("SQL1390N", "The instance \"" + instance + "\" does not exist.");
  std::vector<std::vector<std::string>> entries;
  for (const std::vector<std::string>& entry : standinReadRecords(directory + "/zybdbdir"))
    if (entry.size() >= 5) entries.push_back(entry);
  printf("\n System Database Directory\n\n Number of entries in the directory = %zu\n\n",
         entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::vector<std::string>& entry = entries[i];
    printf("Database %zu entry:\n\n", i + 1);
    printf(" Database alias                       = %s\n", entry[0].c_str());
    printf(" Database name                        = %s\n", entry[1].c_str());
    if (!entry[3].empty()) printf(" Node name                            = %s\n", entry[3].c_str());
    printf(" Local database directory             = %s\n", entry[4].c_str());
    printf(" Database release level               = a.00\n");
    printf(" Directory entry type                 = %s\n\n", typeText(entry[2]));
  }
  return 0;
}
