// CREATE DATABASE adds a local entry to the statement's instance's database
// directory ("zybdbdir", zybinststate.h); LIST DB DIRECTORY lists it.
#include "zybdbcmd.h"

#include <strings.h>
#include <sys/stat.h>
#include <string>
#include <vector>
#include "zybclpanswer.h"
#include "zybinststate.h"
#include "zybstandin.h"
#include "zybstandinowned.h"

namespace {

// Counted in bytes; the limit holds for the database name and for the alias alike.
const size_t NAME_LIMIT = 8;
const size_t PATH_LIMIT = 215;
const size_t FIRST_WORD = 2;  // after CREATE DATABASE
const char* const DIRECTORY_UNREADABLE = "The database directory could not be read.";

// The code must be "SQL", digits and a letter, because clpAnswerWithMessage reads the answer's SQL
// code back out of the joined text: "SQL1032N" becomes -1032.
ClpAnswer refuse(const char* code, const std::string& why) {
  return clpAnswerWithMessage(std::string(code) + "  " + why);
}

// Tabs and line feeds are refused along with spaces because names become fields of a tab-separated
// line in "zybdbdir".
bool usableName(const std::string& name) {
  return !name.empty() && name.size() <= NAME_LIMIT &&
         name.find_first_of(" \t\n") == std::string::npos;
}

// A directory named in a statement (a database's path), as the processor
// takes it: links followed.
bool isDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Database names and aliases are the same name whatever their case, so "Sample" and "SAMPLE"
// collide.
bool sameName(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The argument is the third field of a "zybdbdir" record. zybCreateDatabase writes "0", so its
// entries are listed as Indirect.
const char* typeText(const std::string& type) {
  if (type == "0") return "Indirect";
  if (type == "1") return "Remote";
  if (type == "2") return "Local database directory only";
  return "Unknown";
}

}  // namespace

ClpAnswer zybCreateDatabase(const ZybStatement& statement) {
  int failure = 0;
  // A requested failure ends the command before the statement is checked or the directory file is
  // touched. A positive value becomes the exit code; with any other, exitCode stays 0 and
  // clpExitCode gives 4 for the negative SQL code.
  if (standinFailure("zybcreatedb", &failure)) {
    ClpAnswer answer = clpAnswerWithMessage("SQL1051N  The create failed as the test asked.");
    answer.exitCode = failure > 0 ? failure : 0;
    return answer;
  }
  const std::vector<std::string>& words = statement.words;
  if (words.size() <= FIRST_WORD)
    return refuse("SQL0104N", "CREATE DATABASE needs a database name.");
  const std::string name = words[FIRST_WORD];
  std::string path;
  std::string alias = name;
  // The words after the name are taken in pairs of keyword and value, in either order, and a
  // repeated keyword replaces the earlier value. In CREATE DATABASE SAMPLE ON /data ALIAS S, i is
  // 3 at ON and 5 at ALIAS, leaving path "/data" and alias "S".
  for (size_t i = FIRST_WORD + 1; i < words.size(); i += 2) {
    // This check must come before words[i + 1] is read below, since a keyword may be the last
    // word.
    if (i + 1 >= words.size()) return refuse("SQL0104N", "No value follows " + words[i] + ".");
    if (strcasecmp(words[i].c_str(), "ON") == 0)
      path = words[i + 1];
    else if (strcasecmp(words[i].c_str(), "ALIAS") == 0)
      alias = words[i + 1];
    else
      return refuse("SQL0104N", "The word " + words[i] + " is not expected.");
  }
  if (!usableName(name) || !usableName(alias))
    return refuse("SQL1001N", "\"" + name + "\" or \"" + alias + "\" is not a valid name.");

  const std::string& instance = statement.instance;
  const std::string directory = standinInstanceDir(instance);
  // The instance directory lies in its owner's home: it counts only as the
  // directory itself, never through a link there.
  if (StandinFd(standinOpenDirectory(directory)).fd < 0)
    return refuse("SQL1390N", "The instance \"" + instance + "\" does not exist.");
  if (!standinIsRunning(instance))
    return refuse("SQL1032N", "The instance \"" + instance + "\" has not been started.");
  // Without ON the database goes to the parent of the instance directory, the owner's home:
  // "/home/inst/sqllib" gives "/home/inst".
  if (path.empty()) path = directory.substr(0, directory.rfind('/'));
  // The path becomes the last field of the record, so a tab or line feed in it is refused here
  // with a message about the path.
  if (path.size() > PATH_LIMIT || path.find_first_of("\t\n") != std::string::npos ||
      !isDirectory(path))
    return refuse("SQL1052N", "The path \"" + path + "\" is not an existing directory.");

  const std::string file = directory + "/zybdbdir";
  StandinLines known;
  // A read failure must end the command: going on with no records would skip the duplicate check
  // below.
  if (standinReadRecords(file, &known) != 0) return refuse("SQL0902C", DIRECTORY_UNREADABLE);
  for (const std::vector<std::string>& entry : known) {
    // The comparison needs both the alias and the name, so a line with fewer than two fields is
    // passed over.
    if (entry.size() < 2) continue;
    // The new alias is compared with the known aliases, and the new name with both aliases and
    // names. Given an entry with alias S and name SAMPLE, creating "sample" is refused for its
    // name and creating OTHER ALIAS s for its alias.
    if (sameName(entry[0], alias) || sameName(entry[0], name) || sameName(entry[1], name))
      return refuse("SQL1005N", "The database or alias \"" + name + "\" already exists.");
  }
  // The field order is what zybListDbDirectory reads by index: alias, name, type, node, path. The
  // node is empty because the database is local.
  if (standinAppendRecord(file, {alias, name, "0", "", path}) != 0)
    return refuse("SQL0902C", "The database directory could not be written.");
  return clpAnswerWithMessage("DB20000I  The CREATE DATABASE command completed successfully.");
}

// Listing only reads, so unlike zybCreateDatabase it does not ask for a running instance. An
// instance without a "zybdbdir" file has no records and gets the SQL1057W warning, not an error.
ClpAnswer zybListDbDirectory(const ZybStatement& statement) {
  const std::string& instance = statement.instance;
  const std::string directory = standinInstanceDir(instance);
  if (directory.empty())
    return refuse("SQL1390N", "The instance \"" + instance + "\" does not exist.");
  StandinLines known;
  if (standinReadRecords(directory + "/zybdbdir", &known) != 0)
    return refuse("SQL0902C", DIRECTORY_UNREADABLE);
  std::vector<std::vector<std::string>> entries;
  // Incomplete records are dropped before counting, so the number printed matches the entries
  // shown and the indexes up to entry[4] below are valid.
  for (const std::vector<std::string>& entry : known)
    if (entry.size() >= 5) entries.push_back(entry);
  if (entries.empty())
    return clpAnswerWithMessage("SQL1057W  The system database directory is empty.");
  ClpAnswer answer =
      clpAnswerWithMessage("DB20000I  The LIST DATABASE DIRECTORY command completed successfully.");
  // This refers to the answer's own lines, so each push_back below adds to what is returned.
  std::vector<std::string>& out = answer.lines;
  out.push_back("");
  out.push_back(" System Database Directory");
  out.push_back("");
  out.push_back(" Number of entries in the directory = " + std::to_string(entries.size()));
  out.push_back("");
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::vector<std::string>& entry = entries[i];
    out.push_back("Database " + std::to_string(i + 1) + " entry:");
    out.push_back("");
    out.push_back(" Database alias                       = " + entry[0]);
    out.push_back(" Database name                        = " + entry[1]);
    // The node line appears only for entries that name a node; those made by zybCreateDatabase
    // have none.
    if (!entry[3].empty()) out.push_back(" Node name                            = " + entry[3]);
    out.push_back(" Local database directory             = " + entry[4]);
    out.push_back(" Database release level               = a.00");
    out.push_back(" Directory entry type                 = " + std::string(typeText(entry[2])));
    out.push_back("");
  }
  return answer;
}
