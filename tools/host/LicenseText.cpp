/*
 * Builds the installed license text at an exact byte size. The source loses a leading mark and any
 * CR before LF, is checked to be well-formed UTF-8 with only tab and LF as controls, and loses
 * trailing LF, space and tab. It is then written with a mark and CR LF line ends, and a blank line
 * plus a rule of '=' fills it to exactly size bytes.
 */
#include "LicenseText.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

constexpr std::uint8_t kBom[] = {0xEF, 0xBB, 0xBF};

bool StartsWithBom(std::span<const std::uint8_t> text) {
  return text.size() >= 3 && std::equal(std::begin(kBom), std::end(kBom), text.begin());
}

bool IsContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::span<const std::uint8_t> text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::uint8_t lead = text[i];
    std::size_t length;
    std::uint32_t code;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      code = lead & 0x07u;
    } else {
      return false;
    }
    // A sequence cut short by the end of the text is refused.
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if (!IsContinuation(text[i + k])) return false;
      code = (code << 6) | (text[i + k] & 0x3Fu);
    }
    constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // kSmallest is indexed by sequence length. C0 80 decodes to 0, below 0x80, so it is overlong,
    // and ED A0 80 decodes to 0xD800, a surrogate.
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// Only tabs and line feeds among the control characters; a lone carriage return is not a line end.
bool HasOnlyTextControls(std::span<const std::uint8_t> text) {
  return std::none_of(text.begin(), text.end(), [](std::uint8_t byte) {
    return (byte < 0x20 && byte != '\t' && byte != '\n') || byte == 0x7F;
  });
}

TBytes WithoutCarriageReturnsBeforeLineFeeds(std::span<const std::uint8_t> text) {
  TBytes out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out.push_back(text[i]);
  return out;
}

void TrimTrailingSpace(TBytes& text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\t')) text.pop_back();
}

void AppendCrlfLines(TBytes& out, std::span<const std::uint8_t> lfText) {
  for (const std::uint8_t byte : lfText) {
    if (byte == '\n') out.push_back('\r');
    out.push_back(byte);
  }
  // Trailing LFs were trimmed, so the last line gets its CR LF here.
  out.push_back('\r');
  out.push_back('\n');
}

}  // namespace

TBytes MakeLicenseText(std::span<const std::uint8_t> source, std::size_t size) {
  if (StartsWithBom(source)) source = source.subspan(3);
  TBytes lfText = WithoutCarriageReturnsBeforeLineFeeds(source);
  if (!IsUtf8(lfText)) throw std::invalid_argument("license source is not UTF-8");
  if (!HasOnlyTextControls(lfText)) throw std::invalid_argument("license source holds control characters");
  TrimTrailingSpace(lfText);
  if (lfText.empty()) throw std::invalid_argument("license source is empty");

  TBytes out(std::begin(kBom), std::end(kBom));
  AppendCrlfLines(out, lfText);
  constexpr std::size_t kRuleFrame = 4;  // the blank line before the rule and the rule's own line end
  // If the text with its mark is 100 bytes, the accepted sizes run from 100 + 4 + 8 = 112 to 100 +
  // 4 + 72 = 176.
  const std::size_t smallest = out.size() + kRuleFrame + kMinRule;
  const std::size_t largest = out.size() + kRuleFrame + kMaxRule;
  // A target that is too small means the source is too long, hence the wording.
  if (size < smallest)
    throw std::invalid_argument("license source is " + std::to_string(smallest - size) + " bytes too long");
  if (size > largest)
    throw std::invalid_argument("license source is " + std::to_string(size - largest) + " bytes too short");

  out.insert(out.end(), {'\r', '\n'});
  // The count leaves room for the closing CR LF. At size 112 and 102 bytes so far, the rule is 112
  // - 102 - 2 = 8 '=' characters.
  out.insert(out.end(), size - out.size() - 2, '=');
  out.insert(out.end(), {'\r', '\n'});
  return out;
}
