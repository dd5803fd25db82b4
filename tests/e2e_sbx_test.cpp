// The silent install as a user meets it: the launcher zybsetup run as a child
// process on the sample image. Secrets must stay out of every file and stream
// the install writes, every mistake of a user must end with a clear message,
// a sensible exit code and the machine as before, and a second install over a
// first must keep what the first installed. Runs inside scripts/sandbox (it
// installs packages under /opt/zyb and writes /tmp's fixed names).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include "zybcattest.h"
#include "zybimage.h"
#include "zybiscramble.h"

namespace {

const bool inSandbox = zybRequireSandbox();

const std::string kLauncher = std::string(ZYB_BINARY_DIR) + "/bin/zybsetup";
const char kHistory[] = "/tmp/zybsetup.his";

bool contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// Messages are word-wrapped: compared with every run of blanks and line
// breaks taken as one blank.
std::string flat(const std::string& text) {
  std::string result;
  for (char c : text) {
    const bool blank = isspace(static_cast<unsigned char>(c)) != 0;
    if (!blank) {
      result += c;
    } else if (result.empty() || result.back() != ' ') {
      result += ' ';
    }
  }
  return result;
}

bool says(const std::string& text, const std::string& message) { return contains(flat(text), flat(message)); }

int shell(const std::string& command) {
  const int status = system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string shellOutput(const std::string& command) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char piece[4096];
  size_t got;
  while ((got = fread(piece, 1, sizeof(piece), pipe)) > 0) text.append(piece, got);
  pclose(pipe);
  return text;
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// What the machine holds of the product: the package database and every
// file under the install path with its checksum.
std::string installedPackages() { return shellOutput("rpm -qa 2>/dev/null | sort"); }
std::string installedState() {
  return installedPackages() +
         shellOutput("find /opt/zyb -type f -exec md5sum {} + 2>/dev/null | sort; "
                     "find /opt/zyb 2>/dev/null | sort");
}

// Built once per program: the sample image, the same with a package whose
// install fails, and a copy of the sample that lacks one package of its
// typical selection. Also a preload library that keeps a copy of the result
// file that "-j" writes and removes again.
struct Shared {
  std::string scratch;
  std::string image;    // tools/build_sample_image output for the runtime client
  std::string broken;   // the same, CLIENT_APPLICATION_ENABLER cannot be installed
  std::string lacking;  // the sample without the CLIENT_APPLICATION_ENABLER package
  std::string unreadable;  // the sample with a damaged package file
  std::string hostile;  // the sample under a directory whose name holds a macro
  std::string keeper;   // preload library; empty when no compiler is at hand
  std::string buildLog;
  bool ready = false;

  ~Shared() { zybRemoveScratch(scratch); }
};

const char kKeeperSource[] = R"(
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
int unlink(const char* path) {
  static int (*next)(const char*);
  if (!next) next = (int (*)(const char*))dlsym(RTLD_NEXT, "unlink");
  const char* keep = getenv("ZYB_KEEP_RESULT_DIR");
  const char* base = strrchr(path, '/');
  base = base ? base + 1 : path;
  if (keep && strncmp(base, "zybij", 5) == 0) {
    char target[4096];
    snprintf(target, sizeof target, "%s/%s", keep, base);
    link(path, target);
  }
  return next(path);
}
)";

Shared& shared() {
  static Shared s;
  static bool built = false;
  if (built) return s;
  built = true;
  s.scratch = zybScratchDir();
  if (s.scratch.empty()) return s;
  s.image = s.scratch + "/image";
  s.broken = s.scratch + "/broken";
  s.lacking = s.scratch + "/lacking";
  s.buildLog = s.scratch + "/build.log";
  const std::string tool = std::string(ZYB_SOURCE_DIR) + "/tools/build_sample_image";
  const std::string build = std::string(ZYB_BINARY_DIR);
  // Both images at once: each build is a few seconds of rpmbuild.
  const int rc = shell("{ '" + tool + "' '" + build + "' '" + s.image + "' VANTRIL & plain=$!; '" + tool +
                       "' --broken CLIENT_APPLICATION_ENABLER '" + build + "' '" + s.broken +
                       "' VANTRIL & broken=$!; wait $plain && wait $broken; } > '" + s.buildLog + "' 2>&1");
  if (rc != 0) return s;
  if (shell("cp -a '" + s.image + "' '" + s.lacking + "' && rm '" + s.lacking +
            "'/zyb-client-application-enabler-*.rpm") != 0) {
    return s;
  }
  s.unreadable = s.scratch + "/unreadable";
  if (shell("cp -a '" + s.image + "' '" + s.unreadable + "' && cd '" + s.unreadable +
            "' && head -c 300 " + "zyb-msg-en-iso-*.rpm > damaged && mv damaged zyb-msg-en-iso-*.rpm") != 0) {
    return s;
  }
  // Expanded as a macro, the name would create ~/zybe2e-ran.
  s.hostile = s.scratch + "/%(cd;touch zybe2e-ran)";
  if (shell("cp -a '" + s.image + "' '" + s.hostile + "'") != 0) return s;
  writeFile(s.scratch + "/keeper.c", kKeeperSource);
  if (shell("cc -shared -fPIC -o '" + s.scratch + "/keeper.so' '" + s.scratch + "/keeper.c' -ldl 2>/dev/null") == 0) {
    s.keeper = s.scratch + "/keeper.so";
  }
  s.ready = true;
  return s;
}

struct SetupRun {
  bool exited = false;   // ended by exit, not by a signal
  int exitCode = -1;     // what a shell sees
  std::string out;
  std::string err;
  std::string log;       // the install log as left on disk
  std::string resultFile;  // the kept copy of the "-j" file, when kept
  std::string leftovers;   // temporary files of the install still in TMPDIR
};

typedef std::vector<std::pair<std::string, std::string>> Settings;

// Runs zybsetup with the arguments in a directory of its own; TMPDIR points
// there too, so that the result file can be kept beside the other outputs.
SetupRun runSetup(const std::string& dir, const std::vector<std::string>& args, const std::string& logPath,
                  const Settings& settings = Settings()) {
  mkdir(dir.c_str(), 0755);
  const std::string outPath = dir + "/stdout";
  const std::string errPath = dir + "/stderr";
  const pid_t child = fork();
  if (child == 0) {
    if (!freopen(outPath.c_str(), "w", stdout) || !freopen(errPath.c_str(), "w", stderr)) _exit(120);
    setenv("TMPDIR", dir.c_str(), 1);
    unsetenv("USEHTMLTRACE");
    unsetenv("_ZYB_URE_DISABLE_TASK");
    for (const auto& setting : settings) setenv(setting.first.c_str(), setting.second.c_str(), 1);
    std::vector<std::string> words = args;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(kLauncher.c_str()));
    for (std::string& word : words) argv.push_back(&word[0]);
    argv.push_back(nullptr);
    execv(kLauncher.c_str(), argv.data());
    _exit(121);
  }
  SetupRun run;
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    run.exited = true;
    run.exitCode = WEXITSTATUS(status);
  }
  run.out = zybReadFile(outPath);
  run.err = zybReadFile(errPath);
  run.log = logPath.empty() ? std::string() : zybReadFile(logPath);
  const std::string kept = shellOutput("ls '" + dir + "'/keep/zybij* 2>/dev/null | head -n 1");
  if (!kept.empty()) run.resultFile = zybReadFile(kept.substr(0, kept.size() - 1));
  run.leftovers = shellOutput("ls -d '" + dir + "'/zybi* 2>/dev/null");
  return run;
}

class SilentInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(shared().ready) << zybReadFile(shared().buildLog);
  }
  static const Shared& images() { return shared(); }
  static std::string caseDir(const std::string& name) { return images().scratch + "/" + name; }
  // Installs from an image with a response file, logging to dir/install.log.
  static SetupRun install(const std::string& dir, const std::string& image, const std::string& rsp,
                          const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {"-idir", image + "/install", "-r", rsp, "-l", dir + "/install.log"};
    args.insert(args.end(), more.begin(), more.end());
    return runSetup(dir, args, dir + "/install.log");
  }
};

// ---------------------------------------------------------------------------
// What a user meets: each mistake ends with its message and exit code, and
// the package database is as before.

struct MistakeCase {
  const char* name;
  // Placeholders: {image} the install image, {rsp} the response file of the
  // case, {log} the case's log, {dir} the case's directory.
  std::vector<std::string> args;
  const char* responseText;  // written to {rsp}; null: {rsp} is not made
  int result;                // the install's result code
  std::vector<std::string> printed;  // on the standard output
  std::vector<std::string> logged;   // in the log
  const char* onStderr;              // on the standard error stream, or null
};

const char kSample[] = "PROD = VANTRIL\nINSTALL_TYPE = TYPICAL\nLANG = EN\n";
const char kOtherProduct[] = "PROD = ZYB_SOLO\nINSTALL_TYPE = TYPICAL\nLANG = EN\n";

std::string expand(std::string text, const std::string& image, const std::string& dir) {
  const std::pair<std::string, std::string> marks[] = {
      {"{image}", image}, {"{rsp}", dir + "/response.rsp"}, {"{log}", dir + "/install.log"}, {"{dir}", dir}};
  for (const auto& mark : marks) {
    for (size_t at = text.find(mark.first); at != std::string::npos; at = text.find(mark.first, at)) {
      text.replace(at, mark.first.size(), mark.second);
      at += mark.second.size();
    }
  }
  return text;
}

const std::vector<MistakeCase>& mistakeCases() {
  static const std::vector<MistakeCase> cases = {
      // Without the image there is no message catalogue either: the codes
      // stand in for the texts.
      {"no arguments", {}, nullptr, 5272, {"5271:INSTALL_RUNTIME_DIR_NOT_SPECIFIED", "rc = 5272"}, {}, nullptr},
      {"no response file named", {"-idir", "{image}/install", "-l", "{log}"}, nullptr, 5272,
       {"No response file was given. Name one with the -r option.", "Details are in the install log {log}."},
       {}, nullptr},
      {"no image directory", {"-r", "{rsp}", "-l", "{log}"}, kSample, 5273,
       {"5271:INSTALL_RUNTIME_DIR_NOT_SPECIFIED", "rc = 5273"}, {}, nullptr},
      {"image directory missing", {"-idir", "{dir}/nowhere", "-r", "{rsp}", "-l", "{log}"}, kSample, 5273,
       {"rc = 5273"}, {}, nullptr},
      {"response file missing", {"-idir", "{image}/install", "-r", "{dir}/absent.rsp", "-l", "{log}"}, nullptr,
       5273,
       {"The response file {dir}/absent.rsp is not valid for this installation.",
        "Details are in the install log {log}."},
       {"The response file {dir}/absent.rsp could not be opened."}, nullptr},
      {"response file is a directory", {"-idir", "{image}/install", "-r", "{dir}", "-l", "{log}"}, nullptr, 5273,
       {"The response file {dir} is not valid for this installation."},
       {"The response file {dir} could not be read."}, nullptr},
      {"unknown keyword", {"-idir", "{image}/install", "-r", "{rsp}", "-l", "{log}"},
       "PROD = VANTRIL\nINSTALL_TYPE = TYPICAL\nLANGUAGE = EN\n", 5273,
       {"The response file {rsp} is not valid for this installation."},
       {"The keyword LANGUAGE on line 3 of the response file is not known."}, nullptr},
      {"product not on the image", {"-idir", "{image}/install", "-r", "{rsp}", "-l", "{log}"}, kOtherProduct,
       5273, {"The response file {rsp} is not valid for this installation."},
       {"(SOLO_PRODUCT_SIGNATURE) is needed by the selection but is neither installed nor on the install media."},
       nullptr},
      {"package of the selection missing", {"-idir", "{image}/../lacking/install", "-r", "{rsp}", "-l", "{log}"},
       kSample, 5273, {"The response file {rsp} is not valid for this installation."},
       {"(CLIENT_APPLICATION_ENABLER) is needed by the selection but is neither installed nor on the install "
        "media."},
       nullptr},
      // A package file the tool cannot read: the user hears that the image
      // could not be read, and the log holds the tool's own words.
      {"package file damaged", {"-idir", "{image}/../unreadable/install", "-r", "{rsp}", "-l", "{log}"},
       kSample, 5273, {"The response file {rsp} is not valid for this installation."},
       {"Not every package of the install image at {image}/../unreadable could be read",
        "zyb-msg-en-iso-8.1.0-1.i386.rpm"},
       nullptr},
      // The log cannot be made: its lines go to the standard error stream.
      {"log directory missing", {"-idir", "{image}/install", "-r", "{rsp}", "-l", "{dir}/nowhere/install.log"},
       kOtherProduct, 5273, {"The response file {rsp} is not valid for this installation."}, {},
       "(SOLO_PRODUCT_SIGNATURE) is needed by the selection"},
      // The trace cannot be made: its records go to the standard error stream.
      {"trace directory missing",
       {"-idir", "{image}/install", "-r", "{rsp}", "-l", "{log}", "-t", "{dir}/nowhere/trace"}, kOtherProduct,
       5273, {"The response file {rsp} is not valid for this installation."},
       {"(SOLO_PRODUCT_SIGNATURE) is needed by the selection"}, "iSilentInstallMain"},
  };
  return cases;
}

TEST_F(SilentInstall, MistakesEndWithTheirMessageAndChangeNothing) {
  const std::string before = installedPackages();
  for (const MistakeCase& c : mistakeCases()) {
    SCOPED_TRACE(c.name);
    const std::string dir = caseDir(std::string("mistake-") + std::to_string(&c - &mistakeCases()[0]));
    mkdir(dir.c_str(), 0755);
    if (c.responseText) writeFile(dir + "/response.rsp", c.responseText);
    std::vector<std::string> args;
    for (const std::string& arg : c.args) args.push_back(expand(arg, images().image, dir));
    const SetupRun run = runSetup(dir, args, dir + "/install.log");
    ASSERT_TRUE(run.exited) << run.out << run.err;
    EXPECT_EQ(run.exitCode, c.result & 0xff) << run.out << run.log;
    for (const std::string& text : c.printed) EXPECT_TRUE(says(run.out, expand(text, images().image, dir))) << run.out;
    for (const std::string& text : c.logged) EXPECT_TRUE(says(run.log, expand(text, images().image, dir))) << run.log;
    if (c.onStderr) {
      EXPECT_TRUE(says(run.err, c.onStderr)) << run.err;
    }
    // Every number the install used has its text.
    EXPECT_FALSE(contains(run.out + run.log, "Unable to find the string resource")) << run.out << run.log;
    EXPECT_EQ(run.leftovers, "");
    EXPECT_EQ(installedPackages(), before);
  }
}

// A response file of nothing asks for nothing: the install does nothing and
// says so by its result lines.
TEST_F(SilentInstall, AnEmptyResponseFileInstallsNothing) {
  const std::string dir = caseDir("empty");
  mkdir(dir.c_str(), 0755);
  writeFile(dir + "/response.rsp", "");
  const std::string before = installedState();
  // The global registry's tasks need the product's registry command, which
  // nothing installs here.
  const SetupRun run = runSetup(dir, {"-idir", images().image + "/install", "-r",
                                      dir + "/response.rsp", "-l", dir + "/install.log"},
                                dir + "/install.log", {{"_ZYB_URE_DISABLE_TASK", "18, 52"}});
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.log;
  EXPECT_TRUE(contains(run.log, "Disk space needed                          0 MB")) << run.log;
  EXPECT_EQ(installedState(), before);
}

// A package that cannot be installed stops the install, and what the run
// installed before it is removed again.
TEST_F(SilentInstall, AFailedInstallLeavesThePackageDatabaseAsBefore) {
  const std::string dir = caseDir("broken");
  const std::string before = installedPackages();
  const SetupRun run = install(dir, images().broken, images().broken + "/sample.rsp");
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.exitCode, 1603 & 0xff) << run.out << run.log;
  EXPECT_TRUE(says(run.out, "The installation of Runtime client failed. The log file " + dir +
                                "/install.log tells why."))
      << run.out;
  EXPECT_TRUE(contains(run.log, "Install the product packages:.......Failed")) << run.log;
  EXPECT_TRUE(says(run.log, "The package zyb-client-application-enabler-8.1.0-1 could not be installed.")) << run.log;
  // The outcome and the code the install returns stand in the log too.
  EXPECT_TRUE(says(run.log, "The installation of Runtime client failed.")) << run.log;
  EXPECT_TRUE(says(run.log, "The installation ends with the exit code 1603 (result 5078).")) << run.log;
  EXPECT_EQ(run.leftovers, "");
  EXPECT_EQ(installedPackages(), before);
  EXPECT_EQ(access("/opt/zyb/v81/bin/zyb", F_OK), -1);
  // The packages own their directories: the rollback leaves none behind.
  EXPECT_EQ(shellOutput("find /opt/zyb/v81 -type d -empty 2>/dev/null"), "");
}

// A second install that fails takes back only what it installed itself:
// the packages of the first install stay.
TEST_F(SilentInstall, AFailedSecondInstallKeepsWhatTheFirstInstalled) {
  const std::string dir = caseDir("partial");
  mkdir(dir.c_str(), 0755);
  writeFile(dir + "/response.rsp", "PROD = VANTRIL\nINSTALL_TYPE = CUSTOM\nCOMP = BASE_CLIENT\nLANG = EN\n");
  const SetupRun first = install(dir, images().image, dir + "/response.rsp");
  ASSERT_TRUE(first.exited);
  ASSERT_EQ(first.exitCode, 0) << first.out << first.log;
  const std::string afterFirst = installedState();
  ASSERT_TRUE(contains(afterFirst, "zyb-base-client-8.1.0-1")) << afterFirst;

  const std::string again = caseDir("partial-again");
  const SetupRun second = install(again, images().broken, images().broken + "/sample.rsp");
  ASSERT_TRUE(second.exited);
  EXPECT_EQ(second.exitCode, 1603 & 0xff) << second.out << second.log;
  EXPECT_TRUE(contains(second.log, "rpm -ev --nodeps -- 'zyb-client-application-enabler-8.1.0-1'")) << second.log;
  EXPECT_FALSE(contains(second.log, "rpm -ev --nodeps -- 'zyb-base-client")) << second.log;
  EXPECT_EQ(installedState(), afterFirst);
}

// ---------------------------------------------------------------------------
// Installing twice: the second install over the first finds everything in
// place, installs nothing again and removes nothing.

TEST_F(SilentInstall, ASecondInstallKeepsWhatTheFirstInstalled) {
  const std::string rsp = images().image + "/sample.rsp";
  const SetupRun first = install(caseDir("first"), images().image, rsp);
  ASSERT_TRUE(first.exited);
  ASSERT_EQ(first.exitCode, 0) << first.out << first.log;
  const std::string afterFirst = installedState();
  EXPECT_TRUE(contains(afterFirst, "zyb-client-application-enabler-8.1.0-1")) << afterFirst;
  EXPECT_TRUE(contains(afterFirst, "/opt/zyb/v81/bin/zyb\n")) << afterFirst;

  const SetupRun second = install(caseDir("second"), images().image, rsp);
  ASSERT_TRUE(second.exited);
  EXPECT_EQ(second.exitCode, 0) << second.out << second.log;
  EXPECT_TRUE(contains(second.log, "Install the product packages:.......Success")) << second.log;
  EXPECT_FALSE(contains(second.log, "Running the command")) << second.log;
  EXPECT_EQ(installedState(), afterFirst);
}

// Carriage returns at the line ends are blanks: such a file reads like the
// plain one.
TEST_F(SilentInstall, AResponseFileWithCrLfLineEndsIsRead) {
  const std::string dir = caseDir("crlf");
  mkdir(dir.c_str(), 0755);
  writeFile(dir + "/response.rsp", "PROD = VANTRIL\r\nINSTALL_TYPE = TYPICAL\r\nLANG = EN\r\n");
  const SetupRun run = install(dir, images().image, dir + "/response.rsp");
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.log;
  EXPECT_TRUE(contains(run.log, "Product to install                         Runtime client")) << run.log;
  EXPECT_TRUE(contains(run.log, "Installation type                          Typical")) << run.log;
  EXPECT_TRUE(contains(run.log, "        Languages                          EN\n")) << run.log;
  EXPECT_EQ(shell("rpm -q zyb-client-application-enabler > /dev/null 2>&1"), 0);
}

// ---------------------------------------------------------------------------
// Secrets: every keyword of this platform whose name holds PASSWORD or PWD is
// given a value of its own, one of them enciphered; none of these values may
// show anywhere the install writes.

struct Secret {
  std::string keyword;  // with its section prefix
  std::string value;    // the clear value; empty for values that are no secret text
};

struct SecretRow {
  std::string name;
  std::string prefixes;  // the kinds of section the row allows
  bool enciphered;       // the row allows an enciphered value
};

// The secret keywords of the keyword table that this platform matches.
std::vector<SecretRow> secretKeywords() {
  std::vector<SecretRow> rows;
  std::ifstream table(std::string(ZYB_SOURCE_DIR) + "/tools/keyword_table.txt");
  std::string line;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#' || line[0] == '@' || line[0] == '!') continue;
    std::istringstream fields(line);
    std::string name, several, prefixes, enciphered;
    std::getline(fields, name, '|');
    std::getline(fields, several, '|');
    std::getline(fields, prefixes, '|');
    std::getline(fields, enciphered, '|');
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    if (contains(upper, "PASSWORD") || contains(upper, "PWD")) rows.push_back({name, prefixes, enciphered == "yes"});
  }
  return rows;
}

// One section of each kind that a secret keyword of this platform may use
// (node sections are not of this platform). The instance is created: its
// owner gets a group.
const char kSections[] = "INSTANCE = ZYB\nZYB.NAME = zybinst1\nZYB.GROUP_NAME = zybgrp1\n"
                         "DATABASE = DB1\nDB1.LOCATION = LOCAL\nDB1.DATABASE_NAME = ZYBDB1\n"
                         "DB1.INSTANCE = ZYB\nCONTACT = CONTACT1\n"
                         "CONTACT1.CONTACT_NAME = Ada\nCONTACT1.EMAIL = ada@example.com\n"
                         "CONTACT1.INSTANCE = ZYB\n";

const char kTooLongKeyword[] = "ZYB.FENCED_PASSWORD";  // its rule allows 14 characters

// A response file for the sample that sets every secret keyword; the first
// one whose row allows it is enciphered. With tooLong, the value of
// kTooLongKeyword breaks its rule.
std::string secretResponseFile(std::vector<Secret>& secrets, bool tooLong) {
  const std::pair<char, std::string> sectionOf[] = {
      {'P', ""}, {'I', "ZYB."}, {'D', "DB1."}, {'C', "CONTACT1."}};
  std::string text = std::string(kSample) + kSections;
  bool enciphered = false;
  for (const SecretRow& row : secretKeywords()) {
    for (char kind : row.prefixes) {
      for (const auto& section : sectionOf) {
        if (section.first != kind) continue;
        Secret secret;
        secret.keyword = section.second + row.name;
        // The one yes/no secret keyword takes a yes/no value, no secret text.
        if (contains(row.name, "ULVAR")) {
          text += secret.keyword + " = YES\n";
          continue;
        }
        char value[32];
        snprintf(value, sizeof(value), "Qz%02uxKq", static_cast<unsigned>(secrets.size()));
        secret.value = value;
        if (tooLong && secret.keyword == kTooLongKeyword) secret.value += "TooLongForRule";
        std::string written = secret.value;
        if (row.enciphered && !enciphered) {
          char scrambled[256] = {0};
          iEncrypt(secret.value.c_str(), scrambled);
          written = scrambled;
          text += "ENCRYPTED = " + secret.keyword + "\n";
          enciphered = true;
        }
        text += secret.keyword + " = " + written + "\n";
        secrets.push_back(secret);
      }
    }
  }
  return text;
}

struct SecretCase {
  const char* name;
  bool tooLong;   // one value breaks its rule: the response file is refused
  bool html;      // USEHTMLTRACE set: the trace goes to stderr as a page
  int result;
};

// A valid file installs with errors: the instance's ZYBCHGPWD_ULVAR is no
// variable of an ordinary instance, so its configuration commit fails, and
// that message shows the value masked as well (result 5079, exit code 1).
TEST_F(SilentInstall, NoSecretShowsInAnyOutput) {
  const SecretCase cases[] = {
      {"valid, text trace", false, false, 1},
      {"invalid, text trace", true, false, 5273},
      {"valid, HTML trace", false, true, 1},
      {"invalid, HTML trace", true, true, 5273},
  };
  for (const SecretCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = caseDir(std::string("secret-") + std::to_string(&c - cases));
    mkdir(dir.c_str(), 0755);
    mkdir((dir + "/keep").c_str(), 0755);
    std::vector<Secret> secrets;
    writeFile(dir + "/response.rsp", secretResponseFile(secrets, c.tooLong));
    ASSERT_GE(secrets.size(), 9u) << "every secret keyword under every section kind";
    unlink(kHistory);
    Settings settings = {{"ZYB_KEEP_RESULT_DIR", dir + "/keep"}};
    if (!images().keeper.empty()) settings.emplace_back("LD_PRELOAD", images().keeper);
    if (c.html) settings.emplace_back("USEHTMLTRACE", "1");
    const SetupRun run = runSetup(dir,
                             {"-idir", images().image + "/install", "-r", dir + "/response.rsp", "-l",
                              dir + "/install.log", "-t", dir + "/trace", "-j", "-profile", dir + "/profile"},
                             dir + "/install.log", settings);
    ASSERT_TRUE(run.exited) << run.out << run.err;
    EXPECT_EQ(run.exitCode, c.result & 0xff) << run.out << run.log;
    EXPECT_TRUE(contains(run.out, "Java GUI log file is: ")) << run.out;
    EXPECT_EQ(run.leftovers, "") << "the result file and the command outputs are removed";
    // With USEHTMLTRACE the trace is a page on the standard error stream.
    const std::string traceFile = zybReadFile(dir + "/trace");
    const std::string& trace = c.html ? run.err : traceFile;
    ASSERT_FALSE(trace.empty());
    if (!images().keeper.empty()) {
      EXPECT_FALSE(run.resultFile.empty()) << "the result file was not kept";
    }
    const std::pair<const char*, std::string> outputs[] = {
        {"standard output", run.out},
        {"standard error", run.err},
        {"install log", run.log},
        {"history file", zybReadFile(kHistory)},
        {"trace file", traceFile},
        {"registry trace dump", shellOutput("cat '" + dir + "'/zybgreg*.dmp 2>/dev/null")},
        {"result file", run.resultFile},
        {"profile", zybReadFile(dir + "/profile")},
    };
    for (const auto& output : outputs) {
      for (const Secret& secret : secrets) {
        if (secret.value.empty()) continue;
        EXPECT_FALSE(contains(output.second, secret.value)) << secret.keyword << " shows in the " << output.first;
      }
    }
    // The values were read and traced, masked.
    EXPECT_TRUE(contains(trace, "********"));
    if (c.tooLong) {
      EXPECT_TRUE(says(run.log, std::string("The value ******** given for keyword ") + kTooLongKeyword +
                                    " is not valid."))
          << run.log;
    } else {
      EXPECT_TRUE(contains(run.log, "ZYBCHGPWD_ULVAR (value ********)")) << run.log;
    }
  }
}

// A secret line without its "=" is all keyword name, value included: the
// unknown name is shown without what follows the secret keyword's name.
TEST_F(SilentInstall, ASecretLineWithoutEqualsSignIsNotShown) {
  const std::string dir = caseDir("no-equals");
  mkdir(dir.c_str(), 0755);
  writeFile(dir + "/response.rsp", std::string(kSample) + "KIV_PASSWORD QzForgotEq1\nKIV_PASSWORD QzForgotEq1\n");
  unlink(kHistory);
  const SetupRun run = install(dir, images().image, dir + "/response.rsp", {"-t", dir + "/trace"});
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.exitCode, 5273 & 0xff);
  EXPECT_TRUE(says(run.log, "The keyword KIV_PASSWORD ******** on line 5 of the response file is not known."))
      << run.log;
  EXPECT_TRUE(says(run.log, "The entry KIV_PASSWORD ******** is given more than once")) << run.log;
  const std::string everything = run.out + run.err + run.log + zybReadFile(kHistory) + zybReadFile(dir + "/trace");
  EXPECT_FALSE(contains(everything, "QzForgotEq1"));
}

// An image under a directory whose name the package tool would expand as a
// macro installs like any other, and nothing in its name runs.
TEST_F(SilentInstall, AnImageUnderAHostileDirectoryNameInstallsAndRunsNothing) {
  // Start from an empty package database, so that the packages really come
  // from that image.
  shell("rpm -qa 'zyb-*' | xargs -r rpm -e --nodeps >/dev/null 2>&1");
  const std::string dir = caseDir("hostile");
  const SetupRun run = install(dir, images().hostile, images().image + "/sample.rsp");
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.log;
  EXPECT_TRUE(contains(installedPackages(), "zyb-client-application-enabler-8.1.0-1"));
  EXPECT_EQ(access((std::string(getenv("HOME")) + "/zybe2e-ran").c_str(), F_OK), -1);
  EXPECT_EQ(access("/zybe2e-ran", F_OK), -1);
}

}  // namespace
