#pragma once
// Small text, path and number routines shared by every part of the setup. All are free functions
// without state; none shows a message, and each reports failure only through its result.
#include <cstdint>
#include <string>

// The text with a trailing backslash, unless it is empty or already ends in one.
std::wstring AddBackslash(const std::wstring& text);

#ifdef _WIN32
// True when the path opens for reading with the given CreateFileW flags, or when it exists but
// someone else holds it (sharing or lock violation). Any other failure gives false.
bool PathAccessible(const std::wstring& path, uint32_t flags);
// True for an existing file, also a locked one; false for a folder, a missing or empty path.
bool FileExists(const std::wstring& path);
// True for an existing folder or file.
bool PathExists(const std::wstring& path);
#endif

// First position of ch in the zero-terminated text; for ch 0 the terminator; nullptr when absent.
const wchar_t* FindChar(const wchar_t* text, wchar_t ch);
// 1-based position of the last character of text that occurs in delimiters; 0 when there is none.
int LastDelimiter(const std::wstring& delimiters, const std::wstring& text);
// The text without the characters of code 32 or below at either end.
std::wstring TrimText(const std::wstring& text);
// The path up to and including its last "\" or ":"; empty when it holds neither.
std::wstring ExtractFolder(const std::wstring& path);

// Reads a whole text as one integer: leading spaces, a sign, then decimal digits or "$", "x", "X",
// "0x", "0X" and up to 16 hexadecimal digits (a 64-bit pattern). False when the text is anything
// else or a decimal value is out of range; value is then meaningless.
bool TextToInt64(const std::wstring& text, int64_t& value);
// Upper-case hexadecimal digits, left-padded with "0" to minDigits; never truncated.
std::wstring UInt64ToHex(uint64_t value, int minDigits);
std::wstring Int64ToHex(int64_t value, int minDigits);
std::wstring IntToText(int32_t value);
// IntToText left-padded with "0" to at least width characters; meant for non-negative values.
std::wstring IntToTextPadded(int32_t value, int width);

struct TUtcTime {
  uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};
TUtcTime CurrentUtcTime();
// The date of the time as YYYY-MM-DD.
std::wstring UtcDateTextOf(const TUtcTime& time);
// Today's date in UTC as YYYY-MM-DD.
std::wstring UtcDateText();
// A tag for temporary names: the current second and millisecond in the upper 16 bits, the low
// 16 bits of discriminator in the lower ones.
uint32_t TimeTag(uint32_t discriminator);

// Maps A..Z to a..z and leaves every other code unit as it is.
std::wstring LowerAscii(const std::wstring& text);
