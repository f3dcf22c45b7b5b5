// The wizard's window in this process. The machine's uninstall entry is hidden from it, so it
// always starts as a new installation in English, and no worker thread can start: every task ends
// at once with no result, which lets the tests order the window's messages themselves.
#include <gtest/gtest.h>

#include <cwchar>

#include "engine/suThrd.h"
#include "wizard/ControlIds.h"
#include "wizard/suForm.h"

namespace {

using TLines = std::vector<std::wstring>;

// Counts every CreateThread call made through the overridden table. The fixture resets it, and the
// queue test reads it to see how many tasks really started.
int threadRequests = 0;

// Answers not found for any registry path that contains the product's uninstall key and forwards
// every other open to the real call, so the wizard sees no earlier installation.
LSTATUS WINAPI WithoutUninstallEntry(HKEY root, LPCWSTR path, DWORD options, REGSAM access, PHKEY key) {
  if (path != nullptr && std::wcsstr(path, L"Uninstall\\Vantrel") != nullptr) return ERROR_FILE_NOT_FOUND;
  return ::RegOpenKeyExW(root, path, options, access, key);
}

// Makes each thread creation fail after counting it; the task's end is then queued at once with no
// result, which Pump later handles.
HANDLE WINAPI NoThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE, LPVOID, DWORD, LPDWORD) {
  ++threadRequests;
  return nullptr;
}

// Child-window enumeration callback: returning FALSE stops at the first window whose control id
// matches, and the found handle is written back through the pair.
BOOL CALLBACK MatchId(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<std::pair<int, HWND>*>(data);
  if (GetDlgCtrlID(window) != search.first) return TRUE;
  search.second = window;
  return FALSE;
}

class WizardWindow : public ::testing::Test {
 protected:
  // The constructor body runs after all members are built, so both overrides are already in place
  // when the form is created and shown.
  WizardWindow() {
    threadRequests = 0;
    setup.Form().quitOnDestroy = false;
    setup.Show();
  }

  // EnumChildWindows visits all descendants, so ids on nested pages are found too; the result is
  // nullptr when no control has the id.
  HWND Control(int id) {
    std::pair<int, HWND> search{id, nullptr};
    EnumChildWindows(setup.Form().Handle(), MatchId, reinterpret_cast<LPARAM>(&search));
    return search.second;
  }
  // Reads at most 511 characters, so longer texts are cut.
  std::wstring Text(int id) {
    wchar_t text[512] = {};
    GetWindowTextW(Control(id), text, 512);
    return text;
  }
  bool Enabled(int id) { return IsWindowEnabled(Control(id)) != FALSE; }
  bool Checked(int id) { return SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  void Click(int id) { SendMessageW(Control(id), BM_CLICK, 0, 0); }
  // Handles what is queued, through the program's own loop.
  void Pump() {
    PostQuitMessage(0);
    RunMessageLoop(setup.Form());
  }
  // Sends synchronously, so the form has handled the progress message when this returns; task,
  // code and result are packed into wParam and the status goes in lParam.
  LRESULT Progress(uint8_t task, uint8_t code, uint8_t result, LPARAM status = 0) {
    return SendMessageW(setup.Form().Handle(), WM_SUPROGRESS, PackProgress(task, code, result), status);
  }
  // Splits on CRLF: an empty text gives no lines, and a text ending in CRLF gives a final empty
  // line.
  TLines Lines(int id) {
    TLines lines;
    const std::wstring text = Text(id);
    for (size_t start = 0; !text.empty();) {
      const size_t end = text.find(L"\r\n", start);
      lines.push_back(text.substr(start, end == std::wstring::npos ? end : end - start));
      if (end == std::wstring::npos) break;
      start = end + 2;
    }
    return lines;
  }
  // Goes from Welcome to Licence, ticks the box, then goes from Licence to Prepare. The tick must
  // come before the second Next, because Next stays disabled until the licence is accepted.
  void GoToPrepare() {
    Click(IdBtFrNext);
    Click(IdCkLcAgre);
    Click(IdBtFrNext);
  }

  // Declared before setup, so both overrides are installed before TfmSetup is built and removed
  // only after it is destroyed.
  TWinCallOverride<decltype(&::RegOpenKeyExW)> registry{&TWinCalls::RegOpenKeyExW, WithoutUninstallEntry};
  TWinCallOverride<decltype(&::CreateThread)> threads{&TWinCalls::CreateThread, NoThread};
  TfmSetup setup;
};

TEST_F(WizardWindow, StartsOnTheWelcomePageOfANewInstallation) {
  EXPECT_EQ(setup.Status().stStaCod, StaStartOk);
  EXPECT_EQ(setup.Status().stActPag, PageWelcome);
  EXPECT_EQ(setup.NewSetup().nsTotSiz, 8289861);
  EXPECT_TRUE(IsWindowVisible(Control(IdFramWelc)));
  EXPECT_FALSE(IsWindowVisible(Control(IdFramLice)));
  EXPECT_EQ(Text(IdLbTitle), L"Vantrel 4.40.4400 x64 ");
  EXPECT_EQ(Lines(IdMmWcNote), TLines{L"No special hints at the moment."});
  EXPECT_TRUE(Enabled(IdBtFrNext));
  EXPECT_FALSE(Enabled(IdBtFrBack));
  EXPECT_TRUE(Enabled(IdBtFrCanc));
  EXPECT_FALSE(Enabled(IdCkRvOvwt));
  EXPECT_FALSE(Enabled(IdCkFiExec));
}

// The third tick accepts the licence again. The two Next clicks then go from Licence to Prepare
// and from Prepare to Review, and entering Review starts a review.
TEST_F(WizardWindow, NextFollowsTheLicenceBoxAndTheReachIsClampedWhileAReviewRuns) {
  Click(IdBtFrNext);
  EXPECT_EQ(setup.Status().stActPag, PageLicense);
  EXPECT_FALSE(Enabled(IdBtFrNext));
  Click(IdCkLcAgre);
  EXPECT_TRUE(Enabled(IdBtFrNext));
  Click(IdCkLcAgre);
  EXPECT_FALSE(Enabled(IdBtFrNext));
  Click(IdCkLcAgre);
  Click(IdBtFrNext);
  Click(IdBtFrNext);
  EXPECT_EQ(setup.Status().stActPag, PageReview);
  EXPECT_EQ(setup.Status().stStaCod, StaReviewRunning);
  EXPECT_EQ(Text(IdBtFrNext), L"Install");
  EXPECT_FALSE(Enabled(IdBtFrNext)) << "no result yet";
}

TEST_F(WizardWindow, LogOffIsRefusedOnlyWhileATaskRuns) {
  // A return of 1 lets the session end and 0 refuses it.
  EXPECT_EQ(SendMessageW(setup.Form().Handle(), WM_QUERYENDSESSION, 0, 0), 1);
  GoToPrepare();
  Click(IdBtFrNext);
  ASSERT_EQ(setup.Status().stStaCod, StaReviewRunning);
  EXPECT_EQ(SendMessageW(setup.Form().Handle(), WM_QUERYENDSESSION, 0, 0), 0);
  // Handles the review's queued end, after which no task runs.
  Pump();
  EXPECT_EQ(SendMessageW(setup.Form().Handle(), WM_QUERYENDSESSION, 0, 0), 1);
}

TEST_F(WizardWindow, TasksAskedForWhileOneRunsWaitAndOnlyTheNewestRuns) {
  GoToPrepare();
  Click(IdBtFrNext);  // the first review; its end is queued
  // Each Back and Next pair asks for another review while the first one is still marked running.
  // The queue keeps only the newest request, so one more thread is requested once the first review
  // ends.
  for (int again = 0; again < 2; ++again) {
    Click(IdBtFrBack);
    Click(IdBtFrNext);  // asked for while the first one has not ended
  }
  EXPECT_EQ(threadRequests, 1) << "nothing starts beside a running task";
  Pump();
  EXPECT_EQ(threadRequests, 2) << "one waiting review ran after the first, the other request was merged";
  EXPECT_EQ(setup.Status().stStaCod, StaUnexpectedError);
  EXPECT_EQ(Lines(IdMmReview), TLines{L"Unexpected error occured"}) << "the first review's end is not shown";
  EXPECT_FALSE(Enabled(IdBtFrNext));
}

struct TInstallEnd {
  uint8_t result;
  LPARAM status;
  uint8_t expected;
  TLines lines;
};

class InstallEnd : public WizardWindow, public ::testing::WithParamInterface<TInstallEnd> {};

// Sends the install task's start, its file step and its end directly, as the worker would, so no
// thread is involved; the runNow box is enabled only after a successful end.
TEST_P(InstallEnd, SetsTheStatusAndWritesItsLines) {
  const TInstallEnd& c = GetParam();
  Progress(TaskInstall, StaTaskStarted, StepOk);
  Progress(TaskInstall, StaStepFiles, StepOk);
  Progress(TaskInstall, StaTaskFinished, c.result, c.status);
  TLines expected{L"Installing files ... OK"};
  expected.insert(expected.end(), c.lines.begin(), c.lines.end());
  EXPECT_EQ(setup.Status().stStaCod, c.expected);
  EXPECT_EQ(Lines(IdMmFiProg), expected);
  EXPECT_EQ(Enabled(IdCkFiExec), c.expected == StaInstallDone);
}

// A good result with any status other than done still fails. A general or unknown result adds the
// unexpected-error paragraph before the failure line.
INSTANTIATE_TEST_SUITE_P(
    Results, InstallEnd,
    ::testing::Values(TInstallEnd{StepOk, StaInstallDone, StaInstallDone, {L"", L"Installation completed successfully."}},
                      TInstallEnd{StepOk, StaStepRegistry, StaInstallFailed, {L"", L"Installation failed."}},
                      TInstallEnd{StepOk, StaNoFreeSpace, StaInstallFailed, {L"", L"Installation failed."}},
                      TInstallEnd{StepGeneralError, StaNoResult, StaInstallFailed,
                                  {L"", L"Unexpected error occured", L"", L"Installation failed."}},
                      TInstallEnd{StepUnknown, StaNoResult, StaInstallFailed,
                                  {L"", L"Unexpected error occured", L"", L"Installation failed."}}));

// Task numbers 0 and 3, a step code sent for a review, code 50 for an install, and an install code
// for a review: none of them may change the status or write to either memo.
TEST_F(WizardWindow, MessagesOfOtherTasksOrCodesChangeNothing) {
  const TSuStatus before = setup.Status();
  for (const auto& [task, code] : {std::pair<uint8_t, uint8_t>{3, StaTaskFinished}, {0, StaTaskFinished},
                                   {TaskReview, StaStepFiles}, {TaskInstall, 50}, {TaskReview, StaInstallDone}})
    Progress(task, code, StepOk, StaSettingsOk);
  EXPECT_EQ(setup.Status().stStaCod, before.stStaCod);
  EXPECT_EQ(Lines(IdMmReview), TLines{});
  EXPECT_EQ(Lines(IdMmFiProg), TLines{});
}

// Ticking IdCkPpScDk adds Desktop to the shortcut entry. Entries 1 and 3 of the five-line summary
// show the folder and the shortcuts, and the result is appended once the review finishes.
TEST_F(WizardWindow, AReviewShowsItsSummaryThenItsResult) {
  GoToPrepare();
  Click(IdCkPpScDk);
  Click(IdBtFrNext);
  Progress(TaskReview, StaTaskStarted, StepOk);
  const TLines summary = Lines(IdMmReview);
  ASSERT_EQ(summary.size(), 5u);
  EXPECT_EQ(summary[1], L"Installation folder: " + setup.NewSetup().nsInsLoc);
  EXPECT_EQ(summary[3], L"Shortcuts: Start menu, Desktop");
  Progress(TaskReview, StaTaskFinished, StepOk, StaSettingsOk);
  EXPECT_EQ(Lines(IdMmReview).back(), L"All settings OK.");
  EXPECT_TRUE(Enabled(IdBtFrNext));
}

TEST_F(WizardWindow, ChoosingALanguageRewritesEveryPageAndKeepsTheChoices) {
  Click(IdBtFrNext);
  Click(IdCkLcAgre);
  const TLines englishLicence = Lines(IdMmLicens);
  // Sending the review's start directly fills the review memo without leaving the Licence page, so
  // the test can see the language change empty it.
  Progress(TaskReview, StaTaskStarted, StepOk);
  ASSERT_FALSE(Lines(IdMmReview).empty());
  Click(IdBtFrBack);
  // CB_SETCURSEL raises no CBN_SELCHANGE, so the notification is sent to the combo's parent by
  // hand, as a user's choice would send it.
  SendMessageW(Control(IdCbWcLang), CB_SETCURSEL, 1, 0);
  SendMessageW(GetParent(Control(IdCbWcLang)), WM_COMMAND, MAKEWPARAM(IdCbWcLang, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(Control(IdCbWcLang)));
  EXPECT_EQ(setup.NewSetup().nsLangua, LangGerman);
  const std::vector<std::pair<int, std::wstring>> captions{
      {IdBtFrNext, L"Weiter"},          {IdBtFrCanc, L"Abbruch"},        {IdLbLcTitl, L"Lizenzvertrag"},
      {IdLbPpTitl, L"Installation vorbereiten"}, {IdBtPpFold, L"Ändern ..."}, {IdLbRvTitl, L"Einstellungen überprüfen"},
      {IdLbFiTitl, L"Beende Installation"},      {IdLbFiExec, L"Jetzt Vantrel ausführen als: "},
  };
  for (const auto& [id, caption] : captions) EXPECT_EQ(Text(id), caption) << "control " << id;
  EXPECT_NE(Lines(IdMmLicens), englishLicence);
  EXPECT_FALSE(Lines(IdMmLicens).empty());
  EXPECT_EQ(Lines(IdMmReview), TLines{}) << "the review memo is emptied";
  EXPECT_TRUE(Checked(IdCkLcAgre)) << "the licence stays accepted";
  // From Licence, Next is enabled because the accepted box survives the rewrite.
  Click(IdBtFrNext);
  EXPECT_TRUE(Enabled(IdBtFrNext));
}

}  // namespace
