#pragma once
// The wizard's window: a header, one of five pages, and the Cancel, Back and Next buttons. It owns
// the setup's state, runs the start-up checks while it is created, starts the review and the
// installation on worker threads and turns their progress messages into lines on the pages.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/suGlobal.h"
#include "toolkit/tkForm.h"
#include "toolkit/tkWidgets.h"

class TFramWelc;
class TFramLice;
class TFramPrep;
class TFramRevi;
class TFramFini;

inline constexpr int PageWelcome = 0;
inline constexpr int PageLicense = 1;
inline constexpr int PagePrepare = 2;
inline constexpr int PageReview = 3;
inline constexpr int PageFinish = 4;

// Layout shared by the five pages (lengths at 96 pixels per inch).
inline constexpr TMargins GroupPadding{8, 2, 8, 6};
inline constexpr int CheckBoxHeight = 19;
// The page's title at the top.
TLabel& AddPageTitle(TContainer& page, int id);
// Two wrapped lines below the title, cut after a word when they do not fit.
TLabel& AddPageSubject(TContainer& page, int id);
// The hint at the bottom: right-aligned, one line, cut after a word when too long.
TLabel& AddPageHint(TContainer& page, int id);

// The highest page the user may reach: the first rule that applies of start-up failure (0),
// licence not accepted (1), folder not acceptable (2), review passed or installation ended (4),
// else the Review page (3).
int MaxReachablePage(uint8_t status, bool licenceAccepted, bool folderAcceptable);
// An update keeps the folder it found; a new installation needs a folder below Program Files.
bool FolderAcceptable(uint8_t insTyp, const std::wstring& folderCaption, const std::wstring& insLoc);

// Enabled states that follow the page and the status.
struct TControlStates {
  bool cancel = false;   // btFrCanc
  bool back = false;     // btFrBack
  bool next = false;     // btFrNext
  bool change = false;   // btPpFold
  bool replace = false;  // ckRvOvwt
  bool runNow = false;   // ckFiExec
  bool operator==(const TControlStates&) const = default;
};
// folderHasPayload: the reviewed folder already holds a file of the product.
TControlStates ControlStates(int page, int maxPage, uint8_t status, uint8_t insTyp, bool folderHasPayload);

// "Vantrel 4.40.4400 x64 ": the product title in the header.
std::wstring ProductTitleText();
// The review summary: type, folder, disk space, shortcuts, and an empty line.
std::vector<std::wstring> ReviewSummaryLines(const TNewSetup& ns, uint8_t language);
// The lines that a progress message of code and result adds to the progress memo: for a step its
// line with the result, for another code with a text an empty line and the text, else none.
std::vector<std::wstring> ProgressLines(uint8_t code, uint8_t result, uint8_t language);

// The scroll box covers a page area of at least 276 pixels at 96 pixels per inch (scaled, never
// below that): the vertical range grows by what the page area lacks of it. pageAreaHeight is the
// page area's height when the box's content is as high as the box.
// The page area's height at the DPI: 276 pixels at 96 pixels per inch, scaled, never less.
int PageAreaNeeded(int dpi);
struct TScrollRanges {
  int horizontal = 0;
  int vertical = 0;
  bool operator==(const TScrollRanges&) const = default;
};
TScrollRanges ScrollRanges(int dpi, int boxWidth, int boxHeight, int pageAreaHeight);

// One task at a time: a task asked for while another runs waits for its end, and a later request
// replaces a waiting one, so the newest wins. The result of a task that ends while another waits
// is stale and is dropped by the caller.
class TTaskQueue {
 public:
  // True when the task may start now; otherwise it waits.
  bool Request(uint8_t task);
  // The running task ended. Returns the waiting task, which counts as running from now on, or 0.
  uint8_t Finished();
  bool Running() const { return running_; }
  uint8_t Waiting() const { return waiting_; }

 private:
  bool running_ = false;
  uint8_t waiting_ = 0;
};

class TfmSetup {
 public:
  // Creates the window with its pages, runs the start-up checks and shows the Welcome page's
  // content; the window itself is shown by Show.
  TfmSetup();
  TfmSetup(const TfmSetup&) = delete;
  TfmSetup& operator=(const TfmSetup&) = delete;

  TForm& Form() { return form_; }
  void Show();
  const TSuStatus& Status() const { return fmStatus; }
  const TNewSetup& NewSetup() const { return fmNewSet; }

 private:
  // The toolkit's window first: every control below lives in it, created in this order (which is
  // also the keyboard's order).
  TForm form_;
  TScrollBox& scrlSetu;
  TPanel& paMaiTop;
  TImage& imApLogo;
  TLabel& lbTitle;
  TPanel& paMaiFrm;
  TFramWelc& FramWelc1;
  TFramLice& FramLice1;
  TFramPrep& FramPrep1;
  TFramRevi& FramRevi1;
  TFramFini& FramFini1;
  TPanel& paMaiCtl;
  TButton& btFrCanc;
  TButton& btFrNext;
  TButton& btFrBack;
  TLabel& lbSuVers;

  TSuStatus fmStatus;
  TNewSetup fmNewSet;
  TTaskQueue tasks_;

  // The pages by index.
  std::array<TFrame*, 5> Frames();
  void LayOutFrame();
  void BindFormEvents();
  void FormCreate();
  void FormShow();
  void FormActivate();
  bool MessageReceived(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  void SetupHeader();
  void SetupPageFonts(TFrame& frame, TLabel& title);
  void SetupWelcomePage();
  void SetupLicensePage();
  void SetupPreparePage();
  void SetupReviewPage();
  void SetupFinishPage();
  void SetupAssocRow(TCheckBox& check, TLabel& label, const std::wstring& text);

  void FramWelc1cbWcLangSelect();
  void FramLice1ckLcAgreClick();
  void FramPrep1btPpFoldClick();
  void FramRevi1ckRvOvwtClick();

  void btFrBackClick();
  void btFrNextClick();
  void btFrCancClick();
  bool ConfirmCancel();

  void ApplyLanguage(uint8_t language);
  int MaxReachablePage();
  void UpdateControls();
  void SetButtonStates(int maxPage);
  void ShowPage(int page);
  void StartTask(uint8_t task);
  void RunTask(uint8_t task);
  void CollectChoices();
  void WMSuProgress(WPARAM wParam, LPARAM lParam);
  void AddReviewSummary();
  void AddReviewLine(uint8_t code);
  void AddProgressLine(uint8_t code, uint8_t result);
  void AppException(const std::wstring& message);
};
