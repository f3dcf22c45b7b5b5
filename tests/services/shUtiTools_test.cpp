/*
 * Table-driven tests of the small text, number and time helpers. Each case states one rule of a
 * helper: which characters count as delimiters or blanks, which integer spellings TextToInt64
 * accepts and where it overflows, how hexadecimal and decimal output is padded, and how UTC dates
 * and time tags are built. Several tests compare against a second implementation across whole
 * ranges: swprintf, std::to_wstring or std::chrono.
 */
#include "services/shUtiTools.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct TTextCase {
  std::wstring input;
  std::wstring expected;
};

// An empty path stays empty, and only a backslash counts as already present, so a trailing slash
// still gets one appended.
TEST(AddBackslash, AppendsOnlyWhenMissing) {
  const TTextCase cases[] = {
      {L"", L""},
      {L"C:", L"C:\\"},
      {L"C:\\Program Files\\Vantrel", L"C:\\Program Files\\Vantrel\\"},
      {L"C:\\Program Files\\Vantrel\\", L"C:\\Program Files\\Vantrel\\"},
      {L"a/", L"a/\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AddBackslash(c.input), c.expected) << "input: " << testing::PrintToString(c.input);
  }
}

// Searching for the zero finds the terminator, and a null text gives null instead of being read.
TEST(FindChar, FindsFirstOccurrenceOrTerminator) {
  const wchar_t* text = L"abcb";
  EXPECT_EQ(FindChar(text, L'b'), text + 1);
  EXPECT_EQ(FindChar(text, L'a'), text);
  EXPECT_EQ(FindChar(text, L'z'), nullptr);
  EXPECT_EQ(FindChar(text, L'\0'), text + 4);
  const wchar_t* empty = L"";
  EXPECT_EQ(FindChar(empty, L'\0'), empty);
  EXPECT_EQ(FindChar(empty, L'a'), nullptr);
  EXPECT_EQ(FindChar(nullptr, L'a'), nullptr);
}

TEST(LastDelimiter, ReturnsOneBasedPositionOfLastDelimiter) {
  struct TCase {
    std::wstring delimiters;
    std::wstring text;
    int expected;
  };
  const TCase cases[] = {
      {L"/", L"", 0},
      {L"\\:", L"", 0},
      {L"/", L"a/b/c", 4},
      {L"/", L"/abc", 1},
      {L"/", L"abc/", 4},
      {L"/", L"abc", 0},
      {L"", L"a/b", 0},
      {L"\\:", L"C:\\dir\\file", 7},
      {L"\\:", L"C:file", 2},
      // A zero character in the text never counts, although FindChar finds the terminator.
      {L"/", std::wstring(L"a/\0b", 4), 2},
      {L"/", std::wstring(L"ab\0", 3), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LastDelimiter(c.delimiters, c.text), c.expected)
        << testing::PrintToString(c.delimiters) << " in " << testing::PrintToString(c.text);
  }
}

// Zero and codes 1 to 32 are stripped from both ends. The no-break space U+00A0 is above 32 and
// stays.
TEST(TrimText, RemovesCodesUpTo32AtBothEnds) {
  const TTextCase cases[] = {
      {L"", L""},
      {L"    ", L""},
      {L"\tx\r\n", L"x"},
      {L" a b ", L"a b"},
      {L"\x01x\x1F", L"x"},
      {L"!x!", L"!x!"},
      {L"\u00A0x\u00A0", L"\u00A0x\u00A0"},
      {std::wstring(L"\0x\0", 3), L"x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrimText(c.input), c.expected) << "input: " << testing::PrintToString(c.input);
  }
}

// The result runs up to and including the last backslash or colon. Forward slashes do not count,
// so dir/file.txt gives an empty folder.
TEST(ExtractFolder, KeepsPathUpToLastBackslashOrColon) {
  const TTextCase cases[] = {
      {L"C:\\Program Files\\Vantrel\\Vantrel.exe", L"C:\\Program Files\\Vantrel\\"},
      {L"C:file.txt", L"C:"},
      {L"file.txt", L""},
      {L"", L""},
      {L"C:\\dir\\", L"C:\\dir\\"},
      {L"\\\\server\\share\\f.txt", L"\\\\server\\share\\"},
      {L"dir/file.txt", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractFolder(c.input), c.expected) << "input: " << testing::PrintToString(c.input);
  }
}

// Accepts leading spaces, one sign, and decimal or hexadecimal digits, hexadecimal written with $,
// x, X, 0x or 0X. Hexadecimal is read as a 64-bit pattern, so $FFFFFFFFFFFFFFFF is -1 and
// 0x8000000000000000 is INT64_MIN. Negating that pattern leaves it INT64_MIN.
TEST(TextToInt64, AcceptsWholeIntegers) {
  struct TCase {
    std::wstring text;
    int64_t expected;
  };
  const TCase cases[] = {
      {L"0", 0},
      {L"7", 7},
      {L"9", 9},
      {L"007", 7},
      {L"   42", 42},
      {L"+42", 42},
      {L"-42", -42},
      {L"-0", 0},
      {L"9223372036854775807", INT64_MAX},
      {L"-9223372036854775808", INT64_MIN},
      {L"$1F", 31},
      {L"x1f", 31},
      {L"X1F", 31},
      {L"0x1F", 31},
      {L"0Xaf", 175},
      {L"-$10", -16},
      {L"+0x10", 16},
      {L" $0", 0},
      {L"$FFFFFFFFFFFFFFFF", -1},
      {L"0x8000000000000000", INT64_MIN},
      {L"-0x8000000000000000", INT64_MIN},
      {L"0x7fffffffffffffff", INT64_MAX},
  };
  for (const auto& c : cases) {
    int64_t value = 12345;
    EXPECT_TRUE(TextToInt64(c.text, value)) << testing::PrintToString(c.text);
    EXPECT_EQ(value, c.expected) << testing::PrintToString(c.text);
  }
}

// Trailing spaces, tabs, repeated or spaced signs, stray letters, a decimal point and decimal
// overflow all fail. More than 16 hexadecimal digits fail too, even when the extra digit is a
// leading zero, as in 0x00000000000000001.
TEST(TextToInt64, RejectsAnythingElse) {
  const std::wstring cases[] = {
      L"",   L" ",   L"a",   L"-",   L"+",    L"$",     L"x",     L"0x",    L"-$",
      L"12 ", L"1a", L"--1", L"- 1", L"+-1",  L"$G",    L"0x1G",  L"\t5",   L"5\t",
      L"1.0", L"\uFF17",  // a full-width seven is no digit
      L"9223372036854775808", L"-9223372036854775809", L"99999999999999999999",
      L"$10000000000000000",   // 17 hexadecimal digits
      L"0x00000000000000001",
  };
  for (const auto& text : cases) {
    int64_t value = 0;
    EXPECT_FALSE(TextToInt64(text, value)) << testing::PrintToString(text);
  }
}

// Every single character below U+3000 is tried, and only 0 to 9 parse. That covers lone signs,
// prefixes and non-ASCII digits in one sweep.
TEST(TextToInt64, OnlyDigitsSucceedAsSingleCharacter) {
  for (wchar_t ch = 1; ch < 0x3000; ++ch) {
    int64_t value = -1;
    const bool ok = TextToInt64(std::wstring(1, ch), value);
    if (ch >= L'0' && ch <= L'9') {
      EXPECT_TRUE(ok);
      EXPECT_EQ(value, ch - L'0');
    } else {
      EXPECT_FALSE(ok) << "character " << static_cast<int>(ch);
    }
  }
}

std::wstring HexByPrintf(uint64_t value, int minDigits) {
  wchar_t buffer[64];
  std::swprintf(buffer, 64, L"%0*llX", minDigits, static_cast<unsigned long long>(value));
  return buffer;
}

// minDigits is a minimum: longer values are never cut, zero or a negative width gives the plain
// digits, and 0 is written as one digit.
TEST(UInt64ToHex, PadsToMinimumAndNeverTruncates) {
  struct TCase {
    uint64_t value;
    int minDigits;
    std::wstring expected;
  };
  const TCase cases[] = {
      {0, 0, L"0"},
      {0, 3, L"000"},
      {26, 8, L"0000001A"},
      {0xF, 0, L"F"},
      {0xFF, 0, L"FF"},
      {0x100, 0, L"100"},
      {0xABC, 2, L"ABC"},
      {0x123456789, 8, L"123456789"},
      {1, 16, L"0000000000000001"},
      {5, 20, L"00000000000000000005"},
      {UINT64_MAX, 0, L"FFFFFFFFFFFFFFFF"},
      {0x8000000000000000, 8, L"8000000000000000"},
      {0x1A, -5, L"1A"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UInt64ToHex(c.value, c.minDigits), c.expected) << c.value << ", " << c.minDigits;
  }
}

// For each bit the inputs are a power of two, the value below it and two mixed patterns. The
// widths include 17, one more than any 64-bit value needs.
TEST(UInt64ToHex, MatchesPrintfAtEveryNibbleBoundary) {
  for (int bit = 0; bit < 64; ++bit) {
    const uint64_t power = uint64_t{1} << bit;
    for (const uint64_t value : {power, power - 1, power | 0xA5, power * 3 / 2}) {
      for (const int minDigits : {0, 1, 8, 17}) {
        EXPECT_EQ(UInt64ToHex(value, minDigits), HexByPrintf(value, minDigits)) << value;
      }
    }
  }
}

// Negative values print all 16 digits of their two's-complement form, whatever minDigits is.
TEST(Int64ToHex, UsesTwosComplementPattern) {
  EXPECT_EQ(Int64ToHex(-1, 8), L"FFFFFFFFFFFFFFFF");
  EXPECT_EQ(Int64ToHex(-2, 0), L"FFFFFFFFFFFFFFFE");
  EXPECT_EQ(Int64ToHex(INT64_MIN, 0), L"8000000000000000");
  EXPECT_EQ(Int64ToHex(0x7FFFFFFF, 8), L"7FFFFFFF");
  EXPECT_EQ(Int64ToHex(0x1234, 8), L"00001234");
}

// INT32_MIN cannot be negated in 32 bits, so it is checked on its own. The loop compares each
// power of ten, its neighbours and 5 times the power plus 3, positive and negative, with
// std::to_wstring.
TEST(IntToText, CoversTheWholeRange) {
  EXPECT_EQ(IntToText(0), L"0");
  EXPECT_EQ(IntToText(INT32_MAX), L"2147483647");
  EXPECT_EQ(IntToText(INT32_MIN), L"-2147483648");
  EXPECT_EQ(IntToText(INT32_MIN + 1), L"-2147483647");
  std::vector<int32_t> values;
  // power is int64_t so the steps past 10^9 do not overflow, and the v <= INT32_MAX filter drops 5
  // * 10^9 + 3.
  for (int64_t power = 1; power <= INT32_MAX; power *= 10) {
    for (const int64_t v : {power - 1, power, power + 1, power * 5 + 3}) {
      if (v <= INT32_MAX) {
        values.push_back(static_cast<int32_t>(v));
        values.push_back(static_cast<int32_t>(-v));
      }
    }
  }
  for (const int32_t v : values) {
    EXPECT_EQ(IntToText(v), std::to_wstring(v));
  }
}

// Zeros are added in front only up to the width; wider numbers and widths of 0 or less leave the
// text as it is.
TEST(IntToTextPadded, PadsOnlyShortTexts) {
  EXPECT_EQ(IntToTextPadded(5, 2), L"05");
  EXPECT_EQ(IntToTextPadded(2024, 4), L"2024");
  EXPECT_EQ(IntToTextPadded(12345, 4), L"12345");
  EXPECT_EQ(IntToTextPadded(0, 3), L"000");
  EXPECT_EQ(IntToTextPadded(7, 0), L"7");
  EXPECT_EQ(IntToTextPadded(7, -1), L"7");
}

// Only year, month and day are used, and a three-digit year is padded to four.
TEST(UtcDate, FormatsYearMonthDayWithPadding) {
  EXPECT_EQ(UtcDateTextOf({2024, 3, 7, 23, 59, 59, 999}), L"2024-03-07");
  EXPECT_EQ(UtcDateTextOf({999, 12, 31, 0, 0, 0, 0}), L"0999-12-31");
}

std::wstring UtcDateByChrono() {
  using namespace std::chrono;
  const year_month_day date{floor<days>(system_clock::now())};
  return UtcDateTextOf({static_cast<uint16_t>(static_cast<int>(date.year())),
                        static_cast<uint16_t>(static_cast<unsigned>(date.month())),
                        static_cast<uint16_t>(static_cast<unsigned>(date.day())), 0, 0, 0, 0});
}

TEST(UtcDate, IsTodayInUtcWhateverTheLocalZone) {
  // Midnight may pass between the readings; then the date must be one of the two.
  const std::wstring before = UtcDateByChrono();
  const std::wstring actual = UtcDateText();
  const std::wstring after = UtcDateByChrono();
  EXPECT_TRUE(actual == before || actual == after) << testing::PrintToString(actual);
}

// Checks bounds only; second may be 60, and the year check expects a clock set to the present.
TEST(CurrentUtcTime, FieldsAreInRange) {
  const TUtcTime now = CurrentUtcTime();
  EXPECT_GE(now.year, 2024);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_GE(now.day, 1);
  EXPECT_LE(now.day, 31);
  EXPECT_LE(now.hour, 23);
  EXPECT_LE(now.minute, 59);
  EXPECT_LE(now.second, 60);
  EXPECT_LE(now.millisecond, 999);
}

// The low 16 bits keep the discriminator's low half. The upper 16 bits hold seconds times 1024
// plus milliseconds, so stamp / 1024 is at most 60 and stamp % 1024 below 1000; 59 s 999 ms gives
// 59 * 1024 + 999 = 61415.
TEST(TimeTag, KeepsLowHalfOfDiscriminatorAndTimeInUpperHalf) {
  for (const uint32_t discriminator : {0u, 0x1234u, 0xFFFFu, 0xABCD5678u, 0xFFFFFFFFu}) {
    const uint32_t tag = TimeTag(discriminator);
    EXPECT_EQ(tag & 0xFFFF, discriminator & 0xFFFF);
    const uint32_t stamp = tag >> 16;
    EXPECT_LT(stamp % 1024, 1000u) << "milliseconds";
    EXPECT_LE(stamp / 1024, 60u) << "seconds";
  }
}

// Only A to Z change: @ and [ just outside that range, and the non-ASCII capital, stay as they
// are.
TEST(LowerAscii, LowersOnlyAsciiCapitals) {
  const TTextCase cases[] = {
      {L"", L""},
      {L"\u00C4Bc", L"\u00C4bc"},
      {L"@AZ[`az{", L"@az[`az{"},
      {L"C:\\PROGRAM FILES\\Vantrel\\", L"c:\\program files\\vantrel\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LowerAscii(c.input), c.expected) << "input: " << testing::PrintToString(c.input);
  }
}

}  // namespace
