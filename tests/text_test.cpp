/*
 * Checks the text helpers with fixed inputs against exact results: trimming of blanks and control
 * bytes, strict and lenient integer parsing, Latin-1 upper-casing, and escaping console lines into
 * UTF-8 and converting UTF-8 back to Latin-1.
 */
#include <gtest/gtest.h>

#include "base/text.h"

namespace {

TEST(Text, TrimRemovesBlanksAndControlCharactersAtBothEnds) {
  EXPECT_EQ(text::Trim(" \t\r\n a b \x01\x1f"), "a b");
  EXPECT_EQ(text::Trim("   "), "");
  EXPECT_EQ(text::Trim("\xE4 "), "\xE4");  // Latin-1 letters are not blanks
}

// Strict parsing takes only an optional sign and decimal digits within int range, so blanks, hex
// and trailing text all fail.
TEST(Text, StrictNumbers) {
  struct Case {
    const char* in;
    bool ok;
    int value;
  } cases[] = {
      {"4800", true, 4800},
      {"-1", true, -1},
      {"+7", true, 7},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"12a", false, 0},
      {" 5", false, 0},
      {"0x10", false, 0},
  };
  for (const auto& c : cases) {
    auto v = text::ParseInt(c.in);
    EXPECT_EQ(v.has_value(), c.ok) << c.in;
    // The value is only read when both sides hold one, so a wrong has_value never dereferences an
    // empty optional.
    if (c.ok && v) {
      EXPECT_EQ(*v, c.value) << c.in;
    }
  }
  EXPECT_THROW(text::StrToInt("x"), text::ConvertError);
}

// Lenient parsing reads the leading number after blanks, yields 0 without digits and clamps
// overflow to the int maximum.
TEST(Text, LenientNumbers) {
  struct Case {
    const char* in;
    int value;
  } cases[] = {{"3abc", 3}, {"  -12x", -12}, {"", 0},
               {"abc", 0},  {"+", 0},        {"99999999999", 2147483647}};
  for (const auto& c : cases) EXPECT_EQ(text::LenientInt(c.in), c.value) << c.in;
}

TEST(Text, UpperCaseCoversLatin1Letters) {
  EXPECT_EQ(text::UpperCase("play\xE4\xF7\xFF"), "PLAY\xC4\xF7\xFF");
}

TEST(Text, ConsoleLinesAreEscapedAndUtf8) {
  EXPECT_EQ(text::EscapeLine("a\\b\r\nc\xFC"), "a\\\\b\\r\\nc\xC3\xBC");
  // Each byte that needs escaping, at every place around the eight-byte steps of the scan.
  const struct {
    char in;
    const char* out;
  } escapes[] = {
      {'\\', "\\\\"}, {'\r', "\\r"}, {'\n', "\\n"}, {'\x80', "\xC2\x80"}, {'\xFF', "\xC3\xBF"}};
  for (const auto& e : escapes) {
    // Nineteen bytes put each escaped byte before, inside and across both eight-byte steps and the
    // tail.
    for (std::size_t at = 0; at < 19; ++at) {
      std::string in(19, 'x');
      in[at] = e.in;
      EXPECT_EQ(text::EscapeLine(in), std::string(at, 'x') + e.out + std::string(18 - at, 'x'))
          << at;
    }
  }
  // A three-byte sequence outside Latin-1 becomes '?', while two-byte sequences map back to single
  // bytes.
  EXPECT_EQ(text::Utf8ToLatin1("\xC3\xBC\xE2\x82\xAC"
                               "a\xFF"),
            "\xFC?a\xFF");
}

}  // namespace
