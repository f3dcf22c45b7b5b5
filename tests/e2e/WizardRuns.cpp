// Runs of the built setup from start to end, driven as a person would drive them, each checked
// from outside. Every run saves a screenshot of each page it passes in the build tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "WinTestPaths.h"
#include "e2e/InstallCheck.h"
#include "e2e/WizardDriver.h"
#include "wizard/ControlIds.h"

namespace {

using TLines = std::vector<std::wstring>;

// The byte count the review shows for a new installation; ExpectInstalled divides it by 1024 for
// EstimatedSize, so 8289861 / 1024 gives 8095 after integer division.
constexpr uint64_t InstalledBytes = 8289861;
constexpr wchar_t AllSettingsOk[] = L"All settings OK.";
constexpr wchar_t AllSettingsOkDe[] = L"Alle Einstellungen in Ordnung.";
constexpr wchar_t QuestionEn[] = L"Do you really want to cancel the installation?";

// BuildPath is also used for the damaged copy, so both programs sit side by side in the build
// tree.
std::wstring SetupPath() { return BuildPath(L"VantrelSetup.exe"); }

// The review memo of a new installation into the default folder, up to its result.
TLines ReviewSummary(bool desktop) {
  // Four summary lines and a blank one, five in all; callers push the result line as the sixth,
  // which is why WalkToReview waits for more than five lines.
  return {L"Installation type: New installation", L"Installation folder: " + DefaultInstallFolder(),
          L"Required disk space: " + Grouped(InstalledBytes) + L" bytes",
          desktop ? L"Shortcuts: Start menu, Desktop" : L"Shortcuts: Start menu", L""};
}

// The memo of the Finish page after a successful run, compared line for line, including the blank
// line before the closing message.
const TLines ProgressOk{L"Installing files ... OK", L"Registering application ... OK", L"Creating shortcuts ... OK",
                        L"", L"Installation completed successfully."};
const TLines ProgressOkDe{L"Installiere Dateien ... OK", L"Registriere Anwendung ... OK",
                          L"Erstelle Verknüpfungen ... OK", L"", L"Installation erfolgreich beendet."};

class WizardRun : public ::testing::Test {
 protected:
  // Removing the product both before and after each test keeps one test's installation from
  // changing the type, language or shortcut choices another test sees.
  void SetUp() override { RemoveProduct(); }
  void TearDown() override { RemoveProduct(); }

  // The installed files, registry values and shortcuts of a complete installation into the
  // default folder.
  static void ExpectInstalled(uint8_t language, bool desktop) {
    const std::wstring folder = DefaultInstallFolder();
    for (const std::wstring& name : InstalledFiles) {
      const std::vector<char> installed = FileBytes(folder + name);
      EXPECT_FALSE(installed.empty()) << "missing " << testing::PrintToString(name);
      EXPECT_TRUE(installed == FileBytes(StandinPath(name))) << "differs: " << testing::PrintToString(name);
    }
    // The two ReadMe files must not be left in the installation folder after a complete run.
    for (const wchar_t* shownOnly : {L"ReadMe_en.txt", L"ReadMe_de.txt"}) EXPECT_FALSE(FileExistsAt(folder + shownOnly));

    // The App Paths default value is read by passing a null value name.
    EXPECT_EQ(RegText(AppPathKey, nullptr), folder + L"Vantrel.exe");
    const std::vector<std::pair<const wchar_t*, std::wstring>> texts{
        {L"DisplayIcon", folder + L"Vantrel.exe,0"},
        {L"DisplayName", L"Vantrel v4.40 x64"},
        {L"DisplayVersion", L"4.40"},
        {L"HelpLink", L"https://www.vantrel.com/"},
        {L"InstallDate", UtcDate()},
        {L"InstallLocation", folder},
        {L"Publisher", L"Corvanel"},
        {L"UninstallString", folder + L"Uninstall.exe" + (language == 1 ? L" /l:1" : L"")},
    };
    for (const auto& [name, value] : texts) EXPECT_EQ(RegText(UninstallKey, name), value) << testing::PrintToString(name);
    const std::vector<std::pair<const wchar_t*, uint32_t>> numbers{
        {L"EstimatedSize", InstalledBytes / 1024}, {L"Language", 1033},   {L"NoModify", 1},   {L"NoRepair", 1},
        {L"Version", 0x04281130},                  {L"VersionMajor", 4}, {L"VersionMinor", 40}};
    // Registry numbers are compared as 32-bit values; EstimatedSize is the installed byte count in
    // whole kilobytes, rounded down.
    for (const auto& [name, value] : numbers) EXPECT_EQ(RegNumber(UninstallKey, name), value) << testing::PrintToString(name);

    // The default folder ends with a backslash; bare drops it so either spelling of the working
    // folder passes.
    const std::wstring bare = folder.substr(0, folder.size() - 1);
    const auto program = ReadShortcut(StartMenuFolder() + L"\\Vantrel.lnk");
    ASSERT_TRUE(program.has_value());
    EXPECT_EQ(program->target, folder + L"Vantrel.exe");
    EXPECT_TRUE(program->workingFolder == folder || program->workingFolder == bare) << testing::PrintToString(program->workingFolder);
    EXPECT_EQ(program->description, language == 1 ? L"Analysiert komprimierte Dateien." : L"Analysis compressed files.");
    const auto help = ReadShortcut(StartMenuFolder() + L"\\Help.lnk");
    ASSERT_TRUE(help.has_value());
    EXPECT_EQ(help->target, folder + L"Vantrel.chm");
    EXPECT_EQ(help->description, language == 1 ? L"Vantrel: Benutzerhandbuch englisch" : L"Vantrel: English manual");
    const auto onDesktop = ReadShortcut(DesktopShortcut());
    // The desktop shortcut must exist exactly when desktop is true; its target is checked only
    // when it exists.
    EXPECT_EQ(onDesktop.has_value(), desktop);
    if (onDesktop) {
      EXPECT_EQ(onDesktop->target, folder + L"Vantrel.exe");
    }
  }

  // From the Welcome page to the Review page with its result: licence accepted, the desktop
  // shortcut as asked. Screenshots as prefix + page.
  static void WalkToReview(const TWizard& w, const std::wstring& prefix, bool desktop) {
    // Each step asserts the page first, so a wrong page stops the walk before clicks land on
    // hidden controls.
    ASSERT_EQ(w.PageFrame(), IdFramWelc);
    w.Screenshot(prefix + L"-1-welcome");
    w.Click(IdBtFrNext);
    ASSERT_EQ(w.PageFrame(), IdFramLice);
    // Next on the licence page stays disabled until the box is ticked.
    EXPECT_FALSE(w.Enabled(IdBtFrNext)) << "Next before the licence is accepted";
    w.Screenshot(prefix + L"-2-license");
    w.Click(IdCkLcAgre);
    ASSERT_TRUE(w.Enabled(IdBtFrNext));
    w.Click(IdBtFrNext);
    ASSERT_EQ(w.PageFrame(), IdFramPrep);
    // A click toggles the box, so it is clicked only when its state differs from the wanted one.
    if (desktop != w.Checked(IdCkPpScDk)) w.Click(IdCkPpScDk);
    w.Screenshot(prefix + L"-3-prepare");
    w.Click(IdBtFrNext);
    ASSERT_EQ(w.PageFrame(), IdFramRevi);
    // The review runs after the page is shown; it has ended when Next is enabled (passed) or when
    // a result line follows the five summary lines (failed).
    ASSERT_TRUE(WaitUntil([&] { return w.Enabled(IdBtFrNext) || w.Lines(IdMmReview).size() > 5; }));
    w.Screenshot(prefix + L"-4-review");
  }

  // From the Review page (passed) through the installation; the Finish page waits for its click.
  static void Install(const TWizard& w, const std::wstring& prefix, const TLines& progress) {
    // Install is only reached from a review that passed, where Next reads Install.
    ASSERT_TRUE(w.Enabled(IdBtFrNext));
    w.Click(IdBtFrNext);
    ASSERT_EQ(w.PageFrame(), IdFramFini);
    // The installation runs after the Finish page appears; Next, now Finish, is enabled only when
    // it has ended.
    ASSERT_TRUE(WaitUntil([&] { return w.Enabled(IdBtFrNext); })) << "the installation did not end";
    EXPECT_EQ(w.Lines(IdMmFiProg), progress);
    // Once installed, neither Cancel nor Back can be used.
    EXPECT_FALSE(w.Enabled(IdBtFrCanc));
    EXPECT_FALSE(w.Enabled(IdBtFrBack));
    w.Screenshot(prefix + L"-5-finish");
  }
};

TEST_F(WizardRun, NewInstallationInEnglishWithDesktopShortcut) {
  TProcess setup(SetupPath());
  const TWizard w(setup);
  ASSERT_TRUE(w.Found());
  EXPECT_EQ(WindowText(w.Window()), L"Setup - Vantrel");
  // The expected title keeps its trailing space.
  EXPECT_EQ(w.Text(IdLbTitle), L"Vantrel 4.40.4400 x64 ");
  EXPECT_EQ(w.Text(IdLbSuVers), L"Orvik v1");
  EXPECT_EQ(w.Lines(IdMmWcNote), TLines{L"No special hints at the moment."});
  EXPECT_FALSE(w.Enabled(IdBtFrBack));
  EXPECT_EQ(w.Text(IdLbPpFold), DefaultInstallFolder());
  EXPECT_TRUE(w.Checked(IdCkPpScSm));
  // The Start menu shortcut is always made: ticked and not changeable.
  EXPECT_FALSE(w.Enabled(IdCkPpScSm));
  EXPECT_FALSE(w.Checked(IdCkPpScDk));
  // The six association rows are taken as consecutive ids from IdCkPpAsc0 and must all be hidden.
  for (int row = 0; row < 6; ++row) EXPECT_FALSE(w.Visible(IdCkPpAsc0 + row)) << "association row " << row;

  WalkToReview(w, L"english", true);
  TLines review = ReviewSummary(true);
  review.push_back(AllSettingsOk);
  EXPECT_EQ(w.Lines(IdMmReview), review);
  EXPECT_EQ(w.Text(IdBtFrNext), L"Install");
  // Nothing needs replacing in a new installation, so the overwrite box cannot be used.
  EXPECT_FALSE(w.Enabled(IdCkRvOvwt));
  Install(w, L"english", ProgressOk);
  EXPECT_EQ(w.Text(IdBtFrNext), L"Finish");
  EXPECT_TRUE(w.Enabled(IdCkFiExec));
  EXPECT_FALSE(w.Checked(IdCkFiExec));
  w.Click(IdBtFrNext);
  EXPECT_TRUE(setup.WaitForExit());
  ExpectInstalled(0, true);
  // Finish without the run box ticked must not start the installed program, whose window has this
  // class.
  EXPECT_EQ(FindWindowW(L"VantrelStandinWindow", nullptr), nullptr) << "started without being asked to";
}

TEST_F(WizardRun, GermanInstallationWithoutDesktopShortcutThenUpdateOverIt) {
  {
    // The inner block ends this process before the second run starts, so both setups never run at
    // once.
    TProcess setup(SetupPath());
    const TWizard w(setup);
    ASSERT_TRUE(w.Found());
    // The language box as a person uses it: the arrow key picks the next item.
    PostMessageW(w.Control(IdCbWcLang), WM_KEYDOWN, VK_DOWN, 0);
    // The language change comes through a posted key, so the test polls until the title has turned
    // German.
    ASSERT_TRUE(WaitUntil([&] { return w.Text(IdLbWcTitl) == L"Willkommen beim Setup für Vantrel"; }));
    EXPECT_EQ(w.Text(IdBtFrNext), L"Weiter");
    EXPECT_EQ(w.Lines(IdMmWcNote), TLines{L"Zur Zeit keine speziellen Hinweise."});
    EXPECT_EQ(w.Text(IdCkLcAgre), L"Ich akzeptiere den Lizenzvertrag");
    WalkToReview(w, L"german", false);
    EXPECT_EQ(w.LastLine(IdMmReview), AllSettingsOkDe);
    EXPECT_EQ(w.Lines(IdMmReview).front(), L"Installationstyp: Neue Installation");
    EXPECT_EQ(w.Text(IdBtFrNext), L"Installieren");
    Install(w, L"german", ProgressOkDe);
    w.Click(IdBtFrNext);
    EXPECT_TRUE(setup.WaitForExit());
    // Language 1 selects the German uninstall switch and shortcut descriptions in ExpectInstalled.
    ExpectInstalled(1, false);
  }
  TProcess setup(SetupPath());
  const TWizard w(setup);
  ASSERT_TRUE(w.Found());
  // The second run takes its language from the earlier installation rather than starting in
  // English.
  EXPECT_EQ(w.Text(IdCbWcLang), L"German") << "the language of the earlier installation";
  EXPECT_EQ(w.Text(IdLbPpType), L"Installationstyp: Update Installation - ersetzt Dateien, keine Veränderung bei den "
                                L"Einstellungen.");
  EXPECT_EQ(w.Text(IdLbPpFold), DefaultInstallFolder());
  // An update installs over the existing folder, so the folder cannot be changed.
  EXPECT_FALSE(w.Enabled(IdBtPpFold));
  EXPECT_FALSE(w.Checked(IdCkPpScDk)) << "no desktop shortcut exists";
  EXPECT_TRUE(w.Enabled(IdCkPpScDk));
  // The overwrite box starts ticked on an update, and the review later shows it ticked and
  // disabled.
  EXPECT_TRUE(w.Checked(IdCkRvOvwt));
  WalkToReview(w, L"update", false);
  EXPECT_EQ(w.Lines(IdMmReview).front(), L"Installationstyp: Update Installation - ersetzt Dateien, keine "
                                         L"Veränderung bei den Einstellungen.");
  EXPECT_EQ(w.LastLine(IdMmReview), AllSettingsOkDe);
  EXPECT_TRUE(w.Checked(IdCkRvOvwt));
  EXPECT_FALSE(w.Enabled(IdCkRvOvwt));
  Install(w, L"update", ProgressOkDe);
  w.Click(IdBtFrNext);
  EXPECT_TRUE(setup.WaitForExit());
  ExpectInstalled(1, false);
}

TEST_F(WizardRun, UpdateKeepsAnExistingDesktopShortcut) {
  {
    TProcess setup(SetupPath());
    const TWizard w(setup);
    ASSERT_TRUE(w.Found());
    WalkToReview(w, L"desktop-first", true);
    Install(w, L"desktop-first", ProgressOk);
    w.Click(IdBtFrNext);
    // An assert here stops the test before the second run if the first setup did not exit.
    ASSERT_TRUE(setup.WaitForExit());
  }
  TProcess setup(SetupPath());
  const TWizard w(setup);
  ASSERT_TRUE(w.Found());
  EXPECT_EQ(w.Text(IdCbWcLang), L"English");
  EXPECT_TRUE(w.Checked(IdCkPpScDk));
  // With the shortcut already on the desktop, the update keeps it ticked and disabled.
  EXPECT_FALSE(w.Enabled(IdCkPpScDk)) << "the shortcut cannot be unticked on an update";
}

// A start-up failure keeps the wizard on the Welcome page with its note; only Cancel works, and it
// closes without a question.
class StartupFailure : public WizardRun {
 protected:
  // Shared by both start-up failures: the note must be the only line of the Welcome memo.
  static void ExpectStuckOnWelcome(const TProcess& setup, const std::wstring& note, const std::wstring& shot) {
    const TWizard w(setup);
    ASSERT_TRUE(w.Found());
    EXPECT_EQ(w.Lines(IdMmWcNote), TLines{note});
    EXPECT_FALSE(w.Enabled(IdBtFrNext));
    EXPECT_FALSE(w.Enabled(IdBtFrBack));
    EXPECT_TRUE(w.Enabled(IdBtFrCanc));
    w.Screenshot(shot);
    // A click on the disabled Next must leave the wizard on the Welcome page.
    w.Click(IdBtFrNext);
    EXPECT_EQ(w.PageFrame(), IdFramWelc);
    // Posted so that this thread does not wait inside the handler; an exit within 10 s shows that
    // no question held the window open.
    w.PostClick(IdBtFrCanc);
    EXPECT_TRUE(setup.WaitForExit(10s)) << "Cancel did not close at once";
  }
};

TEST_F(StartupFailure, NewerInstalledVersionMustBeUninstalledFirst) {
  // A version with 5 in the top byte and 5000 in the low 16 bits, written as an existing
  // installation that the setup must not install over.
  WriteUninstallEntry((5u << 24) | (0u << 16) | 5000u, DefaultInstallFolder());
  TProcess setup(SetupPath());
  ExpectStuckOnWelcome(setup, L"Please uninstall the existing version and restart setup.", L"version5-welcome");
}

TEST_F(StartupFailure, DamagedSetupFileIsReported) {
  std::vector<char> image = FileBytes(SetupPath());
  const std::vector<char> blob = FileBytes(WinePath(VT_BLOB_DIR) + L"\\blob135.bin");
  // The blob must be longer than 100 bytes for the search below to find it in the setup image.
  ASSERT_GT(blob.size(), 100u);
  // The blob is searched for byte for byte in the setup image; its first match is the one damaged.
  const auto at = std::search(image.begin(), image.end(), blob.begin(), blob.end());
  ASSERT_NE(at, image.end()) << "the blob is not in the setup";
  // The byte halfway into the match is changed; for a 1000-byte blob that is byte 500 after the
  // match start.
  at[static_cast<std::ptrdiff_t>(blob.size() / 2)] ^= 0x5A;
  const std::wstring damaged = BuildPath(L"VantrelSetup-damaged.exe");
  HANDLE out = CreateFileW(damaged.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(out, image.data(), static_cast<DWORD>(image.size()), &written, nullptr);
  CloseHandle(out);
  // The write must have stored the whole image, or the setup would fail for another reason than
  // the damaged blob.
  ASSERT_EQ(written, image.size());
  {
    TProcess setup(damaged);
    ExpectStuckOnWelcome(setup, L"Error: The setup file is damaged.", L"damaged-welcome");
  }
  DeleteFileW(damaged.c_str());
}

TEST_F(WizardRun, FolderWithTheFilesNeedsPermissionToReplaceThem) {
  std::wstring folder = DefaultInstallFolder();
  // This succeeds only because SetUp removed the product folder; an existing folder would fail the
  // test here.
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  ASSERT_TRUE(CopyFileTo(StandinPath(L"Vantrel.exe"), folder + L"Vantrel.exe"));
  TProcess setup(SetupPath());
  const TWizard w(setup);
  ASSERT_TRUE(w.Found());
  // A lone program file without registry entries still counts as a new installation.
  EXPECT_EQ(w.Text(IdLbPpType), L"Installation type: New installation");
  WalkToReview(w, L"replace", false);
  EXPECT_EQ(w.LastLine(IdMmReview), L"One or more files need to be replaced.");
  // The review fails until overwriting is allowed, so Install stays disabled.
  EXPECT_FALSE(w.Enabled(IdBtFrNext));
  ASSERT_TRUE(w.Enabled(IdCkRvOvwt));
  EXPECT_FALSE(w.Checked(IdCkRvOvwt));
  // Ticking the box runs the review again, which is why the test then polls for the new result
  // line.
  w.Click(IdCkRvOvwt);
  ASSERT_TRUE(WaitUntil([&] { return w.LastLine(IdMmReview) == AllSettingsOk; }));
  TLines review = ReviewSummary(false);
  review.push_back(AllSettingsOk);
  // The rerun replaces the memo, so the failed review's lines must not remain above the new ones.
  EXPECT_EQ(w.Lines(IdMmReview), review) << "the memo holds the new review only";
  w.Screenshot(L"replace-4-review-ticked");
  Install(w, L"replace", ProgressOk);
  w.Click(IdBtFrNext);
  EXPECT_TRUE(setup.WaitForExit());
  ExpectInstalled(0, false);
}

// The cancel question while a task runs, answered No: the run goes on to its end.
TEST_F(WizardRun, CancelDuringReviewAndInstallationAsksAndNoKeepsGoing) {
  TProcess setup(SetupPath());
  const TWizard w(setup);
  ASSERT_TRUE(w.Found());
  w.Screenshot(L"cancel-1-welcome");
  w.Click(IdBtFrNext);
  w.Click(IdCkLcAgre);
  w.Screenshot(L"cancel-2-license");
  w.Click(IdBtFrNext);
  w.Screenshot(L"cancel-3-prepare");
  // Waits for the question dialog, checks its text and Yes button, saves it, then answers No by a
  // posted click and waits until the dialog is gone.
  const auto answerNo = [&](const std::wstring& shot) {
    HWND question = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (question = FindDialog(setup.Id(), L"Setup - Vantrel")) != nullptr; }))
        << "no question";
    EXPECT_NE(FindControlWithText(question, QuestionEn), nullptr);
    EXPECT_NE(FindControl(question, IDYES), nullptr);
    SaveScreenshot(question, shot);
    PostMessageW(FindControl(question, IDNO), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(question); }));
  };
  // Queued right behind Next, the click reaches the window while the review runs.
  w.PostClick(IdBtFrNext);
  // The Cancel click is posted after Next, so it is handled while the review is running.
  w.PostClick(IdBtFrCanc);
  answerNo(L"cancel-review-question");
  // After No, the review must run on to its passing result.
  ASSERT_TRUE(WaitUntil([&] { return w.LastLine(IdMmReview) == AllSettingsOk; }));
  ASSERT_TRUE(w.Enabled(IdBtFrNext));
  w.Screenshot(L"cancel-4-review");
  // During the installation Cancel is disabled; the window's close box asks.
  w.PostClick(IdBtFrNext);
  // The close box is reached as the system command a title-bar click sends.
  PostMessageW(w.Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
  answerNo(L"cancel-install-question");
  ASSERT_TRUE(WaitUntil([&] { return w.Enabled(IdBtFrNext); }));
  // The question must not disturb the progress memo: all steps are listed as OK.
  EXPECT_EQ(w.Lines(IdMmFiProg), ProgressOk);
  w.Screenshot(L"cancel-5-finish");
  w.Click(IdBtFrNext);
  EXPECT_TRUE(setup.WaitForExit());
  ExpectInstalled(0, false);
}

TEST_F(WizardRun, FinishWithRunNowStartsTheInstalledProgram) {
  TProcess setup(SetupPath());
  const TWizard w(setup);
  ASSERT_TRUE(w.Found());
  WalkToReview(w, L"run-now", false);
  Install(w, L"run-now", ProgressOk);
  // The run box becomes usable only after the installation has ended.
  w.Click(IdCkFiExec);
  ASSERT_TRUE(w.Checked(IdCkFiExec));
  w.Click(IdBtFrNext);
  EXPECT_TRUE(setup.WaitForExit());
  HWND program = nullptr;
  // The started program comes up after setup exits, so its window is polled for.
  ASSERT_TRUE(WaitUntil([&] { return (program = FindWindowW(L"VantrelStandinWindow", nullptr)) != nullptr; }));
  EXPECT_EQ(WindowText(program), L"Vantrel 4.40 (x64)");
  SaveScreenshot(program, L"run-now-6-program");
}

TEST_F(WizardRun, FolderDialogShowsTheLanguageAndCancelKeepsTheFolder) {
  TProcess setup(SetupPath());
  const TWizard w(setup);
  ASSERT_TRUE(w.Found());
  // Opens the folder dialog by a posted click, since it is modal, then cancels it and checks that
  // the shown folder is unchanged.
  const auto browseAndCancel = [&](const std::wstring& prompt, const std::wstring& select, const std::wstring& shot) {
    const std::wstring before = w.Text(IdLbPpFold);
    w.PostClick(IdBtPpFold);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (dialog = FindDialog(setup.Id(), L"Vantrel")) != nullptr; }));
    // The OK button text arrives after the dialog appears; matching it to select proves the dialog
    // took the wizard's language.
    ASSERT_TRUE(WaitUntil([&] { return WindowText(FindControl(dialog, IDOK)) == select; }));
    EXPECT_NE(FindControlWithText(dialog, prompt), nullptr);
    SaveScreenshot(dialog, shot);
    PostMessageW(FindControl(dialog, IDCANCEL), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    // Settle lets the wizard finish handling the cancel before the folder text is read.
    w.Settle();
    EXPECT_EQ(w.Text(IdLbPpFold), before);
  };
  w.Screenshot(L"folder-dialog-1-welcome");
  w.Click(IdBtFrNext);
  w.Click(IdCkLcAgre);
  w.Screenshot(L"folder-dialog-2-license");
  w.Click(IdBtFrNext);
  ASSERT_EQ(w.PageFrame(), IdFramPrep);
  w.Screenshot(L"folder-dialog-3-prepare");
  browseAndCancel(L"Please select a subfolder as the installation folder.", L"Select", L"folder-dialog-english");
  EXPECT_TRUE(w.Enabled(IdBtFrNext));
  // Two Backs return from the Prepare page to the Welcome page, where the language box lives.
  w.Click(IdBtFrBack);
  w.Click(IdBtFrBack);
  PostMessageW(w.Control(IdCbWcLang), WM_KEYDOWN, VK_DOWN, 0);
  // The Change button on the Prepare page is relabelled too, so its German caption shows the
  // switch reached hidden pages.
  ASSERT_TRUE(WaitUntil([&] { return w.Text(IdBtPpFold) == L"Ändern ..."; }));
  w.Screenshot(L"folder-dialog-german-welcome");
  w.Click(IdBtFrNext);
  w.Screenshot(L"folder-dialog-german-license");
  EXPECT_TRUE(w.Checked(IdCkLcAgre)) << "the licence stays accepted across a change of language";
  w.Click(IdBtFrNext);
  w.Screenshot(L"folder-dialog-german-prepare");
  browseAndCancel(L"Bitte wählen Sie ein Unterverzeichnis als Installationsordner aus.", L"Auswählen",
                  L"folder-dialog-german");
}

// Tab, Space and Enter carry a whole installation; Escape closes the window.
TEST_F(WizardRun, KeyboardAloneInstalls) {
  TProcess setup(SetupPath());
  const TWizard w(setup);
  ASSERT_TRUE(w.Found());
  // Next must hold the focus as soon as the window is up, so Enter on the Welcome page moves on.
  ASSERT_TRUE(WaitUntil([&] { return w.Focus() == w.Control(IdBtFrNext); })) << "Next has the focus at start";
  w.Screenshot(L"keyboard-1-welcome");
  w.Key(VK_RETURN);
  ASSERT_TRUE(WaitUntil([&] { return w.PageFrame() == IdFramLice; }));
  // Next is disabled until the licence is accepted, so the focus has moved on to the page.
  ASSERT_TRUE(WaitUntil([&] { return w.Focus() == w.Control(IdMmLicens); }));
  w.Key(VK_RETURN);
  // Enter is sent to the focused memo, and with Next disabled the page must not change.
  EXPECT_EQ(w.PageFrame(), IdFramLice) << "Enter does nothing while Next is disabled";
  // Top to bottom, then the buttons left to right, skipping the disabled Next, and round again.
  for (int id : {IdCkLcAgre, IdBtFrCanc, IdBtFrBack, IdMmLicens, IdCkLcAgre}) {
    w.Key(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return w.Focus() == w.Control(id); })) << "Tab to control " << id;
  }
  // Space toggles the focused checkbox, which must then enable Next.
  w.Key(VK_SPACE);
  ASSERT_TRUE(WaitUntil([&] { return w.Checked(IdCkLcAgre) && w.Enabled(IdBtFrNext); }));
  w.Screenshot(L"keyboard-2-license");
  w.Key(VK_RETURN);
  ASSERT_TRUE(WaitUntil([&] { return w.PageFrame() == IdFramPrep; }));
  w.Screenshot(L"keyboard-3-prepare");
  w.Key(VK_RETURN);
  ASSERT_TRUE(WaitUntil([&] { return w.LastLine(IdMmReview) == AllSettingsOk && w.Enabled(IdBtFrNext); }));
  // While the review ran, the focus was elsewhere; once it passes, the Install button must have it
  // again.
  EXPECT_EQ(w.Focus(), w.Control(IdBtFrNext)) << "Install takes back the focus it lent while the review ran";
  w.Screenshot(L"keyboard-4-review");
  w.Key(VK_RETURN);
  ASSERT_TRUE(WaitUntil([&] { return w.PageFrame() == IdFramFini && w.Enabled(IdBtFrNext); }));
  EXPECT_EQ(w.LastLine(IdMmFiProg), L"Installation completed successfully.");
  w.Screenshot(L"keyboard-5-finish");
  w.Key(VK_ESCAPE);
  // Escape on the Finish page must not close the window; one second without an exit is taken as
  // proof.
  EXPECT_FALSE(setup.WaitForExit(1s)) << "Escape is Cancel, which is disabled on the Finish page";
  // Enter presses Finish, which closes the setup.
  w.Key(VK_RETURN);
  EXPECT_TRUE(setup.WaitForExit());

  TProcess again(SetupPath());
  const TWizard second(again);
  ASSERT_TRUE(second.Found());
  second.Key(VK_ESCAPE);
  // On the Welcome page Escape cancels without a question, so the second setup must exit within 10
  // s.
  EXPECT_TRUE(again.WaitForExit(10s)) << "Escape on the Welcome page cancels at once";
}

// The same walk at 144 pixels per inch, for its screenshots; run by its own test entry in a
// scratch Wine prefix whose display setting it may change.
TEST_F(WizardRun, EnglishWalkAt144Dpi) {
  const char* dpi = std::getenv("VT_E2E_DPI");
  // Without the variable the test is skipped, since it changes the prefix's display setting.
  if (dpi == nullptr) GTEST_SKIP() << "runs in its own prefix (VT_E2E_DPI)";
  // Screen coordinates unscaled, whatever the prefix's setting was when this program started.
  SetProcessDPIAware();
  HKEY desktop = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                            &desktop, nullptr),
            ERROR_SUCCESS);
  // The variable gives the pixels per inch as a decimal number, for example "144" gives 144.
  const DWORD logPixels = static_cast<DWORD>(std::atoi(dpi));
  // The value is written before the setup starts, so the setup's window opens at that scale.
  RegSetValueExW(desktop, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&logPixels), sizeof logPixels);
  RegCloseKey(desktop);

  TProcess setup(SetupPath());
  const TWizard w(setup);
  ASSERT_TRUE(w.Found());
  RECT client{};
  GetClientRect(w.Window(), &client);
  // The client width scales from 584 pixels at 96 per inch; at 144 that gives MulDiv(584, 144, 96)
  // = 876.
  EXPECT_EQ(client.right, MulDiv(584, static_cast<int>(logPixels), 96));
  // The screenshots of this walk are named by the scale, for example "dpi144-1-welcome".
  const std::wstring prefix = L"dpi" + std::to_wstring(logPixels);
  WalkToReview(w, prefix, true);
  EXPECT_EQ(w.LastLine(IdMmReview), AllSettingsOk);
  Install(w, prefix, ProgressOk);
  w.Click(IdBtFrNext);
  EXPECT_TRUE(setup.WaitForExit());
}

}  // namespace
