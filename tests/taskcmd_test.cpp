// The task command builder: what the shell hands the program, the masked
// copy, and lines that do not fit.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "zybitaskcmd.h"

namespace {

// The words the shell passes to the program for a line built with printf as
// its program: one word per output line.
std::vector<std::string> wordsTheShellPasses(const TaskCommandLine& command) {
  std::vector<std::string> words;
  FILE* shell = popen(command.line(), "r");
  if (shell == nullptr) return words;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, shell)) {
    std::string word(buffer);
    if (!word.empty() && word.back() == '\n') word.pop_back();
    words.push_back(word);
  }
  pclose(shell);
  return words;
}

TEST(TaskCommandLine, EveryValueReachesTheProgramAsOneUnchangedWord) {
  const std::vector<std::string> values = {
      "plain", "it's", "$HOME", "two words", "\"SCHEMA\"", "`id`", "a;b|c&d", "", "*"};
  TaskCommandLine command(2047);
  command.program("/usr/bin/printf").value("%s\\n");
  for (const std::string& v : values) command.value(v.c_str());
  ASSERT_TRUE(command.fits());
  EXPECT_EQ(wordsTheShellPasses(command), values);
}

TEST(TaskCommandLine, MaskedCopyReplacesTheSecretByItsPositionOnly) {
  struct Case {
    std::string password;
    std::string user;
  };
  // The password also stands in another value, is one character, or is long.
  const Case cases[] = {{"inst1", "inst1"}, {"x", "userx"}, {std::string(42, 'p'), "u"}};
  for (const Case& c : cases) {
    const std::string& password = c.password;
    TaskCommandLine command(2047);
    command.program("/opt/zyb/v81/bin/quav2regi").word("12").value(c.user.c_str()).secret(password.c_str());
    command.value("/home/inst1/sqllib");
    std::string expectedShown = "'/opt/zyb/v81/bin/quav2regi' 12 '" + c.user +
                                "' ******** '/home/inst1/sqllib'";
    EXPECT_EQ(command.masked(), expectedShown) << password;
    std::string expectedLine = "'/opt/zyb/v81/bin/quav2regi' 12 '" + c.user + "' '" +
                               password + "' '/home/inst1/sqllib'";
    EXPECT_EQ(command.line(), expectedLine);
  }
}

TEST(TaskCommandLine, ALineThatDoesNotFitIsRefusedWhole) {
  // "'abc'" is 5 characters: capacity 6 holds it, 5 does not.
  TaskCommandLine exact(6);
  exact.value("abc");
  EXPECT_TRUE(exact.fits());
  EXPECT_STREQ(exact.line(), "'abc'");

  TaskCommandLine tooShort(5);
  tooShort.value("abc");
  EXPECT_FALSE(tooShort.fits());
  EXPECT_STREQ(tooShort.line(), "");
  EXPECT_STREQ(tooShort.masked(), "");

  // Once refused, later words that would fit do not bring it back.
  TaskCommandLine refused(12);
  refused.value("abcdefghijkl").word("x");
  EXPECT_FALSE(refused.fits());
  EXPECT_STREQ(refused.line(), "");

  // A quote inside a value counts with its escape.
  TaskCommandLine quoted(7);
  quoted.value("'");  // ''\'''
  EXPECT_TRUE(quoted.fits());
  EXPECT_STREQ(quoted.line(), "''\\'''");
}

}  // namespace
