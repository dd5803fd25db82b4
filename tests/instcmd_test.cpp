// The instance commands' lines: each value arrives as one argument, whatever
// it holds, the pieces follow the node type, trace and service rules, and a
// line that does not fit is refused whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdio>
#include <string>
#include <vector>
#include "zybiinstcmd.h"
#include "zybiquote.h"
#include "zybscratch.h"

namespace {

// An install path whose instance commands print their arguments, one a line.
struct EchoInstallPath {
  ZybScratchDir holder;
  std::string path;
  EchoInstallPath() {
    // The path holds a blank, a command substitution, a semicolon and a single quote, so a builder
    // that did not quote the install path would have the shell split it or run part of it instead
    // of finding the tool.
    path = holder.path + "/in stall $(x);'path";
    // mkdir makes one level at a time, so the empty entry, the install path itself, must come
    // before its subdirectories.
    for (const char* dir : {"", "/instance", "/bin"}) mkdir((path + dir).c_str(), 0755);
    for (const char* tool : {"/instance/zybicrt", "/instance/tirvcrt", "/instance/zybiupdt",
                             "/instance/tirvupdt", "/bin/zybcfimp"}) {
      const std::string file = path + tool;
      FILE* out = fopen(file.c_str(), "w");
      // The brackets show where an argument begins and ends: a quoted "two words" prints as [two
      // words], an unquoted one as [two][words].
      fputs("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done\n", out);
      fclose(out);
      // The built lines name the tool itself as the command, so the shell can start it only with
      // the execute bits, which fopen does not give.
      chmod(file.c_str(), 0755);
    }
  }
};

// What the shell hands the program: "[arg][arg]...".
std::string run(const char* line) {
  // popen hands the line to a real shell, so the quoting is undone by the shell's own rules and
  // not by a parser of the test's.
  FILE* p = popen(line, "r");
  std::string out;
  char buf[512];
  size_t n;
  while (p && (n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // The exit status is not looked at: a tool that could not be started leaves the output empty,
  // and the callers' comparisons fail on that.
  if (p) pclose(p);
  return out;
}

// Each value upsets a different kind of quoting: the first closes a single-quoted string, the
// others end a command, substitute one or split a word. Two of them leave a marker file if the
// shell ever runs them.
const char* const kHostile[] = {"it's", "a;touch /tmp/zybicmd-pwned", "$(touch /tmp/zybicmd-pwned)",
                                "two words", "`id`"};

TEST(InstanceCreateLine, PiecesFollowTheInstance) {
  EchoInstallPath install;
  struct Case {
    const char* what;
    int nodeType;
    const char* typeText;
    int trace;
    const char* fenced;
    const char* service;
    unsigned long port;
    const char* args;
  };
  // The second case has node type 0 and still expects no -s, so the text alone, in any case, is
  // enough to mark a standalone instance. A type of 2 drops -u even when a fenced user is given,
  // and a port is used only where the service name is empty.
  const Case cases[] = {
      {"standalone, no -s", 3, "standalone", 0, "fenc1", "zybc_inst1", 0,
       "[-a][SERVER][-u][fenc1][-p][zybc_inst1][inst1]"},
      {"standalone in another case", 0, "StandAlone", 0, "fenc1", "", 0,
       "[-a][SERVER][-u][fenc1][inst1]"},
      {"partitioned with trace", 4, "ovu", 1, "fenc1", "zybc_inst1", 0,
       "[-a][SERVER][-d][-s][ovu][-u][fenc1][-p][zybc_inst1][inst1]"},
      {"client: no fenced user", 2, "client", 0, nullptr, "", 0, "[-a][SERVER][-s][client][inst1]"},
      {"client ignores a fenced user", 2, "client", 0, "fenc1", "", 0,
       "[-a][SERVER][-s][client][inst1]"},
      {"port only", 1, "iyo", 0, "fenc1", "", 50000,
       "[-a][SERVER][-s][iyo][-u][fenc1][-p][50000][inst1]"},
      {"name wins over port", 1, "iyo", 0, "fenc1", "svc", 50000,
       "[-a][SERVER][-s][iyo][-u][fenc1][-p][svc][inst1]"},
  };
  for (const Case& c : cases) {
    InstanceCreateArgs args = {install.path.c_str(),
                               "SERVER",
                               c.trace,
                               c.typeText,
                               c.nodeType,
                               c.fenced,
                               c.service,
                               c.port,
                               "inst1"};
    char line[2048];
    ASSERT_EQ(iBuildInstanceCreateLine(args, line, sizeof line), 0) << c.what;
    EXPECT_EQ(run(line), c.args) << c.what << ": " << line;
  }
  // The piece forms themselves: two blanks between the trace and type pieces.
  InstanceCreateArgs partitioned = {"/opt/zyb/v81", "SERVER", 1, "ovu", 4, "f", "", 0, "i"};
  char line[2048];
  // The shell swallows extra blanks, so run() cannot see them; only comparing the raw line pins
  // the spacing between the pieces.
  ASSERT_EQ(iBuildInstanceCreateLine(partitioned, line, sizeof line), 0);
  EXPECT_EQ(std::string(line),
            "'/opt/zyb/v81/instance/zybicrt' -a 'SERVER' -d  -s 'ovu' -u 'f' 'i'");
}

TEST(InstanceCreateLine, HostileValuesStayOneArgumentEach) {
  EchoInstallPath install;
  // A marker left by an earlier run would fail the check at the end although nothing was run this
  // time.
  remove("/tmp/zybicmd-pwned");
  for (const char* value : kHostile) {
    // One value fills every text field but the path. Type 1 with a non-empty service makes the -s,
    // -u and -p pieces all appear, so each place that quotes a value is reached.
    InstanceCreateArgs args = {install.path.c_str(), value, 0, value, 1, value, value, 0, value};
    char line[2048];
    ASSERT_EQ(iBuildInstanceCreateLine(args, line, sizeof line), 0) << value;
    const std::string v = std::string("[") + value + "]";
    EXPECT_EQ(run(line), "[-a]" + v + "[-s]" + v + "[-u]" + v + "[-p]" + v + v) << line;

    // The empty service and port 0 leave out -p here, while the fourth field yields -b; it is null
    // in the forms test below, and -b is then absent.
    TirvCreateArgs tirv = {install.path.c_str(), value, 0, value, "", 0, value};
    ASSERT_EQ(iBuildTirvCreateLine(tirv, line, sizeof line), 0);
    EXPECT_EQ(run(line), "[-g]" + v + "[-b]" + v + v) << line;

    ASSERT_EQ(iBuildInstanceUpdateLine(install.path.c_str(), 0, value, value, line, sizeof line),
              0);
    EXPECT_EQ(run(line), "[-u]" + v + v) << line;
    ASSERT_EQ(iBuildProfileImportLine(install.path.c_str(), value, line, sizeof line), 0);
    EXPECT_EQ(run(line), v) << line;
  }
  // touch prints nothing, so a line could give the expected arguments and still have run an
  // embedded command. Only the missing marker rules that out.
  struct stat info;
  EXPECT_NE(stat("/tmp/zybicmd-pwned", &info), 0);
}

TEST(InstanceCreateLine, NonClientWithoutFencedUserIsRefused) {
  // Null and empty both count as no fenced user.
  for (const char* fenced : {static_cast<const char*>(nullptr), ""}) {
    InstanceCreateArgs args = {"/opt/zyb/v81", "SERVER", 0, "standalone", 3, fenced, "", 0, "i"};
    // The old content shows that a refusal clears the buffer: a caller that missed the 5076 would
    // have an empty line and not a stale one.
    char line[2048] = "left";
    EXPECT_EQ(iBuildInstanceCreateLine(args, line, sizeof line), 5076);
    EXPECT_STREQ(line, "");
  }
}

TEST(InstanceCommandLines, UpdateAndTirvForms) {
  EchoInstallPath install;
  char line[1024];
  ASSERT_EQ(iBuildInstanceUpdateLine(install.path.c_str(), 0, nullptr, "inst1", line, sizeof line),
            0);
  EXPECT_EQ(run(line), "[-k][inst1]");
  // With the second argument 1 the other update tool is named and the fenced user is dropped,
  // though one is passed; with 0 and no fenced user, as above, -k takes the place of -u.
  ASSERT_EQ(iBuildInstanceUpdateLine(install.path.c_str(), 1, "fenc1", "inst1", line, sizeof line),
            0);
  EXPECT_EQ(std::string(line),
            iShellQuote((install.path + "/instance/tirvupdt").c_str()) + " 'inst1'");
  TirvCreateArgs tirv = {install.path.c_str(), "tirvgrp", 1, nullptr, "", 50001, "tirv1"};
  ASSERT_EQ(iBuildTirvCreateLine(tirv, line, sizeof line), 0);
  EXPECT_EQ(run(line), "[-g][tirvgrp][-d][-p][50001][tirv1]");
}

// A line one byte too long is refused and leaves nothing to run.
TEST(InstanceCommandLines, TooLongIsRefusedNotCut) {
  // The path alone brings the line past 2048 bytes, the buffer size used in the tests above, so
  // the size passed in has to be the only limit.
  const std::string longPath(2020, 'p');
  InstanceCreateArgs args = {longPath.c_str(), "SERVER", 0, "standalone", 3, "fenc1", "", 0, "i"};
  char fits[4096];
  ASSERT_EQ(iBuildInstanceCreateLine(args, fits, sizeof fits), 0);
  const size_t length = std::string(fits).size();
  // exact has room for the text and its terminator; shorter holds the text but not the terminator,
  // which is the closest case that must be refused.
  std::vector<char> exact(length + 1), shorter(length);
  EXPECT_EQ(iBuildInstanceCreateLine(args, exact.data(), exact.size()), 0);
  EXPECT_EQ(iBuildInstanceCreateLine(args, shorter.data(), shorter.size()), 5006);
  EXPECT_STREQ(shorter.data(), "");
  char small[16] = "left";
  EXPECT_EQ(iBuildInstanceUpdateLine("/opt/zyb/v81", 0, nullptr, "inst1", small, sizeof small),
            5006);
  EXPECT_STREQ(small, "");
  EXPECT_EQ(iBuildProfileImportLine("/opt/zyb/v81", "p", small, sizeof small), 5006);
  // With no buffer at all the refusal must come without writing even the empty string.
  EXPECT_EQ(iBuildProfileImportLine("/opt/zyb/v81", "p", nullptr, 0), 5006);
}

}  // namespace
