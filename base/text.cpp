/*
 * Text helpers, each a free function over the bytes of a std::string: trimming, integer parsing
 * and printing, upper-casing, conversion between UTF-8 and single-byte text, line escaping and
 * comparison. ParseInt is the strict parser that StrToInt wraps with an exception, while
 * LenientInt reads a leading number and clamps it instead of failing. Utf8ToLatin1 and
 * AppendEscapedLine convert in opposite directions, and the latter also escapes backslash, CR and
 * LF so that its output holds no raw line breaks; EscapeLine is its returning form.
 */
#include "base/text.h"

#include <cstring>

#include <algorithm>
#include <climits>

namespace text {

namespace {
// Every control byte and the space count as blank; bytes of 0x80 and above never do.
bool IsTrimmed(unsigned char c) {
  return c <= 0x20;
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
}  // namespace

std::string Trim(const std::string& s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && IsTrimmed(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && IsTrimmed(static_cast<unsigned char>(s[e - 1]))) --e;
  // An all-blank or empty input gives an empty string, since b has met e.
  return s.substr(b, e - b);
}

std::optional<std::int32_t> ParseInt(const std::string& s) {
  std::size_t i = 0;
  bool negative = false;
  // A lone sign leaves i at the end and is rejected by the next line, as is an empty string.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) return std::nullopt;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (!IsDigit(s[i])) return std::nullopt;
    v = v * 10 + (s[i] - '0');
    // One above INT32_MAX is let through so that "-2147483648" can still be negated; "2147483648"
    // passes here and is refused after the sign is applied.
    if (v > static_cast<long long>(INT32_MAX) + 1) return std::nullopt;
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

bool IsDigits(const std::string& s) {
  // An empty string is false, although all_of alone would say true.
  return !s.empty() && std::all_of(s.begin(), s.end(), IsDigit);
}

std::int32_t StrToInt(const std::string& s) {
  auto v = ParseInt(s);
  if (!v) throw ConvertError("'" + s + "' ist kein gueltiger Integerwert");
  return *v;
}

std::int32_t LenientInt(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  long long v = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i) {
    // Digits past the limit are still consumed but no longer added, so v cannot overflow; for
    // example "  -99999999999x" stops growing above 2^31 and clamps to INT32_MIN. Text without
    // digits gives 0.
    if (v <= static_cast<long long>(INT32_MAX) + 1) v = v * 10 + (s[i] - '0');
  }
  if (negative) v = -v;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

std::string IntToStr(long long v) {
  return std::to_string(v);
}

std::string UpperCase(const std::string& s) {
  std::string r = s;
  for (char& ch : r) {
    auto c = static_cast<unsigned char>(ch);
    // Besides ASCII, this covers the Latin-1 small letters 0xE0 to 0xFE, whose capitals lie 0x20
    // lower; 0xF7, the division sign, has no capital and is skipped.
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
      ch = static_cast<char>(c - 0x20);
    }
  }
  return r;
}

std::string Utf8ToLatin1(const std::string& s) {
  std::string r;
  r.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    // The count of continuation bytes follows from the lead byte: 110xxxxx has 1, 1110xxxx 2,
    // 11110xxx 3, and anything else 0.
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
    // The sequence must fit entirely inside s, or the lead byte is copied as it stands.
    bool ok = extra > 0 && i + extra < s.size();
    // The mask keeps the lead byte's payload bits: 0x1F for one extra byte, 0x0F for two, 0x07 for
    // three.
    unsigned long cp = c & (0x3Fu >> extra);
    for (int k = 1; ok && k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      ok = (cc & 0xC0) == 0x80;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {  // ASCII, or a byte that starts no valid sequence: kept as it is
      r += s[i++];
      continue;
    }
    // For example C3 A9 gives cp = (0x03 << 6) | 0x29 = 0xE9, which fits in one byte; a code point
    // above 0xFF becomes '?'.
    r += cp <= 0xFF ? static_cast<char>(cp) : '?';
    i += extra + 1;
  }
  return r;
}

namespace {
// Whether any of the eight bytes is 0x80 or above, a backslash, CR or LF.
bool NeedsEscape(std::uint64_t bytes) {
  // hasByte XORs c into every lane, so a matching byte becomes zero, then uses the borrow test (x
  // - ones) & ~x & highs, which is non-zero exactly when some lane is zero.
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  auto hasByte = [](std::uint64_t v, unsigned char c) {
    const std::uint64_t x = v ^ (kOnes * c);
    return ((x - kOnes) & ~x & kHighs) != 0;
  };
  return (bytes & kHighs) != 0 || hasByte(bytes, '\\') || hasByte(bytes, '\r') ||
         hasByte(bytes, '\n');
}
}  // namespace

void AppendEscapedLine(std::string& out, const std::string& s) {
  // Runs of printable ASCII, the bulk of every line, are copied in one go; the scan passes
  // over eight bytes at a time while none of them needs escaping.
  std::size_t run = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    std::uint64_t eight;
    while (i + sizeof eight <= s.size() &&
           (std::memcpy(&eight, s.data() + i, sizeof eight), !NeedsEscape(eight))) {
      i += sizeof eight;
    }
    // The word skip can reach the end; the pending run is flushed after the loop.
    if (i == s.size()) break;
    auto c = static_cast<unsigned char>(s[i]);
    // A plain byte stays in the current run, which is copied only when an escaped byte ends it.
    if (c < 0x80 && c != '\\' && c != '\r' && c != '\n') continue;
    out.append(s, run, i - run);
    run = i + 1;
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      // A byte of 0x80 or above is written as two-byte UTF-8; for example 0xE9 gives 0xC3 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  out.append(s, run, s.size() - run);
}

std::string EscapeLine(const std::string& s) {
  std::string r;
  // The extra 8 bytes leave some room for escapes before the string must grow.
  r.reserve(s.size() + 8);
  AppendEscapedLine(r, s);
  return r;
}

bool EqualInConstantTime(const std::string& a, const std::string& b) {
  const std::size_t n = a.size() > b.size() ? a.size() : b.size();
  // A difference in length alone already makes the result false, and the loop still runs over the
  // longer length, padding the shorter string with zeros; for example "ab" against "abc" runs
  // three steps and returns false.
  unsigned diff = a.size() == b.size() ? 0u : 1u;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    diff |= static_cast<unsigned>(x ^ y);
  }
  return diff == 0;
}

}  // namespace text
