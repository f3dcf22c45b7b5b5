/*
 * Reads payload texts, checks the installation folder and formats byte counts for the wizard.
 * LoadPayloadText chains three steps: ReadPayloadBlob fills a memory stream, Utf8ToText turns the
 * bytes into UTF-16 and SplitLines cuts the text into lines. CheckInstallFolder compares lowered,
 * backslash-terminated paths as prefixes. FormatByteCount writes the decimal digits itself and
 * inserts the separator that ThousandSeparator asks the locale for on each call.
 */
#include "wizard/suTooForm.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <exception>

#include "payload/BlobReader.h"
#include "services/WinCalls.h"
#include "services/shUtiTools.h"
#include "services/shWinTools.h"

namespace {

constexpr uint8_t Utf8Mark[] = {0xEF, 0xBB, 0xBF};

// The UTF-8 bytes as UTF-16, without a leading byte-order mark. Malformed sequences become U+FFFD.
bool Utf8ToText(const uint8_t* bytes, size_t size, std::wstring& text) {
  text.clear();
  // The mark is stripped only when at least all three bytes are present and match.
  if (size >= sizeof Utf8Mark && std::memcmp(bytes, Utf8Mark, sizeof Utf8Mark) == 0) {
    bytes += sizeof Utf8Mark;
    size -= sizeof Utf8Mark;
  }
  // An empty text, with or without a mark, succeeds here, because a zero length would make the
  // conversion call fail.
  if (size == 0) return true;
  // The conversion API takes int lengths, so larger inputs cannot be passed.
  if (size > INT_MAX) return false;
  const auto* source = reinterpret_cast<const char*>(bytes);
  const int sourceSize = static_cast<int>(size);
  // The first call, without a buffer, returns the UTF-16 length needed. The second fills exactly
  // that many characters and must report the same count.
  const int length = WinApi.MultiByteToWideChar(CP_UTF8, 0, source, sourceSize, nullptr, 0);
  if (length <= 0) return false;
  text.resize(static_cast<size_t>(length));
  return WinApi.MultiByteToWideChar(CP_UTF8, 0, source, sourceSize, text.data(), length) == length;
}

// Lines end at CR LF, a lone CR or a lone LF; a break at the very end opens no further line.
std::vector<std::wstring> SplitLines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  size_t start = 0;
  while (start < text.size()) {
    // For example, "a\r\nb\rc\n" gives "a", "b", "c", and "a\n\nb" gives "a", "", "b". A final
    // break moves start to the text's end, so the loop stops.
    const size_t end = text.find_first_of(L"\r\n", start);
    if (end == std::wstring::npos) {
      lines.emplace_back(text, start);
      break;
    }
    lines.emplace_back(text, start, end - start);
    const bool crlf = text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n';
    start = end + (crlf ? 2 : 1);
  }
  return lines;
}

std::wstring ThousandSeparator() {
  std::array<wchar_t, 4> separator{};  // the documented maximum, terminator included
  if (WinApi.GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, separator.data(),
                            static_cast<int>(separator.size())) == 0) {
    // When the locale query fails, the comma is used.
    return L",";
  }
  return separator.data();
}

}  // namespace

bool LoadPayloadText(std::vector<std::wstring>& lines, uint8_t n) {
  lines.clear();
  try {
    TMemoryStream stream;
    TBlobHeader header;
    std::wstring text;
    if (!ReadPayloadBlob(nullptr, PayloadResourceBase + n, stream, header) ||
        !Utf8ToText(stream.Data(), stream.Size(), text)) {
      return false;
    }
    lines = SplitLines(text);
    return true;
  } catch (const std::exception&) {
    lines.clear();
    return false;
  }
}

bool CheckInstallFolder(const std::wstring& folder) {
  std::array<wchar_t, MAX_PATH + 1> full{};
  const DWORD length =
      WinApi.GetFullPathNameW(folder.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  // A result as large as the buffer is the size it would need, so the path did not fit.
  if (length == 0 || length >= full.size()) return false;

  std::wstring programFiles;
  if (!GetShellFolder(CSIDL_PROGRAM_FILES, programFiles)) return false;
  // Both paths end in a backslash, so "C:\Program Files2" does not count as inside "C:\Program
  // Files\".
  const std::wstring base = LowerAscii(AddBackslash(programFiles));
  const std::wstring candidate = LowerAscii(AddBackslash(full.data()));
  // The path must be strictly longer, so Program Files itself is rejected. For example, base
  // "c:\program files\" against "c:\program files\app\" is true.
  return candidate.size() > base.size() && candidate.compare(0, base.size(), base) == 0;
}

std::wstring FormatByteCount(double value) {
  constexpr double Limit = 9223372036854775808.0;  // 2^63
  const double whole = std::round(value);
  // The range check must come before the cast, because converting an out-of-range double to
  // int64_t is undefined. NaN fails both comparisons.
  if (!(whole >= -Limit && whole < Limit)) return {};  // also NaN
  const auto number = static_cast<int64_t>(whole);
  // Negating in unsigned arithmetic keeps -2^63, which the check allows, free of overflow.
  uint64_t magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);

  std::wstring digits;
  // The do-while loop writes a single "0" for zero.
  do {
    digits.insert(digits.begin(), static_cast<wchar_t>(L'0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);

  const std::wstring separator = ThousandSeparator();
  std::wstring text = number < 0 ? L"-" : L"";
  for (size_t i = 0; i < digits.size(); ++i) {
    // A separator goes before each digit whose count of remaining digits is a multiple of three.
    // For example, "1234567" gets one before i=1 and one before i=4, giving "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) text += separator;
    text += digits[i];
  }
  return text;
}
