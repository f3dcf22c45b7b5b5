/*
 * Tests MakeLicenseText, which turns license source bytes into text of an exact byte size. The
 * parameterised cases check that the result starts with a single byte-order mark, has CRLF line
 * ends and a final line end, and drops trailing blank lines. Each result must end in a framed rule
 * of '=' that fills the remaining bytes. The other tests pin the accepted size range and the
 * inputs that must be rejected.
 */
#include "LicenseText.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <ostream>
#include <string>

namespace {

// Copies byte for byte, so escaped UTF-8 in literals reaches MakeLicenseText unchanged.
TBytes Bytes(const std::string& text) { return TBytes(text.begin(), text.end()); }

std::string Text(const TBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

const std::string kBom = "\xEF\xBB\xBF";

struct TTextCase {
  const char* name;
  std::string source;
  std::string body;  // what the result holds before the closing rule
};

// gtest calls this to print a parameter, so failures show the case name instead of raw bytes.
void PrintTo(const TTextCase& textCase, std::ostream* out) { *out << textCase.name; }

class LicenseTextTest : public ::testing::TestWithParam<TTextCase> {};

TEST_P(LicenseTextTest, BecomesBomCrlfTextClosedByARule) {
  const std::string& body = GetParam().body;
  // The frame is 4 bytes and the rule is 40: for LfLines the body is 3 + 7 + 2 + 2 + 8 + 2 = 24
  // bytes, so size is 68.
  const std::size_t size = body.size() + 4 + 40;
  const std::string result = Text(MakeLicenseText(Bytes(GetParam().source), size));
  ASSERT_EQ(result.size(), size);
  EXPECT_EQ(result.substr(0, body.size()), body);
  // After the body comes a CRLF that makes a blank line, then size - body - 4 '=' characters, then
  // the rule's own CRLF.
  EXPECT_EQ(result.substr(body.size()), "\r\n" + std::string(size - body.size() - 4, '=') + "\r\n");
}

// The last argument names each instance after its case, for example
// LicenseTextTest.BecomesBomCrlfTextClosedByARule/LfLines.
INSTANTIATE_TEST_SUITE_P(
    Sources, LicenseTextTest,
    ::testing::Values(
        TTextCase{"LfLines", "Vantrel\n\n1. Grant\n", kBom + "Vantrel\r\n\r\n1. Grant\r\n"},
        TTextCase{"CrlfLines", "Vantrel\r\n\r\n1. Grant\r\n", kBom + "Vantrel\r\n\r\n1. Grant\r\n"},
        TTextCase{"BomKeptOnce", kBom + "Vantrel\n", kBom + "Vantrel\r\n"},
        TTextCase{"NoFinalLineEnd", "Vantrel", kBom + "Vantrel\r\n"},
        TTextCase{"TrailingBlankLinesDropped", "Vantrel\n  \n\n\n", kBom + "Vantrel\r\n"},
        TTextCase{"GermanLetters", "Lizenzvertrag f\xC3\xBCr Gro\xC3\x9F" "kunden\n",
                  kBom + "Lizenzvertrag f\xC3\xBCr Gro\xC3\x9F" "kunden\r\n"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// "Vantrel" becomes 3 + 7 + 2 bytes; the rule frame adds a blank line and the rule's line end.
TEST(MakeLicenseText, AcceptsExactlyTheRuleLengthRange) {
  const std::size_t text = 12, frame = 4;
  const TBytes source = Bytes("Vantrel\n");
  struct TSizeCase {
    std::size_t size;
    bool accepted;
  };
  // The four sizes sit one below, at, and one above each end of the allowed rule length.
  for (const TSizeCase& sizeCase : {TSizeCase{text + frame + kMinRule - 1, false},
                                    TSizeCase{text + frame + kMinRule, true},
                                    TSizeCase{text + frame + kMaxRule, true},
                                    TSizeCase{text + frame + kMaxRule + 1, false}}) {
    if (sizeCase.accepted)
      EXPECT_EQ(MakeLicenseText(source, sizeCase.size).size(), sizeCase.size);
    else
      EXPECT_THROW(MakeLicenseText(source, sizeCase.size), std::invalid_argument) << sizeCase.size;
  }
}

TEST(MakeLicenseText, RejectsWhatIsNotPlainUtf8Text) {
  const char* const bad[] = {
      "Gr\xC3",             // cut multi-byte sequence
      "Gr\xC3\x28n",        // lead byte without continuation
      "\xC0\xAF",           // overlong slash
      "\xED\xA0\x80",       // surrogate
      "\xF4\x90\x80\x80",   // above U+10FFFF
      "\xFF",               // never a UTF-8 byte
      "line\rline",         // lone carriage return
      "nul\x01",            // control character
      "\n \n\t\n",          // nothing but space
  };
  // The size is held at 100 so only the source varies.
  for (const char* source : bad)
    EXPECT_THROW(MakeLicenseText(Bytes(source), 100), std::invalid_argument) << source;
}

}  // namespace
