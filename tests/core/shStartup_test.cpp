#include "core/shStartup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TParseCase {
  const wchar_t* text;
  TCmdParams expected;
};

// Only the program and the language are set, so every flag keeps the default of a default-built
// TCmdParams.
TCmdParams Params(const wchar_t* program, uint8_t language = 0) {
  TCmdParams params;
  params.cpPa0Exe = program;
  params.cpSelLan = language;
  return params;
}

TCmdParams WithFlags(TCmdParams params, bool silent, bool eula, bool icon, bool overwrite) {
  params.cpModSil = silent;
  params.cpEulAgr = eula;
  params.cpDskIco = icon;
  params.cpCanOvr = overwrite;
  return params;
}

// Each field is compared on its own, tagged with its switch letter, so a failure names the switch
// that parsed wrongly.
void ExpectParsed(const TParseCase& c) {
  SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
  const TCmdParams actual = ParseCmdParams(c.text);
  EXPECT_EQ(actual.cpModSil, c.expected.cpModSil) << "S";
  EXPECT_EQ(actual.cpEulAgr, c.expected.cpEulAgr) << "E";
  EXPECT_EQ(actual.cpDskIco, c.expected.cpDskIco) << "I";
  EXPECT_EQ(actual.cpCanOvr, c.expected.cpCanOvr) << "O";
  EXPECT_EQ(actual.cpSelLan, c.expected.cpSelLan) << "L";
  EXPECT_EQ(actual.cpPa0Exe, c.expected.cpPa0Exe);
}

TEST(ParseCmdParams, EmptyAndBlankTextsGiveDefault) {
  // Whitespace alone, including tabs and line breaks, parses like empty text: an empty program and
  // no switches.
  for (const wchar_t* text : {L"", L"   ", L"\t \r\n"}) {
    ExpectParsed({text, TCmdParams{}});
  }
}

TEST(ParseCmdParams, ReadsUninstallStrings) {
  const TParseCase cases[] = {
      {L"Vantrel.exe /L:1", Params(L"Vantrel.exe", 1)},
      {L"C:\\Program Files\\Vantrel\\Uninstall.exe /l:1", Params(L"C:\\Program Files\\Vantrel\\Uninstall.exe", 1)},
      {L"C:\\Program Files\\Vantrel\\Uninstall.exe", Params(L"C:\\Program Files\\Vantrel\\Uninstall.exe", 0)},
      {L"C:\\Vantrel\\Uninstall.exe /l:0", Params(L"C:\\Vantrel\\Uninstall.exe", 0)},
      {L"\"C:\\Program Files\\Vantrel\\Uninstall.exe\" /l:1", Params(L"\"C:\\Program Files\\Vantrel\\Uninstall.exe\"", 1)},
      {L"  Uninstall.exe   /l:1  ", Params(L"Uninstall.exe", 1)},
  };
  for (const auto& c : cases) {
    ExpectParsed(c);
  }
}

TEST(ParseCmdParams, EveryLetterInEitherCase) {
  const TParseCase cases[] = {
      {L"setup.exe /s:1", WithFlags(Params(L"setup.exe"), true, false, false, false)},
      {L"setup.exe /E:1", WithFlags(Params(L"setup.exe"), false, true, false, false)},
      {L"setup.exe /i:1", WithFlags(Params(L"setup.exe"), false, false, true, false)},
      {L"setup.exe /O:1", WithFlags(Params(L"setup.exe"), false, false, false, true)},
      {L"setup.exe /S:1 /e:1 /I:1 /o:1 /L:1", WithFlags(Params(L"setup.exe", 1), true, true, true, true)},
      {L"setup.exe /s:0 /e:2 /i:9 /o:0", Params(L"setup.exe")},
      {L"setup.exe /x:1 /z:1", Params(L"setup.exe")},
      {L"/l:1", Params(L"", 1)},
  };
  for (const auto& c : cases) {
    ExpectParsed(c);
  }
}

TEST(ParseCmdParams, LeftmostOccurrenceDecides) {
  const TParseCase cases[] = {
      {L"x /l:1 /l:0", Params(L"x", 1)},
      {L"x /l:0 /l:1", Params(L"x", 0)},
      {L"x /l:1 /l:7", Params(L"x", 1)},
      // An invalid language digit changes nothing, also when it comes first.
      {L"x /l:7 /l:1", Params(L"x", 1)},
      {L"x /l:7", Params(L"x", 0)},
      // For S, E, I and O an invalid digit assigns false.
      {L"x /s:a /s:1", Params(L"x")},
      {L"x /s:1 /s:a", WithFlags(Params(L"x"), true, false, false, false)},
      {L"x /e:1 /E:0", WithFlags(Params(L"x"), false, true, false, false)},
  };
  for (const auto& c : cases) {
    ExpectParsed(c);
  }
}

TEST(ParseCmdParams, OnlyExactSwitchesCount) {
  const TParseCase cases[] = {
      {L"x /l:1\t ", Params(L"x", 1)},
      {L"x /l:1 more", Params(L"x")},
      {L"x /l:11", Params(L"x")},
      {L"x /l: 1", Params(L"x")},
      {L"x /l 1", Params(L"x")},
      {L"x /l;1", Params(L"x")},
      {L"x /l:", Params(L"x")},
      {L"x /:l1", Params(L"x")},
      {L"x /l:-", Params(L"x")},
      {L"x //l:1", Params(L"x", 1)},
  };
  for (const auto& c : cases) {
    ExpectParsed(c);
  }
}

// The program part ends at the first slash, wherever it appears, so a path written with forward
// slashes keeps only its first piece.
TEST(ParseCmdParams, SlashInProgramPartCutsIt) {
  const TParseCase cases[] = {
      {L"a/b", Params(L"a")},
      {L"C:/Tools/setup.exe /e:1", WithFlags(Params(L"C:"), false, true, false, false)},
      // A path piece that happens to have the shape of a switch counts as one.
      {L"C:/x/l:1", Params(L"C:", 1)},
  };
  for (const auto& c : cases) {
    ExpectParsed(c);
  }
}

}  // namespace
