/*
 * Text, number and time helpers built on small constant tables. Numbers are written from the right
 * two digits at a time from HexPairs and DecimalPairs. TextToInt64 parses text through
 * ReadHexDigits and ReadDecimalDigits. The date and TimeTag routines all read the clock through
 * CurrentUtcTime, which goes through WinApi on Windows and through clock_gettime elsewhere.
 */
#include "services/shUtiTools.h"

#include <algorithm>
#include <array>

#ifdef _WIN32
#include "services/WinCalls.h"
#else
#include <time.h>
#endif

namespace {

struct TDigitPair {
  wchar_t hi = L'0';
  wchar_t lo = L'0';
};

constexpr wchar_t HexDigits[] = L"0123456789ABCDEF";

// Digits are written two at a time from these tables, which the compiler fills.
constexpr auto HexPairs = [] {
  std::array<TDigitPair, 256> pairs{};
  for (int i = 0; i < 256; ++i) {
    // Entry i holds both hexadecimal digits of byte i, for example 0xA7 gives 'A' and '7'.
    pairs[i] = {HexDigits[i >> 4], HexDigits[i & 0xF]};
  }
  return pairs;
}();

constexpr auto DecimalPairs = [] {
  std::array<TDigitPair, 100> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[i] = {static_cast<wchar_t>(L'0' + i / 10), static_cast<wchar_t>(L'0' + i % 10)};
  }
  return pairs;
}();

// wchar_t is signed on some hosts; character tests compare code units as unsigned numbers.
constexpr uint32_t CodeOf(wchar_t ch) { return static_cast<uint32_t>(ch); }

int DecimalDigitValue(wchar_t ch) { return ch >= L'0' && ch <= L'9' ? ch - L'0' : -1; }

int HexDigitValue(wchar_t ch) {
  if (ch >= L'a' && ch <= L'f') {
    return ch - L'a' + 10;
  }
  if (ch >= L'A' && ch <= L'F') {
    return ch - L'A' + 10;
  }
  return DecimalDigitValue(ch);
}

bool ReadHexDigits(const std::wstring& text, size_t start, uint64_t& pattern) {
  const size_t count = text.size() - start;
  // Sixteen digits fill exactly 64 bits, so rejecting longer input means no shift ever drops a set
  // bit.
  if (count == 0 || count > 16) {
    return false;
  }
  pattern = 0;
  for (size_t i = start; i < text.size(); ++i) {
    const int digit = HexDigitValue(text[i]);
    if (digit < 0) {
      return false;
    }
    pattern = (pattern << 4) | static_cast<uint64_t>(digit);
  }
  return true;
}

bool ReadDecimalDigits(const std::wstring& text, size_t start, uint64_t limit, uint64_t& magnitude) {
  if (start >= text.size()) {
    return false;
  }
  magnitude = 0;
  for (size_t i = start; i < text.size(); ++i) {
    const int digit = DecimalDigitValue(text[i]);
    // Rejects a digit before it is added if the result would pass limit. Example with limit
    // 9223372036854775807: magnitude 922337203685477580 accepts 7 but rejects 8, because (limit -
    // 8) / 10 is 922337203685477579.
    if (digit < 0 || magnitude > (limit - static_cast<uint64_t>(digit)) / 10) {
      return false;
    }
    magnitude = magnitude * 10 + static_cast<uint64_t>(digit);
  }
  return true;
}

int DecimalDigitCount(uint32_t magnitude) {
  int digits = 1;
  // The digits < 10 test ends the loop once power has reached 10^9, before a wrapped power could
  // be compared.
  for (uint32_t power = 10; digits < 10 && magnitude >= power; power *= 10) {
    ++digits;
  }
  return digits;
}

int HexDigitCount(uint64_t value) {
  int digits = 1;
  // Zero still counts as one digit.
  while (value >>= 4) {
    ++digits;
  }
  return digits;
}

}  // namespace

std::wstring AddBackslash(const std::wstring& text) {
  if (text.empty() || text.back() == L'\\') {
    return text;
  }
  return text + L'\\';
}

#ifdef _WIN32
bool PathAccessible(const std::wstring& path, uint32_t flags) {
  HANDLE file = WinApi.CreateFileW(path.c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, flags, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    WinApi.CloseHandle(file);
    return true;
  }
  const DWORD error = WinApi.GetLastError();
  // A sharing or lock violation means the path exists but is held open elsewhere.
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

bool FileExists(const std::wstring& path) { return PathAccessible(path, 0); }

// Backup semantics are what let CreateFileW open a folder.
bool PathExists(const std::wstring& path) { return PathAccessible(path, FILE_FLAG_BACKUP_SEMANTICS); }
#endif

const wchar_t* FindChar(const wchar_t* text, wchar_t ch) {
  if (text == nullptr) {
    return nullptr;
  }
  for (;; ++text) {
    // ch is checked before the terminator, so searching for 0 returns the terminator itself.
    if (*text == ch) {
      return text;
    }
    if (*text == L'\0') {
      return nullptr;
    }
  }
}

int LastDelimiter(const std::wstring& delimiters, const std::wstring& text) {
  for (size_t i = text.size(); i > 0; --i) {
    const wchar_t ch = text[i - 1];
    // A zero in text is skipped because FindChar would match it against the terminator of
    // delimiters.
    if (ch != L'\0' && FindChar(delimiters.c_str(), ch) != nullptr) {
      return static_cast<int>(i);
    }
  }
  return 0;
}

std::wstring TrimText(const std::wstring& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && CodeOf(text[first]) <= 32) {
    ++first;
  }
  while (last > first && CodeOf(text[last - 1]) <= 32) {
    --last;
  }
  return text.substr(first, last - first);
}

std::wstring ExtractFolder(const std::wstring& path) {
  // Example: "C:\a\b.txt" has its last delimiter at 1-based position 5, which gives "C:\a\".
  return path.substr(0, static_cast<size_t>(LastDelimiter(L"\\:", path)));
}

bool TextToInt64(const std::wstring& text, int64_t& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == L' ') {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
    negative = text[i] == L'-';
    ++i;
  }
  const auto at = [&text](size_t pos) { return pos < text.size() ? text[pos] : L'\0'; };
  uint64_t magnitude = 0;
  bool ok = false;
  if (at(i) == L'$' || at(i) == L'x' || at(i) == L'X') {
    ok = ReadHexDigits(text, i + 1, magnitude);
  } else if (at(i) == L'0' && (at(i + 1) == L'x' || at(i + 1) == L'X')) {
    ok = ReadHexDigits(text, i + 2, magnitude);
  } else {
    // The negative limit is one larger, so "-9223372036854775808" is accepted.
    const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    ok = ReadDecimalDigits(text, i, limit, magnitude);
  }
  if (!ok) {
    return false;
  }
  // Hex patterns are not range-checked, so "$FFFFFFFFFFFFFFFF" and "-$1" both give -1. The
  // unsigned result becomes the signed value with the same bits.
  value = static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
  return true;
}

std::wstring UInt64ToHex(uint64_t value, int minDigits) {
  int remaining = HexDigitCount(value);
  std::wstring text(static_cast<size_t>(std::max(remaining, minDigits)), L'0');
  size_t pos = text.size();
  // Example: 0xABC with minDigits 4 starts as "0000", the pair for 0xBC gives "00BC", and the odd
  // last digit gives "0ABC".
  for (; remaining >= 2; remaining -= 2, value >>= 8) {
    const TDigitPair& pair = HexPairs[value & 0xFF];
    text[--pos] = pair.lo;
    text[--pos] = pair.hi;
  }
  if (remaining == 1) {
    text[--pos] = HexDigits[value & 0xF];
  }
  return text;
}

std::wstring Int64ToHex(int64_t value, int minDigits) {
  return UInt64ToHex(static_cast<uint64_t>(value), minDigits);
}

std::wstring IntToText(int32_t value) {
  const bool negative = value < 0;
  // Unsigned negation keeps -2147483648 in range.
  uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  int remaining = DecimalDigitCount(magnitude);
  // The buffer is filled with '-', so for a negative value the first character, which no digit
  // overwrites, is already the sign.
  std::wstring text(static_cast<size_t>(remaining + (negative ? 1 : 0)), L'-');
  size_t pos = text.size();
  for (; remaining >= 2; remaining -= 2, magnitude /= 100) {
    const TDigitPair& pair = DecimalPairs[magnitude % 100];
    text[--pos] = pair.lo;
    text[--pos] = pair.hi;
  }
  if (remaining == 1) {
    // Example: -7 gives magnitude 7 with one digit, so text "--" becomes "-7".
    text[--pos] = static_cast<wchar_t>(L'0' + magnitude);
  }
  return text;
}

std::wstring IntToTextPadded(int32_t value, int width) {
  std::wstring text = IntToText(value);
  if (static_cast<int>(text.size()) < width) {
    // The zeros go in front of everything, so for a negative value they would come before the '-'.
    text.insert(0, static_cast<size_t>(width) - text.size(), L'0');
  }
  return text;
}

TUtcTime CurrentUtcTime() {
#ifdef _WIN32
  SYSTEMTIME now{};
  WinApi.GetSystemTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
#else
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm parts{};
  gmtime_r(&now.tv_sec, &parts);
  // tm counts years from 1900 and months from 0, hence the corrections.
  return {static_cast<uint16_t>(parts.tm_year + 1900), static_cast<uint16_t>(parts.tm_mon + 1),
          static_cast<uint16_t>(parts.tm_mday),        static_cast<uint16_t>(parts.tm_hour),
          static_cast<uint16_t>(parts.tm_min),         static_cast<uint16_t>(parts.tm_sec),
          static_cast<uint16_t>(now.tv_nsec / 1000000)};
#endif
}

std::wstring UtcDateTextOf(const TUtcTime& time) {
  return IntToTextPadded(time.year, 4) + L'-' + IntToTextPadded(time.month, 2) + L'-' +
         IntToTextPadded(time.day, 2);
}

std::wstring UtcDateText() { return UtcDateTextOf(CurrentUtcTime()); }

uint32_t TimeTag(uint32_t discriminator) {
  const TUtcTime now = CurrentUtcTime();
  // Even a leap second fits in 16 bits: 60 * 1024 + 999 = 61439. Example: second 5 and millisecond
  // 300 give stamp 5420.
  const uint32_t stamp = uint32_t{now.second} * 1024 + now.millisecond;
  return (stamp << 16) + (discriminator & 0xFFFF);
}

std::wstring LowerAscii(const std::wstring& text) {
  std::wstring lower = text;
  for (wchar_t& ch : lower) {
    if (ch >= L'A' && ch <= L'Z') {
      ch = static_cast<wchar_t>(ch - L'A' + L'a');
    }
  }
  return lower;
}
