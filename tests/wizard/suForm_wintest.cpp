// The rules of the wizard's window: how far the user may go, which buttons work, the lines it
// writes, the scroll ranges and the order of tasks.
#include "wizard/suForm.h"

#include <gtest/gtest.h>

#include "services/shWinTools.h"

namespace {

using TLines = std::vector<std::wstring>;

// Reads the user's thousands separator, so the expected disk-space text matches however the
// machine groups digits; the buffer holds at most seven characters.
std::wstring ThousandsSeparator() {
  wchar_t separator[8] = {};
  GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, separator, 8);
  return separator;
}

// The rules are tried in order, and the rows are chosen so that only the first rule that applies
// decides. Status 39 with the licence refused still gives 1, and status 39 with the folder refused
// gives 2.
TEST(MaxReachablePage, FirstRuleThatAppliesWins) {
  struct TCase {
    uint8_t status;
    bool licence, folder;
    int expected;
  };
  const TCase cases[] = {
      {1, true, true, 0},    {4, true, true, 0},   {6, true, true, 0},     // start-up failure beats all
      {0, false, true, 1},   {39, false, true, 1},                          // licence not accepted
      {0, true, false, 2},   {39, true, false, 2},                          // folder refused
      {39, true, true, 4},   {43, true, true, 4},  {44, true, true, 4},     // review passed or ended
      {0, true, true, 3},    {16, true, true, 3},  {17, true, true, 3},     // anything else: Review
      {38, true, true, 3},   {45, true, true, 3},  {7, true, true, 3},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(MaxReachablePage(c.status, c.licence, c.folder), c.expected)
        << "status " << int{c.status} << " licence " << c.licence << " folder " << c.folder;
}

// Built from the shell's own Program Files path, so the cases hold for whatever drive or folder
// name the machine uses.
TEST(FolderAcceptable, AnUpdateKeepsItsFolderExactlyANewInstallationNeedsOneBelowProgramFiles) {
  std::wstring programFiles;
  ASSERT_TRUE(GetShellFolder(CSIDL_PROGRAM_FILES, programFiles));
  const std::wstring found = programFiles + L"\\Vantrel\\";
  EXPECT_TRUE(FolderAcceptable(InsTypUpdate, found, found));
  EXPECT_FALSE(FolderAcceptable(InsTypUpdate, programFiles + L"\\VANTREL\\", found)) << "character for character";
  // An empty folder is refused even when it equals the found one.
  EXPECT_FALSE(FolderAcceptable(InsTypUpdate, L"", L""));
  // A new installation accepts a folder below Program Files but not Program Files itself, nor an
  // empty folder.
  EXPECT_TRUE(FolderAcceptable(InsTypNew, programFiles + L"\\Other", found));
  EXPECT_FALSE(FolderAcceptable(InsTypNew, programFiles, found));
  EXPECT_FALSE(FolderAcceptable(InsTypNew, L"", found));
}

TEST(ControlStates, FollowThePageTheReachAndTheStatus) {
  struct TCase {
    int page, maxPage;
    uint8_t status, insTyp;
    bool payload;
    TControlStates expected;  // cancel, back, next, change, replace, runNow
  };
  // In these rows Replace is on only on page 3 with a payload and status 16 or 38. On page 4, Back
  // and Cancel are always off, and only status 43 turns runNow on.
  const TCase cases[] = {
      {0, 0, 4, InsTypNew, false, {true, false, false, true, false, false}},    // stuck on Welcome
      {0, 1, 0, InsTypNew, false, {true, false, true, true, false, false}},
      {1, 1, 0, InsTypNew, false, {true, true, false, true, false, false}},     // licence not ticked
      {2, 3, 0, InsTypUpdate, false, {true, true, true, false, false, false}},  // update: no Change
      {3, 3, 16, InsTypNew, true, {true, true, false, true, true, false}},      // review running
      {3, 3, 38, InsTypNew, true, {true, true, false, true, true, false}},
      {3, 4, 39, InsTypNew, false, {true, true, true, true, false, false}},
      {3, 4, 39, InsTypUpdate, true, {true, true, true, false, false, false}},  // update: never Replace
      {2, 4, 39, InsTypNew, true, {true, true, true, true, false, false}},      // Replace on Review only
      {4, 4, 17, InsTypNew, false, {false, false, false, true, false, false}},  // installing
      {4, 4, 43, InsTypNew, false, {false, false, true, true, false, true}},
      {4, 4, 44, InsTypNew, false, {false, false, true, true, false, false}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ControlStates(c.page, c.maxPage, c.status, c.insTyp, c.payload), c.expected)
        << "page " << c.page << " status " << int{c.status} << " type " << int{c.insTyp};
}

TEST(ProductTitleText, ShowsTheVersionWithTwoMinorDigitsAndATrailingBlank) {
  EXPECT_EQ(ProductTitleText(), L"Vantrel 4.40.4400 x64 ");
}

// 8289861 comes out grouped in threes with the locale's separator, and the list ends with an empty
// line.
TEST(ReviewSummaryLines, DescribeTheChoicesInTheLanguage) {
  TNewSetup ns;
  ns.nsInsLoc = L"C:\\Program Files\\Vantrel\\";
  ns.nsTotSiz = 8289861;
  ns.nsCutDsk = true;
  const std::wstring sep = ThousandsSeparator();
  EXPECT_EQ(ReviewSummaryLines(ns, LangEnglish),
            (TLines{L"Installation type: New installation", L"Installation folder: C:\\Program Files\\Vantrel\\",
                    L"Required disk space: 8" + sep + L"289" + sep + L"861 bytes", L"Shortcuts: Start menu, Desktop",
                    L""}));
  ns.nsCutDsk = false;
  ns.nsInsTyp = InsTypUpdate;
  EXPECT_EQ(ReviewSummaryLines(ns, LangGerman),
            (TLines{L"Installationstyp: Update Installation - ersetzt Dateien, keine Veränderung bei den Einstellungen.",
                    L"Installationsverzeichnis: C:\\Program Files\\Vantrel\\",
                    L"Erforderlicher Plattenplatz: 8" + sep + L"289" + sep + L"861 bytes",
                    L"Verknüpfungen: Startmenü", L""}));
}

TEST(ProgressLines, AStepGetsItsResultOtherCodesAnEmptyLineFirstAndNoTextNoLine) {
  struct TCase {
    uint8_t code, result, language;
    TLines expected;
  };
  // Codes 40 to 42 are steps: their text is joined with the result word. Codes 36 and 43 to 45 are
  // messages that get an empty line first. A result of 4, and codes such as 29, 46 and 255, give
  // no line at all.
  const TCase cases[] = {
      {40, 1, LangEnglish, {L"Installing files ... OK"}},
      {42, 2, LangEnglish, {L"Creating shortcuts ... Failed"}},
      {41, 0, LangGerman, {L"Registriere Anwendung ... Unbekannt"}},
      {43, 1, LangEnglish, {L"", L"Installation completed successfully."}},
      {44, 3, LangGerman, {L"", L"Installation fehlgeschlagen."}},
      {45, 3, LangEnglish, {L"", L"Unexpected error occured"}},
      {36, 1, LangEnglish, {L"", L"Error: Insufficient free space detected."}},
      {40, 4, LangEnglish, {}},   // no such result
      {29, 1, LangEnglish, {}},   // codes without text
      {46, 1, LangEnglish, {}},
      {255, 0, LangEnglish, {}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ProgressLines(c.code, c.result, c.language), c.expected) << "code " << int{c.code} << " result " << int{c.result};
}

// The height range grows by what the page area lacks. At 144, 414 − 335 = 79 and 500 + 79 = 579.
// At 72 the need stays 276 rather than 207, so 290 + (276 − 200) = 366.
TEST(ScrollRanges, KeepTheScaledPageAreaReachable) {
  struct TCase {
    int dpi, width, height, pageArea;
    TScrollRanges expected;
  };
  const TCase cases[] = {
      {96, 584, 386, 276, {467, 386}},   // design size: nothing to scroll
      {96, 584, 386, 300, {467, 386}},   // more room than needed changes nothing
      {144, 876, 579, 414, {701, 579}},
      {144, 876, 500, 335, {701, 579}},  // a window cut by the screen scrolls what the page lacks
      {72, 438, 290, 200, {350, 366}},   // below 96 the design size still counts
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ScrollRanges(c.dpi, c.width, c.height, c.pageArea), c.expected) << c.dpi << " dpi, page " << c.pageArea;
  // Halves round to the even neighbour: 287.5 and 310.5.
  EXPECT_EQ(PageAreaNeeded(100), 288);
  EXPECT_EQ(PageAreaNeeded(108), 310);
  EXPECT_EQ(PageAreaNeeded(144), 414);
}

// Request returns true only when the task may start now. Finished returns the task to start next,
// or 0 when none waits, and a task started from the queue counts as running.
TEST(TaskQueue, RunsOneTaskAtATimeAndTheNewestWaitingRequestWins) {
  TTaskQueue tasks;
  EXPECT_TRUE(tasks.Request(1)) << "nothing runs: start now";
  EXPECT_FALSE(tasks.Request(1));
  EXPECT_FALSE(tasks.Request(2));
  EXPECT_EQ(tasks.Waiting(), 2) << "the later request replaces the waiting one";
  EXPECT_EQ(tasks.Finished(), 2) << "the waiting task starts when the running one ends";
  EXPECT_TRUE(tasks.Running());
  EXPECT_FALSE(tasks.Request(1)) << "the task started from the queue counts as running";
  EXPECT_EQ(tasks.Finished(), 1);
  EXPECT_EQ(tasks.Finished(), 0);
  EXPECT_FALSE(tasks.Running());
  EXPECT_TRUE(tasks.Request(2));
}

}  // namespace
