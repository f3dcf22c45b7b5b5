// The toolkit's windows under Wine: keyboard through the dialog manager, focus, layout that
// follows changes, and exceptions routed to the form.
#include <gtest/gtest.h>

#include <stdexcept>

#include "toolkit/tkForm.h"
#include "toolkit/tkWidgets.h"

namespace {

// Gives a window's rectangle in its parent's client coordinates, mapping both corners from the
// screen in one call.
TRect RectIn(HWND window, HWND parent) {
  RECT r{};
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right, r.bottom};
}

// A small form: a page (check box, push button, hidden check box, memo, label) above a bar with
// two buttons, OK being the default one.
class ToolkitWindow : public ::testing::Test {
 protected:
  // Children are added in the order the tests expect Tab to follow; the ids are what the failure
  // messages print.
  ToolkitWindow()
      : form(L"VtTestForm", L"MAINICON", 320, 240, L"Segoe UI", TFontInfo{}),
        page(form.Add<TPanel>(10)),
        first(page.Add<TCheckBox>(11)),
        other(page.Add<TButton>(12)),
        hidden(page.Add<TCheckBox>(13)),
        memo(page.Add<TMemo>(14)),
        bar(form.Add<TPanel>(20)),
        cancel(bar.Add<TButton>(21)),
        ok(bar.Add<TButton>(22)) {
    form.quitOnDestroy = false;
    page.Place(TAlign::Client, 0, 0);
    // The three Top controls are 20 pixels high each and stack in this order above the memo, which
    // fills the rest of the page.
    for (TControl* c : std::initializer_list<TControl*>{&first, &other, &hidden}) c->Place(TAlign::Top, 0, 20);
    memo.Place(TAlign::Client, 0, 0);
    hidden.SetVisible(false);
    bar.Place(TAlign::Bottom, 0, 30);
    cancel.Place(TAlign::Left, 75, 24);
    ok.Place(TAlign::Right, 75, 24);
    ok.SetDefault(true);
    form.defaultButton = &ok;
    ok.onClick = [this] { ++okClicks; };
    other.onClick = [this] { ++otherClicks; };
    first.onClick = [this] { ++checkClicks; };
    form.onCancelKey = [this] { ++cancelKeys; };
    form.onException = [this](const std::wstring& message) { reported = message; };
    // Layout is computed once before showing, so the controls already have their positions when a
    // test starts.
    form.Realign();
    form.Show();
  }

  // Handles what is queued, through the program's own loop.
  void Pump() {
    // WM_QUIT is only retrieved once no other posted message is waiting, so the loop handles
    // everything already queued and then returns.
    PostQuitMessage(0);
    RunMessageLoop(form);
  }
  // A key pressed and released on the focused control.
  void Key(WORD key) {
    const HWND focus = GetFocus();
    // The keys are posted rather than sent, so they pass through the program's loop the way typed
    // keys do.
    PostMessageW(focus, WM_KEYDOWN, key, 1);
    // Bits 30 and 31 mark the key as previously down and now being released; the low bit is a
    // repeat count of 1.
    PostMessageW(focus, WM_KEYUP, key, 1 | (3LL << 30));
    Pump();
  }

  TForm form;
  TPanel& page;
  TCheckBox& first;
  TButton& other;
  TCheckBox& hidden;
  TMemo& memo;
  TPanel& bar;
  TButton& cancel;
  TButton& ok;
  int okClicks = 0;
  int otherClicks = 0;
  int checkClicks = 0;
  int cancelKeys = 0;
  std::wstring reported;
};

TEST_F(ToolkitWindow, TabFollowsCreationOrderPastDisabledAndHiddenControlsAndOutOfTheMemo) {
  other.SetEnabled(false);
  ASSERT_EQ(GetFocus(), ok.Handle()) << "the default button has the focus at start";
  // other is disabled and hidden is invisible, so Tab skips both; the memo lets Tab leave, and
  // after ok the focus wraps to first.
  const std::vector<const TControl*> order{&first, &memo, &cancel, &ok, &first};
  for (const TControl* expected : order) {
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), expected->Handle()) << "Tab to control " << expected->Id();
  }
}

TEST_F(ToolkitWindow, TabOrderCanDifferFromTheLayoutOrder) {
  const TRect okBefore = RectIn(ok.Handle(), bar.Handle());
  // Reordering Tab must not move anything once the bar is realigned.
  bar.SetTabOrder({&ok, &cancel});
  bar.Realign();
  EXPECT_EQ(RectIn(ok.Handle(), bar.Handle()), okBefore);
  SetFocus(memo.Handle());
  Key(VK_TAB);
  EXPECT_EQ(GetFocus(), ok.Handle());
  Key(VK_TAB);
  EXPECT_EQ(GetFocus(), cancel.Handle());
}

TEST_F(ToolkitWindow, EnterPressesTheDefaultButtonOnlyWhileItIsEnabled) {
  SetFocus(first.Handle());
  // Enter on a check box goes to the default button.
  Key(VK_RETURN);
  EXPECT_EQ(okClicks, 1);
  SetFocus(memo.Handle());
  Key(VK_RETURN);
  EXPECT_EQ(okClicks, 2) << "the memo leaves Enter to the window";
  ok.SetEnabled(false);
  SetFocus(first.Handle());
  Key(VK_RETURN);
  EXPECT_EQ(okClicks, 2);
}

TEST_F(ToolkitWindow, EnterOnAnotherFocusedPushButtonPressesThatOne) {
  SetFocus(other.Handle());
  Key(VK_RETURN);
  EXPECT_EQ(otherClicks, 1);
  EXPECT_EQ(okClicks, 0);
}

TEST_F(ToolkitWindow, EscapeIsTheCancelKeyAlsoFromTheMemo) {
  for (const TControl* focused : {static_cast<const TControl*>(&first), static_cast<const TControl*>(&memo)}) {
    SetFocus(focused->Handle());
    Key(VK_ESCAPE);
  }
  EXPECT_EQ(cancelKeys, 2);
  EXPECT_TRUE(IsWindow(form.Handle())) << "the memo's Escape must not close its parent";
  EXPECT_TRUE(IsWindowVisible(page.Handle()));
}

TEST_F(ToolkitWindow, SpaceTogglesTheFocusedCheckBoxButTheProgramsChangesRaiseNoClick) {
  SetFocus(first.Handle());
  Key(VK_SPACE);
  EXPECT_TRUE(first.Checked());
  EXPECT_EQ(checkClicks, 1);
  // The program sets this change, so the click count must stay at 1 even after the queue is
  // pumped.
  first.SetChecked(false);
  Pump();
  EXPECT_FALSE(first.Checked());
  EXPECT_EQ(checkClicks, 1);
}

TEST_F(ToolkitWindow, DisabledControlLendsTheFocusAndTakesItBackUnlessItMoved) {
  ASSERT_EQ(GetFocus(), ok.Handle());
  ok.SetEnabled(false);
  EXPECT_EQ(GetFocus(), first.Handle()) << "handed on to the next control in Tab order";
  ok.SetEnabled(true);
  EXPECT_EQ(GetFocus(), ok.Handle());

  ok.SetEnabled(false);
  SetFocus(memo.Handle());
  ok.SetEnabled(true);
  EXPECT_EQ(GetFocus(), memo.Handle()) << "the user moved the focus meanwhile";
}

TEST_F(ToolkitWindow, LayoutFollowsVisibilityAndTextSize) {
  const int memoTop = RectIn(memo.Handle(), page.Handle()).top;
  first.SetVisible(false);
  EXPECT_EQ(RectIn(memo.Handle(), page.Handle()).top, memoTop - 20) << "a hidden Top control frees its space";

  TPanel& line = form.Add<TPanel>(30);
  line.Place(TAlign::Top, 0, 24);
  TLabel& caption = line.Add<TLabel>(31);
  caption.Place(TAlign::Left, 0, 0);
  TLabel& rest = line.Add<TLabel>(32);
  rest.Place(TAlign::Client, 0, 0);
  // The text is set once before the baseline is measured; the later change moves the neighbour
  // without another Realign call.
  caption.SetText(L"Run");
  form.Realign();
  const int before = RectIn(rest.Handle(), line.Handle()).left;
  caption.SetText(L"Run the program now as:");
  EXPECT_GT(RectIn(rest.Handle(), line.Handle()).left, before + 20) << "the autosized label pushes its neighbour";
}

TEST_F(ToolkitWindow, GroupBoxKeepsItsCaptionClearOfItsChildren) {
  TGroupBox& group = page.Add<TGroupBox>(40);
  group.Place(TAlign::Top, 0, 80);
  group.SetText(L"Settings");
  TMemo& inside = group.Add<TMemo>(41);
  inside.Place(TAlign::Client, 0, 0);
  page.Realign();
  TEXTMETRICW tm{};
  HDC dc = GetDC(group.Handle());
  // The memo's font, selected into a DC, gives the line height that the caption needs above the
  // children.
  SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(inside.Handle(), WM_GETFONT, 0, 0)));
  GetTextMetricsW(dc, &tm);
  ReleaseDC(group.Handle(), dc);
  EXPECT_GE(RectIn(inside.Handle(), group.Handle()).top, tm.tmHeight);
  EXPECT_EQ(group.Text(), L"Settings");
}

TEST_F(ToolkitWindow, MemoShowsItsLinesAndAppendsAtTheEnd) {
  // Lines are joined with CR LF, and an empty line that is added stays as an empty entry.
  memo.SetLines({L"one", L"two"});
  memo.AddLine(L"");
  memo.AddLine(L"four");
  EXPECT_EQ(memo.Lines(), (std::vector<std::wstring>{L"one", L"two", L"", L"four"}));
  EXPECT_EQ(memo.Text(), L"one\r\ntwo\r\n\r\nfour");
  // After Clear, the first added line has no leading line break.
  memo.Clear();
  memo.AddLine(L"alone");
  EXPECT_EQ(memo.Text(), L"alone");
}

TEST_F(ToolkitWindow, AnExceptionInAHandlerReachesTheFormAndTheProgramGoesOn) {
  ok.onClick = [] { throw std::runtime_error("disk on fire"); };
  // BM_CLICK is sent directly, so the handler runs inside this call and its exception must be
  // caught before the call returns.
  SendMessageW(ok.Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(reported, L"disk on fire");
  SetFocus(first.Handle());
  Key(VK_SPACE);
  EXPECT_TRUE(first.Checked()) << "the window still works";
}

}  // namespace
