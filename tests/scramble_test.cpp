// Value scrambler: exact round trips, the digit form, refusal of bad lengths
// and the bounded forms that never write past a fixed buffer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "zybiscramble.h"

namespace {

std::string scramble(const std::string& clear) {
  std::vector<char> out(3 * clear.size() + 1, '\0');
  EXPECT_NE(iEncrypt(clear.c_str(), out.data()), nullptr);
  return out.data();
}

std::string unscramble(const std::string& text) {
  std::vector<char> out(text.size() / 3 + 1, 'x');
  EXPECT_NE(iDecrypt(text.c_str(), out.data()), nullptr);
  return out.data();
}

}  // namespace

TEST(Scramble, EveryByteAtEveryKeyPositionRoundTrips) {
  for (size_t offset = 0; offset < 17; ++offset) {
    std::string clear(offset, 'A');
    for (int b = 1; b <= 255; ++b) clear.push_back(static_cast<char>(b));
    std::string text = scramble(clear);
    ASSERT_EQ(text.size(), 3 * clear.size());
    for (size_t i = 0; i < text.size(); ++i) {
      ASSERT_TRUE(text[i] >= '0' && text[i] <= '9') << "offset " << offset << " at " << i;
      if (i % 3 == 0) {
        ASSERT_LE(text[i], '4');
      }
    }
    ASSERT_EQ(unscramble(text), clear) << "offset " << offset;
  }
}

TEST(Scramble, AppendsToOutputAndRestartsAtKeyStart) {
  char out[64] = "xy";
  ASSERT_EQ(iEncrypt("ab", out), out);
  std::string first = scramble("a");
  EXPECT_EQ(std::string(out).substr(0, 2), "xy");
  EXPECT_EQ(std::string(out).substr(2, 3), first);
  EXPECT_EQ(std::strlen(out), 2u + 6u);
  // A second call starts again at key position 0.
  char again[64] = "";
  iEncrypt("a", again);
  EXPECT_EQ(std::string(again), first);
  char unchanged[8] = "keep";
  EXPECT_EQ(iEncrypt("", unchanged), unchanged);
  EXPECT_STREQ(unchanged, "keep");
}

TEST(Scramble, RefusesBadInput) {
  char out[16] = "untouched";
  EXPECT_EQ(iDecrypt("1234", out), nullptr);
  EXPECT_EQ(iDecrypt("12345", out), nullptr);
  EXPECT_STREQ(out, "untouched");
  EXPECT_EQ(iDecrypt(nullptr, out), nullptr);
  EXPECT_EQ(iDecrypt("123", nullptr), nullptr);
  EXPECT_EQ(iEncrypt(nullptr, out), nullptr);
  EXPECT_EQ(iEncrypt("a", nullptr), nullptr);
  EXPECT_STREQ(iDecrypt("", out), "");
  // Non-digits are not rejected; they give some byte.
  EXPECT_NE(iDecrypt("a!?", out), nullptr);
}

TEST(Scramble, BoundedFormsNeverWritePastTheBuffer) {
  struct Guarded {
    char buffer[10];
    char canary[8];
  } g;
  std::memset(&g, '#', sizeof(g));
  g.buffer[0] = '\0';
  EXPECT_EQ(iEncrypt("abc", g.buffer, sizeof(g.buffer)), g.buffer);  // 9 digits + NUL fit
  EXPECT_EQ(std::strlen(g.buffer), 9u);
  EXPECT_EQ(iEncrypt("a", g.buffer, sizeof(g.buffer)), nullptr);     // no room left
  EXPECT_EQ(std::strlen(g.buffer), 9u);
  EXPECT_EQ(std::string(g.canary, sizeof(g.canary)), std::string(8, '#'));

  std::string text = scramble(std::string(40, 'p'));
  char small[8] = "same";
  EXPECT_EQ(iDecrypt(text.c_str(), small, sizeof(small)), nullptr);
  EXPECT_STREQ(small, "same");
  char fits[41];
  EXPECT_STREQ(iDecrypt(text.c_str(), fits, sizeof(fits)), std::string(40, 'p').c_str());

  char unterminated[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(iEncrypt("x", unterminated, sizeof(unterminated)), nullptr);
}

// The key is a setting: a site's own key scrambles differently and reads back
// only with that key; an unusable setting leaves the default in force.
TEST(Scramble, KeyComesFromTheSettingWhenUsable) {
  char withDefault[64] = "";
  ASSERT_NE(iEncrypt("secret", withDefault), nullptr);

  setenv("ZYB_SCRAMBLE_KEY", "abcdefghij0123456", 1);
  char withOwn[64] = "";
  ASSERT_NE(iEncrypt("secret", withOwn), nullptr);
  EXPECT_STRNE(withOwn, withDefault);
  char clear[16];
  ASSERT_NE(iDecrypt(withOwn, clear), nullptr);
  EXPECT_STREQ(clear, "secret");

  for (const char* unusable : {"short", "abcdefghij012345!", "abcdefghij01234567"}) {
    setenv("ZYB_SCRAMBLE_KEY", unusable, 1);
    char out[64] = "";
    ASSERT_NE(iEncrypt("secret", out), nullptr);
    EXPECT_STREQ(out, withDefault) << unusable;
  }
  unsetenv("ZYB_SCRAMBLE_KEY");
}

// Known groups under a known key: catch a slip in the formula that would
// still read back (the sign of the XOR result, the zero padding), since files
// scrambled elsewhere must read the same.
TEST(Scramble, KnownGroupsUnderAKnownKey) {
  setenv("ZYB_SCRAMBLE_KEY", "abcdefghij0123456", 1);
  const struct {
    std::string clear;
    size_t group;
    const char* digits;
  } cases[] = {
      {"a", 0, "291"},                          // 3 * 97 + 0
      {"\xE9", 0, "171"},                       // 0xE9 ^ 'a' is -120 as a signed byte
      {std::string(10, 'a') + "\xAC", 10, "044"},  // 3 * '0' - 100, padded with "0"
      {std::string(17, 'a') + "a", 17, "291"},  // the key starts over after 17 bytes
  };
  for (const auto& c : cases) {
    std::string text = scramble(c.clear);
    EXPECT_EQ(text.substr(3 * c.group, 3), c.digits) << c.group;
    EXPECT_EQ(unscramble(text), c.clear);
  }
  unsetenv("ZYB_SCRAMBLE_KEY");
}
