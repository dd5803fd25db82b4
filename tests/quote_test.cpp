// Outside values reach the shell as one word and arrive unchanged.
#include <gtest/gtest.h>
#include <cstdio>
#include <unistd.h>
#include <string>
#include "zybiquote.h"

namespace {

std::string echoThroughShell(const char* value) {
  // printf with '%s' adds no newline and leaves backslashes alone, so the output can be compared
  // with the value byte for byte.
  std::string cmd = "printf '%s' " + iShellQuote(value);
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[256];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

TEST(ShellQuote, HostileValuesArriveUnchangedAndRunNothing) {
  const char* values[] = {"plain", "it's", "$(touch /tmp/zybq-pwned)", "a;b", "`id`",
                          "line1\nline2", "''", "\\", "*", " lead and trail "};
  for (const char* v : values) EXPECT_EQ(echoThroughShell(v), v) << v;
  // The file would exist if the shell had run the substitution in the third value.
  EXPECT_NE(access("/tmp/zybq-pwned", F_OK), 0);
}

TEST(ShellQuote, BufferFormReportsWhatDoesNotFit) {
  char buf[8];
  EXPECT_EQ(iShellQuote("abc", buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "'abc'");
  // Eight characters, two quotes and the end need 11 bytes. The buffer is emptied, so no cut word
  // with an open quote is left in it.
  EXPECT_EQ(iShellQuote("abcdefgh", buf, sizeof buf), 5006);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(iShellQuote(nullptr, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "''");
}

}  // namespace
