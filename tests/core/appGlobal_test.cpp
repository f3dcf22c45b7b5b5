/*
 * Pins the product's registration data: the version text, and the text and number that
 * RegValueText and RegValueNumber build for each registry value index. It also checks the tables
 * RegBaseKeys, RegSubKeys, RegValues, ShortCuts and PayloadFiles that these builders serve. Text
 * cases pass an index, a language and an install folder; number cases pass an index and a total.
 * Round-trip and consistency tests tie the builders to ParseCmdParams and to the index ranges of
 * the tables.
 */
#include "core/appGlobal.h"

#include <gtest/gtest.h>

#include <string>

#include "core/appVersion.h"
#include "core/shStartup.h"
#include "services/shUtiTools.h"

namespace {

// The minor part is padded to at least two digits and is never cut, so 5 gives "05" and 123 stays
// "123".
TEST(VersionText, MinorHasAtLeastTwoDigits) {
  EXPECT_EQ(VersionText(4, 40), L"4.40");
  EXPECT_EQ(VersionText(4, 5), L"4.05");
  EXPECT_EQ(VersionText(10, 0), L"10.00");
  EXPECT_EQ(VersionText(1, 123), L"1.123");
}

TEST(RegValueText, ProductTexts) {
  // These indexes ignore the folder, so an empty or dummy folder gives the same text.
  EXPECT_EQ(RegValueText(2, 0, L"C:\\x"), L"Vantrel v4.40 x64");
  EXPECT_EQ(RegValueText(3, 1, L"C:\\x"), L"4.40");
  EXPECT_EQ(RegValueText(4, 0, L""), L"https://www.vantrel.com/");
  EXPECT_EQ(RegValueText(7, 0, L""), L"Corvanel");
}

TEST(RegValueText, PathsJoinFolderWithOrWithoutBackslash) {
  // Either spelling must give exactly one backslash between folder and file name, so the builder
  // adds a separator only when the folder lacks one.
  for (const wchar_t* folder : {L"C:\\Program Files\\Vantrel", L"C:\\Program Files\\Vantrel\\"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(folder)));
    EXPECT_EQ(RegValueText(0, 0, folder), L"C:\\Program Files\\Vantrel\\Vantrel.exe");
    EXPECT_EQ(RegValueText(1, 0, folder), L"C:\\Program Files\\Vantrel\\Vantrel.exe,0");
    EXPECT_EQ(RegValueText(6, 0, folder), L"C:\\Program Files\\Vantrel\\");
    EXPECT_EQ(RegValueText(8, 0, folder), L"C:\\Program Files\\Vantrel\\Uninstall.exe");
    // Language 1 appends " /l:1" to the uninstall program, while language 0 (previous line)
    // appends nothing.
    EXPECT_EQ(RegValueText(8, 1, folder), L"C:\\Program Files\\Vantrel\\Uninstall.exe /l:1");
  }
}

TEST(RegValueText, LanguageAffectsOnlyTheUninstallString) {
  for (int index = 0; index <= 8; ++index) {
    // Index 8 carries the language. Index 5 is the install date, read from the clock, so two calls
    // may differ without any language involved.
    if (index != 5 && index != 8) {
      EXPECT_EQ(RegValueText(index, 0, L"D:\\V"), RegValueText(index, 1, L"D:\\V")) << index;
    }
  }
}

TEST(RegValueText, InstallDateIsTodaysUtcDate) {
  // Reading the date before and after the call lets the test pass even when UTC midnight falls
  // between them.
  const std::wstring before = UtcDateText();
  const std::wstring actual = RegValueText(5, 0, L"C:\\x");
  const std::wstring after = UtcDateText();
  EXPECT_TRUE(actual == before || actual == after) << testing::PrintToString(actual);
}

TEST(RegValueText, OtherIndexesGiveEmptyText) {
  // Text indexes run from 0 to 8; 9 and 15 are number indexes, so the text builder gives nothing
  // for them.
  for (const int index : {-1, 9, 15, 16, 1000}) {
    EXPECT_EQ(RegValueText(index, 0, L"C:\\x"), L"") << index;
  }
}

// The next setup reads the language and the uninstall program back from what this one writes.
TEST(RegValueText, UninstallStringReadsBack) {
  // Language 0 writes no switch, and the parser's default language is also 0, so both languages
  // must survive the round trip.
  for (const uint8_t language : {uint8_t{0}, uint8_t{1}}) {
    const TCmdParams params = ParseCmdParams(RegValueText(8, language, L"C:\\Program Files\\My Apps\\Vantrel"));
    EXPECT_EQ(params.cpSelLan, language);
    EXPECT_EQ(params.cpPa0Exe, L"C:\\Program Files\\My Apps\\Vantrel\\Uninstall.exe");
  }
}

// Index 9 divides the total by 1024 and rounds down: 1023 gives 0, 1024 gives 1, and 8289861 gives
// 8095. Indexes 10 to 15 ignore the total, and indexes outside 9 to 15 give 0.
TEST(RegValueNumber, Values) {
  const struct {
    int index;
    int64_t total;
    uint32_t expected;
  } cases[] = {
      {9, 0, 0},
      {9, 1023, 0},
      {9, 1024, 1},
      {9, 10240, 10},
      {9, 8289861, 8095},
      {9, (int64_t{1} << 32) + 2048, 2},
      {10, 0, 1033},
      {11, 0, 1},
      {12, 0, 1},
      {13, 0, 0x04281130},
      {14, 0, 4},
      {15, 0, 40},
      {-1, 5000, 0},
      {0, 5000, 0},
      {8, 5000, 0},
      {16, 5000, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RegValueNumber(c.index, c.total), c.expected) << c.index << ", " << c.total;
  }
}

TEST(RegValueNumber, VersionUnpacksToItsParts) {
  // The packing is major in the top byte, minor in the next byte and build in the low 16 bits. For
  // example, 0x04281130 splits into 0x04 = 4, 0x28 = 40 and 0x1130 = 4400.
  const uint32_t version = RegValueNumber(13, 0);
  EXPECT_EQ(version >> 24, VerMajor);
  EXPECT_EQ((version >> 16) & 0xFF, VerMinor);
  EXPECT_EQ(version & 0xFFFF, VerBuild);
  EXPECT_EQ(version >> 24, 4u);
  EXPECT_EQ((version >> 16) & 0xFF, 40u);
  EXPECT_EQ(version & 0xFFFF, 4400u);
}

// The registration walks base keys, their subkeys and their values by index ranges, and asks the
// builders for each value's data by rvIdx.
TEST(ProductTables, KeyRangesCoverTheNextTableExactlyOnce) {
  // Each key's ix0..ixN range must start right after the previous key's range, with no gaps or
  // overlaps. The last range must end at the final index of the next table.
  int next = 0;
  for (const TKeyNfo& key : RegBaseKeys) {
    EXPECT_EQ(key.ix0, next) << key.Nam;
    EXPECT_GE(key.ixN, key.ix0) << key.Nam;
    next = key.ixN + 1;
  }
  EXPECT_EQ(next, static_cast<int>(RegSubKeys.size()));
  next = 0;
  for (const TKeyNfo& key : RegSubKeys) {
    EXPECT_EQ(key.ix0, next) << key.Nam;
    EXPECT_GE(key.ixN, key.ix0) << key.Nam;
    next = key.ixN + 1;
  }
  EXPECT_EQ(next, static_cast<int>(RegValues.size()));
}

TEST(ProductTables, EveryValueHasDataOfItsType) {
  for (size_t i = 0; i < RegValues.size(); ++i) {
    const TRegValue& value = RegValues[i];
    SCOPED_TRACE(testing::PrintToString(std::wstring(value.rvNam)));
    // The position in RegValues is the index passed to the builders, so reordering the table
    // without renumbering breaks this.
    EXPECT_EQ(value.rvIdx, static_cast<int32_t>(i));
    EXPECT_TRUE(value.rvUpd);
    // A string value must give non-empty text and a zero number, even with a non-zero total. A
    // value of any other type must be a DWORD and give empty text.
    if (value.rvTyp == RegTypeSz) {
      EXPECT_FALSE(RegValueText(value.rvIdx, 0, L"C:\\x").empty());
      EXPECT_EQ(RegValueNumber(value.rvIdx, 4096), 0u);
    } else {
      EXPECT_EQ(value.rvTyp, RegTypeDword);
      EXPECT_TRUE(RegValueText(value.rvIdx, 0, L"C:\\x").empty());
    }
  }
}

TEST(ProductTables, ShortcutsPointAtInstalledFilesAndHaveDescriptions) {
  // ShortCuts runs in step with PayloadFiles by position; an empty name marks a file without a
  // shortcut.
  for (size_t i = 0; i < ShortCuts.size(); ++i) {
    if (std::wstring(ShortCuts[i].scNam).empty()) {
      continue;
    }
    EXPECT_TRUE(PayloadFiles[i].flDoInst) << i;
    // Every entry of scDsc must be a non-empty description.
    for (const wchar_t* description : ShortCuts[i].scDsc) {
      EXPECT_FALSE(std::wstring(description).empty()) << i;
    }
  }
}

}  // namespace
