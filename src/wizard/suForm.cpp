/*
 * Runs the set-up wizard window. It builds the header, the page area and the button bar, lays them
 * out, binds the form's events and then fills each page's fonts and texts. The page flow comes
 * from the pure functions MaxReachablePage and ControlStates, which the window feeds from its
 * status code, its check boxes and the folder label; UpdateControls then clamps the current page
 * and enables the buttons. Review and install work runs on a thread from TThrInst::Create that
 * reports back through WM_SUPROGRESS, while TTaskQueue keeps one task running and lets the latest
 * request wait.
 */
#include "wizard/suForm.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/appGlobal.h"
#include "core/appVersion.h"
#include "engine/suThrd.h"
#include "engine/suTooCuts.h"
#include "engine/suTooInst.h"
#include "services/VersInfo.h"
#include "services/shUtiTools.h"
#include "services/shWinTools.h"
#include "wizard/ControlIds.h"
#include "wizard/suFmFini.h"
#include "wizard/suFmLice.h"
#include "wizard/suFmPrep.h"
#include "wizard/suFmRevi.h"
#include "wizard/suFmWelc.h"
#include "wizard/suTooDlg.h"
#include "wizard/suTooForm.h"

namespace {

constexpr COLORREF White = RGB(255, 255, 255);
constexpr int LogoResource = 101;
// The page area's design height, which the scroll box keeps reachable.
constexpr int PageAreaHeight = 276;

// The buffer doubles until GetModuleFileNameW returns less than its size, since an equal length
// means the path was truncated. For example, a 300-character path fails at 260 and fits at 520. A
// failure gives an empty string.
std::wstring ModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

// Page layout

TLabel& AddPageTitle(TContainer& page, int id) {
  // Height 0 with autoSize on lets the title take one line of its font.
  TLabel& title = page.Add<TLabel>(id);
  title.Place(TAlign::Top, 0, 0, {3, 3, 3, 3});
  return title;
}

// A fixed 34-high block that wraps and cuts after the last whole word that fits; autoSize is
// turned off because it would shrink the block to one line.
TLabel& AddPageSubject(TContainer& page, int id) {
  TLabel& subject = page.Add<TLabel>(id);
  subject.Place(TAlign::Top, 0, 34, {3, 8, 3, 3});
  subject.autoSize = false;
  subject.wordWrap = true;
  subject.ellipsis = TEllipsis::Word;
  return subject;
}

// Docked at the bottom with autoSize left on, so the hint is one line high and right-aligned.
TLabel& AddPageHint(TContainer& page, int id) {
  TLabel& hint = page.Add<TLabel>(id);
  hint.Place(TAlign::Bottom, 0, 0, {3, 3, 3, 3});
  hint.textAlign = TTextAlign::Right;
  hint.verticalCenter = true;
  hint.ellipsis = TEllipsis::Word;
  return hint;
}

// Rules of the page flow

int MaxReachablePage(uint8_t status, bool licenceAccepted, bool folderAcceptable) {
  if (IsStartupFailure(status)) return PageWelcome;
  if (!licenceAccepted) return PageLicense;
  if (!folderAcceptable) return PagePrepare;
  if (IsFinishReachable(status)) return PageFinish;
  return PageReview;
}

// For an update the folder cannot change: the caption must be non-empty and equal the existing
// location exactly, character for character. A new install defers to CheckInstallFolder.
bool FolderAcceptable(uint8_t insTyp, const std::wstring& folderCaption, const std::wstring& insLoc) {
  if (insTyp == InsTypUpdate) return !folderCaption.empty() && folderCaption == insLoc;
  return CheckInstallFolder(folderCaption);
}

// Cancel is off on Finish, and Back is off on Welcome and Finish. Next is on when a later page is
// reachable, or on Finish once the status is finished. Change is only for new installs, and
// replacing only on the Review page of a new install whose folder already holds payload files.
TControlStates ControlStates(int page, int maxPage, uint8_t status, uint8_t insTyp, bool folderHasPayload) {
  TControlStates states;
  states.cancel = page != PageFinish;
  states.back = page != PageWelcome && page != PageFinish;
  states.next = maxPage > page || (page == PageFinish && IsFinished(status));
  states.change = insTyp == InsTypNew;
  states.replace = insTyp == InsTypNew && page == PageReview && folderHasPayload;
  states.runNow = IsSuccess(status);
  return states;
}

// Texts the window composes

std::wstring ProductTitleText() {
  // Name, a space, VersionText, a dot, the build number, a space, the platform and a closing
  // space.
  return std::wstring(ProductName) + L" " + VersionText(VerMajor, VerMinor) + L"." + IntToText(static_cast<int32_t>(VerBuild)) +
         L" " + PlatformText + L" ";
}

// Five lines: the install type, the folder, the disk size in bytes, the shortcuts (desktop
// appended only when chosen), and an empty line before the result that AddReviewLine adds later.
std::vector<std::wstring> ReviewSummaryLines(const TNewSetup& ns, uint8_t language) {
  std::wstring shortcuts = std::wstring(TextOf(txPpSCut, language)) + L": " + TextOf(txPpScSm, language);
  if (ns.nsCutDsk) shortcuts += std::wstring(L", ") + TextOf(txPpScDk, language);
  return {
      InstallTypeText(language, ns.nsInsTyp),
      std::wstring(TextOf(txPpFold, language)) + L": " + ns.nsInsLoc,
      std::wstring(TextOf(txRvDisk, language)) + L": " + FormatByteCount(static_cast<double>(ns.nsTotSiz)) + L" bytes",
      shortcuts,
      L"",
  };
}

std::vector<std::wstring> ProgressLines(uint8_t code, uint8_t result, uint8_t language) {
  // Codes without text and results above StepGeneralError give no lines. A step code gives one
  // line with its result, and any other status code is put after an empty line.
  if (!HasStatusText(code) || result > StepGeneralError) return {};
  if (IsStepCode(code)) return {ProgressLineText(code, result, language)};
  return {L"", StatusCodeText(code, language)};
}

int PageAreaNeeded(int dpi) {
  // The default rounding mode rounds halves to the even neighbour.
  return static_cast<int>(std::nearbyint(PageAreaHeight * std::max(dpi / 96.0, 1.0)));
}

TScrollRanges ScrollRanges(int dpi, int boxWidth, int boxHeight, int pageAreaHeight) {
  // lacking is zero or negative: how far the page area falls short of its needed height. For
  // example, a 300-high box with a 380 area needing 414 gives lacking -34 and a vertical range of
  // 334. The horizontal range is 80% of the box width, rounded.
  const int lacking = std::min(pageAreaHeight - PageAreaNeeded(dpi), 0);
  return {static_cast<int>(std::nearbyint(boxWidth * 0.8)), boxHeight - lacking};
}

// Task queue

bool TTaskQueue::Request(uint8_t task) {
  // A task runs at once when the queue is idle. Otherwise it replaces any earlier waiting task, so
  // only the latest request is kept. The return value tells the caller whether to start the task
  // itself.
  if (!running_) {
    running_ = true;
    return true;
  }
  waiting_ = task;
  return false;
}

// Hands back the waiting task and keeps the queue running if there was one; otherwise it returns 0
// and goes idle. A task id of 0 would therefore read as no task.
uint8_t TTaskQueue::Finished() {
  const uint8_t next = waiting_;
  waiting_ = 0;
  running_ = next != 0;
  return next;
}

// The window

TfmSetup::TfmSetup()
    : form_(WizardClassName, L"MAINICON", 584, 386, L"Segoe UI", TFontInfo{}),
      scrlSetu(form_.Add<TScrollBox>(IdScrlSetu)),
      paMaiTop(scrlSetu.Add<TPanel>(IdPaMaiTop)),
      imApLogo(paMaiTop.Add<TImage>(IdImApLogo)),
      lbTitle(paMaiTop.Add<TLabel>(IdLbTitle)),
      paMaiFrm(scrlSetu.Add<TPanel>(IdPaMaiFrm)),
      FramWelc1(paMaiFrm.Add<TFramWelc>(IdFramWelc)),
      FramLice1(paMaiFrm.Add<TFramLice>(IdFramLice)),
      FramPrep1(paMaiFrm.Add<TFramPrep>(IdFramPrep)),
      FramRevi1(paMaiFrm.Add<TFramRevi>(IdFramRevi)),
      FramFini1(paMaiFrm.Add<TFramFini>(IdFramFini)),
      paMaiCtl(scrlSetu.Add<TPanel>(IdPaMaiCtl)),
      btFrCanc(paMaiCtl.Add<TButton>(IdBtFrCanc)),
      btFrNext(paMaiCtl.Add<TButton>(IdBtFrNext)),
      btFrBack(paMaiCtl.Add<TButton>(IdBtFrBack)),
      lbSuVers(paMaiCtl.Add<TLabel>(IdLbSuVers)) {
  LayOutFrame();
  BindFormEvents();
  FormCreate();
}

void TfmSetup::LayOutFrame() {
  scrlSetu.Place(TAlign::Client, 0, 0);

  // The header and the button bar get white backgrounds inside 3-unit margins.
  paMaiTop.Place(TAlign::Top, 0, 58, {3, 3, 3, 3});
  paMaiTop.SetColor(White);
  imApLogo.Place(TAlign::Left, 48, 48, {8, 4, 8, 4});
  imApLogo.keepHeight = true;
  imApLogo.transparent = true;
  lbTitle.Place(TAlign::Client, 0, 0);
  lbTitle.autoSize = false;
  lbTitle.verticalCenter = true;
  lbTitle.ellipsis = TEllipsis::End;
  lbTitle.SetFont(TFontInfo{16});

  paMaiFrm.Place(TAlign::Client, 0, 0, {3, 3, 3, 3});
  paMaiFrm.padding = {8, 0, 8, 0};
  // All five frames fill the page area on top of one another; ShowPage makes at most one of them
  // visible.
  for (TFrame* frame : Frames()) frame->Place(TAlign::Client, 0, 0);

  paMaiCtl.Place(TAlign::Bottom, 0, 34, {3, 3, 3, 3});
  paMaiCtl.SetColor(White);
  btFrCanc.Place(TAlign::Left, 75, 24, {4, 4, 4, 4});
  btFrNext.Place(TAlign::Right, 75, 24, {4, 4, 4, 4});
  btFrBack.Place(TAlign::Right, 75, 24, {4, 4, 4, 4});
  lbSuVers.Place(TAlign::Client, 0, 0);
  lbSuVers.autoSize = false;
  lbSuVers.textAlign = TTextAlign::Center;
  lbSuVers.verticalCenter = true;
  lbSuVers.SetText(L"Orvik");
  // Left to right for the keyboard, whatever the alignment's order.
  paMaiCtl.SetTabOrder({&btFrCanc, &btFrBack, &btFrNext});

  // SetDefault only changes the button's look; the button is also named as the form's
  // defaultButton.
  btFrNext.SetDefault(true);
  form_.defaultButton = &btFrNext;
  // The layout is realigned first, so the client rectangles read below reflect the scaled sizes.
  form_.Realign();
  // Margins and sizes are rounded one by one when scaled, which can leave the page area a few
  // pixels short of its scaled height; the window grows by that much.
  RECT client{};
  GetClientRect(form_.Handle(), &client);
  RECT area{};
  GetClientRect(paMaiFrm.Handle(), &area);
  // For example, a page area of 411 where 414 is needed grows the client height by 3; a surplus
  // changes nothing.
  const int lacking = PageAreaNeeded(form_.Dpi()) - area.bottom;
  if (lacking > 0) form_.SetClientSize(client.right, client.bottom + lacking);
}

void TfmSetup::BindFormEvents() {
  form_.onException = [this](const std::wstring& message) { AppException(message); };
  form_.onCloseQuery = [this] { return ConfirmCancel(); };
  form_.onShow = [this] { FormShow(); };
  form_.onActivate = [this] { FormActivate(); };
  // The cancel key acts only through the Cancel button's handler and only while that button is
  // enabled, so on the Finish page it does nothing.
  form_.onCancelKey = [this] {
    if (btFrCanc.Enabled()) btFrCancClick();
  };
  // True marks the message handled with result set; false leaves it to the form.
  form_.onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    return MessageReceived(message, wParam, lParam, result);
  };
  btFrBack.onClick = [this] { btFrBackClick(); };
  btFrNext.onClick = [this] { btFrNextClick(); };
  btFrCanc.onClick = [this] { btFrCancClick(); };
}

void TfmSetup::FormCreate() {
  // CheckStartup also fills nsTotSiz. The setup is initialised only after a clean start, and its
  // code then becomes the status.
  fmStatus = TSuStatus{};
  fmNewSet = TNewSetup{};
  fmStatus.stStaCod = CheckStartup(fmNewSet.nsTotSiz);
  if (fmStatus.stStaCod == StaStartOk) fmStatus.stStaCod = InitNewSetup(fmNewSet);
  // All frames stay hidden while the pages are filled; the Welcome page is shown only at the end.
  ShowPage(-1);
  SetupWelcomePage();
  SetupLicensePage();
  SetupPreparePage();
  SetupReviewPage();
  SetupFinishPage();
  SetupHeader();
  ShowPage(PageWelcome);
}

void TfmSetup::Show() { form_.Show(); }

void TfmSetup::FormShow() { UpdateControls(); }

void TfmSetup::FormActivate() {
  // The ranges are computed again on each activation, from the box's client size and the page
  // area's window height.
  const TRect content = scrlSetu.ContentRect();
  RECT box{};
  GetClientRect(scrlSetu.Handle(), &box);
  RECT area{};
  GetWindowRect(paMaiFrm.Handle(), &area);
  // The page area as it is when the content is exactly as high as the box, so that activating the
  // window again gives the same ranges.
  const int pageArea = (area.bottom - area.top) - (content.Height() - box.bottom);
  const TScrollRanges ranges = ScrollRanges(form_.Dpi(), box.right, box.bottom, pageArea);
  scrlSetu.SetRanges(ranges.horizontal, ranges.vertical);
}

bool TfmSetup::MessageReceived(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_QUERYENDSESSION:
      // Logoff or shutdown is refused while a task is busy, and WM_ENDSESSION is answered with 0.
      result = IsBusy(fmStatus.stStaCod) ? 0 : 1;
      return true;
    case WM_ENDSESSION:
      result = 0;
      return true;
    // Progress posted by the task thread is handled here, on the window's thread.
    case WM_SUPROGRESS:
      WMSuProgress(wParam, lParam);
      result = 0;
      return true;
    default:
      return false;
  }
}

// Set-up of the header and the pages

void TfmSetup::SetupHeader() {
  // The window keeps no icon of its own: the title bar shows the class's, the program's main icon,
  // and the folder dialog gets the empty handle.
  imApLogo.LoadBitmapResource(LogoResource);
  lbTitle.SetText(ProductTitleText());
  // The version line uses the label's current font at 8 points, in italics.
  TFontInfo small = lbSuVers.Font();
  small.size = 8;
  small.inPoints = true;
  small.italic = true;
  lbSuVers.SetFont(small);
  // The suffix taken from the running executable's path is appended to the fixed text set in
  // LayOutFrame.
  lbSuVers.SetText(lbSuVers.Text() + GetVersionSuffix(ModulePath()));
  // ApplyLanguage comes last in FormCreate's setup, because it writes texts into every page.
  ApplyLanguage(fmNewSet.nsLangua);
}

void TfmSetup::SetupPageFonts(TFrame& frame, TLabel& title) {
  frame.SetFont(form_.Font());
  TFontInfo titleFont = form_.Font();
  titleFont.size = 12;
  titleFont.inPoints = true;
  title.SetFont(titleFont);
}

void TfmSetup::SetupWelcomePage() {
  SetupPageFonts(FramWelc1, FramWelc1.lbWcTitl);
  FramWelc1.cbWcLang.onSelect = [this] { FramWelc1cbWcLangSelect(); };
  FramWelc1.cbWcLang.Clear();
  // The combo has no CBS_SORT, so items keep the order of txWcLgNm and an item's index is the one
  // SetItemIndex selects from nsLangua.
  for (const wchar_t* name : txWcLgNm) FramWelc1.cbWcLang.AddItem(name);
  FramWelc1.cbWcLang.SetItemIndex(fmNewSet.nsLangua);
  FramWelc1.mmWcNote.Clear();
}

void TfmSetup::FramWelc1cbWcLangSelect() {
  fmNewSet.nsLangua = LanguageIndex(FramWelc1.cbWcLang.ItemIndex());
  ApplyLanguage(fmNewSet.nsLangua);
}

void TfmSetup::SetupLicensePage() {
  SetupPageFonts(FramLice1, FramLice1.lbLcTitl);
  FramLice1.mmLicens.Clear();
  FramLice1.ckLcAgre.onClick = [this] { FramLice1ckLcAgreClick(); };
}

void TfmSetup::FramLice1ckLcAgreClick() {
  // Ticking the box matters only on the License page, where it can make Next available.
  if (fmStatus.stActPag == PageLicense) UpdateControls();
}

void TfmSetup::SetupPreparePage() {
  SetupPageFonts(FramPrep1, FramPrep1.lbPpTitl);
  FramPrep1.btPpFold.onClick = [this] { FramPrep1btPpFoldClick(); };
  FramPrep1.lbPpFold.SetText(fmNewSet.nsInsLoc);
  if (fmNewSet.nsInsTyp == InsTypUpdate) {
    // For an update the desktop box shows whether a shortcut exists, and an existing one is locked
    // on.
    FramPrep1.ckPpScDk.SetChecked(DesktopShortcutExists());
    if (FramPrep1.ckPpScDk.Checked()) FramPrep1.ckPpScDk.SetEnabled(false);
  }
  // Rows past the end of AssocExts get an empty text and are hidden.
  for (size_t n = 0; n < FramPrep1.ckPpAsc.size(); ++n)
    SetupAssocRow(*FramPrep1.ckPpAsc[n], *FramPrep1.lbPpAsc[n], n < AssocExts.size() ? AssocExts[n] : L"");
}

void TfmSetup::SetupAssocRow(TCheckBox& check, TLabel& label, const std::wstring& text) {
  // The check box caption is cleared because the separate label carries the text.
  check.SetText(L"");
  label.SetText(text);
  if (text.empty()) {
    check.SetVisible(false);
    check.SetChecked(false);
    label.SetVisible(false);
    return;
  }
  // Rows start checked only for a new install; CollectChoices does not read them.
  check.SetChecked(fmNewSet.nsInsTyp == InsTypNew);
  check.SetEnabled(true);
}

void TfmSetup::FramPrep1btPpFoldClick() {
  // The folder can be changed only for new installs, which is also when ControlStates enables the
  // button.
  if (fmNewSet.nsInsTyp != InsTypNew) return;
  const uint8_t language = fmNewSet.nsLangua;
  const TDlgInfo info{form_.Handle(),
                      reinterpret_cast<HICON>(SendMessageW(form_.Handle(), WM_GETICON, ICON_BIG, 0)),
                      ProductName, TextOf(txPpDlgS, language), TextOf(txPpDlgB, language)};
  std::wstring path;
  // The label holds the chosen folder. A cancelled dialog or the same path changes nothing; a new
  // path runs the folder check again through UpdateControls.
  if (SelectFolderDialog(info, path) && path != FramPrep1.lbPpFold.Text()) {
    FramPrep1.lbPpFold.SetText(path);
    UpdateControls();
  }
}

void TfmSetup::SetupReviewPage() {
  SetupPageFonts(FramRevi1, FramRevi1.lbRvTitl);
  FramRevi1.mmReview.Clear();
  FramRevi1.ckRvOvwt.onClick = [this] { FramRevi1ckRvOvwtClick(); };
  // A change made here raises no click, so the handler never sees it.
  FramRevi1.ckRvOvwt.SetChecked(fmNewSet.nsInsTyp == InsTypUpdate);
}

void TfmSetup::FramRevi1ckRvOvwtClick() {
  // Toggling the permission on the Review page runs the review again; if a task is already
  // running, the new one waits in the queue.
  if (fmStatus.stActPag == PageReview) StartTask(TaskReview);
}

void TfmSetup::SetupFinishPage() {
  SetupPageFonts(FramFini1, FramFini1.lbFiTitl);
  FramFini1.mmFiProg.Clear();
  // Bold and underline are added on top of the page font that SetupPageFonts has just set.
  TFontInfo strong = FramFini1.lbFiUser.Font();
  strong.bold = true;
  strong.underline = true;
  FramFini1.lbFiUser.SetFont(strong);
}

// Texts

void TfmSetup::ApplyLanguage(uint8_t language) {
  form_.SetText(CaptionText(language));
  btFrCanc.SetText(TextOf(txBtCanc, language));
  btFrBack.SetText(TextOf(txBtBack, language));
  btFrNext.SetText(TextOf(txBtNext, language));

  FramWelc1.lbWcTitl.SetText(WelcomeTitleText(language));
  FramWelc1.lbWcSubj.SetText(WelcomeSubjectText(language));
  FramWelc1.gbWcLang.SetText(TextOf(txWcLang, language));
  FramWelc1.gbWcNote.SetText(TextOf(txWcNote, language));
  // The notes are rewritten only while the status code is at most StaNoProgramsFolder; for larger
  // codes the memo keeps its lines.
  if (fmStatus.stStaCod <= StaNoProgramsFolder) {
    std::vector<std::wstring> notes;
    // Payload text 1 + language holds the notes and 3 + language the licence; if no notes load, a
    // single fallback line is shown.
    if (fmStatus.stStaCod == StaStartOk) LoadPayloadText(notes, static_cast<uint8_t>(1 + language));
    if (notes.empty())
      notes.push_back(fmStatus.stStaCod == StaStartOk ? std::wstring(TextOf(txWcNoHi, language))
                                                      : StartupNoteText(fmStatus.stStaCod, language));
    FramWelc1.mmWcNote.SetLines(notes);
  }
  FramWelc1.lbWcNext.SetText(TextOf(txWcNext, language));

  FramLice1.lbLcTitl.SetText(TextOf(txLcTitl, language));
  FramLice1.lbLcSubj.SetText(TextOf(txLcSubj, language));
  std::vector<std::wstring> licence;
  LoadPayloadText(licence, static_cast<uint8_t>(3 + language));
  FramLice1.mmLicens.SetLines(licence);
  FramLice1.ckLcAgre.SetText(TextOf(txLcAgre, language));

  FramPrep1.lbPpTitl.SetText(TextOf(txPpTitl, language));
  FramPrep1.lbPpType.SetText(InstallTypeText(language, fmNewSet.nsInsTyp));
  FramPrep1.gbPpFold.SetText(TextOf(txPpFold, language));
  FramPrep1.btPpFold.SetText(TextOf(txPpChng, language));
  FramPrep1.gbPpSCut.SetText(TextOf(txPpSCut, language));
  FramPrep1.ckPpScSm.SetText(TextOf(txPpScSm, language));
  FramPrep1.ckPpScDk.SetText(TextOf(txPpScDk, language));
  FramPrep1.gbPpAsso.SetText(TextOf(txPpAsso, language));
  FramPrep1.lbPpNext.SetText(TextOf(txPpNext, language));

  FramRevi1.lbRvTitl.SetText(TextOf(txRvTitl, language));
  FramRevi1.gbReview.SetText(TextOf(txRvSett, language));
  FramRevi1.ckRvOvwt.SetText(TextOf(txRvOvwt, language));
  FramRevi1.lbRvNext.SetText(TextOf(txRvNext, language));
  // Changing the language empties the review and progress memos instead of translating them.
  FramRevi1.mmReview.Clear();

  FramFini1.lbFiTitl.SetText(TextOf(txFiTitl, language));
  FramFini1.lbFiExec.SetText(FinishExecText(language));
  FramFini1.lbFiUser.SetText(CurrentUserName());
  FramFini1.lbFiNext.SetText(TextOf(txFiNext, language));
  FramFini1.mmFiProg.Clear();
}

// Page flow

int TfmSetup::MaxReachablePage() {
  // The folder is read from the label's caption, so the check tests what the user picked.
  return ::MaxReachablePage(
      fmStatus.stStaCod, FramLice1.ckLcAgre.Checked(),
      FolderAcceptable(fmNewSet.nsInsTyp, FramPrep1.lbPpFold.Text(), fmNewSet.nsInsLoc));
}

void TfmSetup::UpdateControls() {
  const int maxPage = MaxReachablePage();
  // Clamps the page into 0..maxPage, and the max with 0 keeps that range valid; for example, page
  // 3 with maxPage 2 becomes 2.
  fmStatus.stActPag = std::clamp(fmStatus.stActPag, 0, std::max(maxPage, 0));
  SetButtonStates(maxPage);
}

void TfmSetup::SetButtonStates(int maxPage) {
  const int page = fmStatus.stActPag;
  // FolderHasPayloadFile is called only on the Review page of a new install.
  const bool mayReplace = fmNewSet.nsInsTyp == InsTypNew && page == PageReview;
  const TControlStates states = ControlStates(page, maxPage, fmStatus.stStaCod, fmNewSet.nsInsTyp,
                                              mayReplace && FolderHasPayloadFile(fmNewSet.nsInsLoc));
  btFrCanc.SetEnabled(states.cancel);
  btFrBack.SetEnabled(states.back);
  btFrNext.SetEnabled(states.next);
  FramPrep1.btPpFold.SetEnabled(states.change);
  FramRevi1.ckRvOvwt.SetEnabled(states.replace);
  FramFini1.ckFiExec.SetEnabled(states.runNow);
}

std::array<TFrame*, 5> TfmSetup::Frames() { return {&FramWelc1, &FramLice1, &FramPrep1, &FramRevi1, &FramFini1}; }

void TfmSetup::ShowPage(int page) {
  const std::array<TFrame*, 5> frames = Frames();
  for (TFrame* frame : frames) frame->SetVisible(false);
  // A page outside Welcome to Finish, such as -1, leaves every frame hidden.
  if (page >= PageWelcome && page <= PageFinish) frames[static_cast<size_t>(page)]->SetVisible(true);
  const uint8_t language = fmNewSet.nsLangua;
  btFrNext.SetText(TextOf(page == PageReview ? txBtInst : page == PageFinish ? txBtFini : txBtNext, language));
  form_.EnsureFocus();
}

void TfmSetup::btFrBackClick() {
  // Back is enabled only where an earlier page exists, and UpdateControls still clamps the page.
  --fmStatus.stActPag;
  UpdateControls();
  ShowPage(fmStatus.stActPag);
}

void TfmSetup::btFrNextClick() {
  // Next on Finish pushes the page past PageFinish, which leads to the closing branch below.
  ++fmStatus.stActPag;
  if (fmStatus.stActPag <= PageFinish) {
    UpdateControls();
    ShowPage(fmStatus.stActPag);
    // Only painting, so that the new page shows before the task starts: handling other pending
    // messages here could run this handler again from inside itself.
    RedrawWindow(form_.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (fmStatus.stActPag == PageReview) StartTask(TaskReview);
    if (fmStatus.stActPag == PageFinish) StartTask(TaskInstall);
    return;
  }
  // The program is started from the install location, with a backslash added before its file name.
  if (FramFini1.ckFiExec.Checked()) RunProgram(AddBackslash(fmNewSet.nsInsLoc) + L"Vantrel.exe");
  form_.Close();
}

void TfmSetup::btFrCancClick() { form_.Close(); }

bool TfmSetup::ConfirmCancel() {
  // Closing asks for confirmation only while a task is busy, with No as the default button.
  if (!IsBusy(fmStatus.stStaCod)) return true;
  const uint8_t language = fmNewSet.nsLangua;
  return MessageBoxW(form_.Handle(), TextOf(txFmQuit, language), CaptionText(language).c_str(),
                     MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

// Tasks

void TfmSetup::StartTask(uint8_t task) {
  // A task requested while another runs waits until WMSuProgress sees the running one finish.
  if (tasks_.Request(task)) RunTask(task);
}

void TfmSetup::RunTask(uint8_t task) {
  if (task == TaskInstall) {
    // The status and the task's memo are reset before the thread starts. The choices are copied
    // into fmNewSet, which is then handed to the thread.
    fmStatus.stStaCod = StaInstallRunning;
    FramFini1.mmFiProg.Clear();
  } else {
    fmStatus.stStaCod = StaReviewRunning;
    FramRevi1.mmReview.Clear();
  }
  CollectChoices();
  TThrInst::Create(form_.Handle(), fmNewSet, task);
}

void TfmSetup::CollectChoices() {
  fmNewSet.nsEulAgr = FramLice1.ckLcAgre.Checked();
  fmNewSet.nsCanOvr = FramRevi1.ckRvOvwt.Checked();
  fmNewSet.nsCutDsk = FramPrep1.ckPpScDk.Checked();
  // Only a new install takes the folder from the label; an update keeps its existing location.
  if (fmNewSet.nsInsTyp == InsTypNew) fmNewSet.nsInsLoc = AddBackslash(FramPrep1.lbPpFold.Text());
  // The association rows contribute nothing: this product registers no association.
  fmNewSet.nsAssoci = TFileAsso{};
}

void TfmSetup::WMSuProgress(WPARAM wParam, LPARAM lParam) {
  // wParam packs the task in bits 16–23, the code in bits 8–15 and the result in bits 0–7; for
  // example, 0x020305 gives task 2, code 3 and result 5.
  const auto packed = static_cast<uint32_t>(wParam);
  const auto task = static_cast<uint8_t>(packed >> 16);
  const auto code = static_cast<uint8_t>(packed >> 8);
  const auto result = static_cast<uint8_t>(packed);
  // Messages for any other task are dropped.
  if (task != TaskReview && task != TaskInstall) return;
  if (IsStepCode(code)) {
    if (task == TaskInstall) AddProgressLine(code, result);
  } else if (code == StaTaskStarted) {
    if (task == TaskReview) AddReviewSummary();
  } else if (code == StaTaskFinished) {
    // A task that was asked for meanwhile starts now; the ended one's result is already stale.
    if (const uint8_t next = tasks_.Finished(); next != 0) {
      RunTask(next);
      return;
    }
    // lParam is taken as the final status only when the result is StepOk; any other result gives
    // StaUnexpectedError.
    fmStatus.stStaCod = result == StepOk ? static_cast<uint8_t>(lParam) : StaUnexpectedError;
    if (task == TaskInstall) {
      if (fmStatus.stStaCod == StaUnexpectedError) AddProgressLine(StaUnexpectedError, result);
      // Every install end but StaInstallDone is reported as StaInstallFailed, after an
      // unexpected-error line when that was the cause.
      if (fmStatus.stStaCod != StaInstallDone) fmStatus.stStaCod = StaInstallFailed;
      AddProgressLine(fmStatus.stStaCod, result);
    } else {
      AddReviewLine(fmStatus.stStaCod);
    }
    // The new status decides the buttons and the run check box again.
    UpdateControls();
  }
}

void TfmSetup::AddReviewSummary() {
  for (const std::wstring& line : ReviewSummaryLines(fmNewSet, fmNewSet.nsLangua)) FramRevi1.mmReview.AddLine(line);
}

void TfmSetup::AddReviewLine(uint8_t code) {
  if (HasStatusText(code)) FramRevi1.mmReview.AddLine(StatusCodeText(code, fmNewSet.nsLangua));
}

void TfmSetup::AddProgressLine(uint8_t code, uint8_t result) {
  for (const std::wstring& line : ProgressLines(code, result, fmNewSet.nsLangua)) FramFini1.mmFiProg.AddLine(line);
}

void TfmSetup::AppException(const std::wstring& message) {
  MessageBoxW(nullptr, (L"Exception: " + message).c_str(), L"Setup", MB_OK | MB_ICONERROR);
}
