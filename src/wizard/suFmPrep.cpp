/*
 * Builds the Prepare page: the install type label, a group with the folder label and its change
 * button, a shortcuts group, and a group of file association rows. The rows are two 19-high panels
 * that hold three check-box-and-label pairs each. The six pairs are created in a loop, with ids
 * counted up from the two base ids, and are stored by index in ckPpAsc and lbPpAsc for the form to
 * fill or hide later.
 */
#include "wizard/suFmPrep.h"

#include "wizard/ControlIds.h"
#include "wizard/suForm.h"

namespace {

TPanel& AddAssocRowPanel(TContainer& group, int id) {
  TPanel& row = group.Add<TPanel>(id);
  row.Place(TAlign::Top, 0, 19);
  return row;
}

}  // namespace

TFramPrep::TFramPrep(TContainer& parent, int id)
    : TFrame(parent, id),
      lbPpTitl(AddPageTitle(*this, IdLbPpTitl)),
      lbPpType(Add<TLabel>(IdLbPpType)),
      gbPpFold(Add<TGroupBox>(IdGbPpFold)),
      lbPpFold(gbPpFold.Add<TLabel>(IdLbPpFold)),
      btPpFold(gbPpFold.Add<TButton>(IdBtPpFold)),
      gbPpSCut(Add<TGroupBox>(IdGbPpSCut)),
      ckPpScSm(gbPpSCut.Add<TCheckBox>(IdCkPpScSm)),
      ckPpScDk(gbPpSCut.Add<TCheckBox>(IdCkPpScDk)),
      gbPpAsso(Add<TGroupBox>(IdGbPpAsso)),
      paPpAsEt(AddAssocRowPanel(gbPpAsso, IdPaPpAsEt)),
      paPpAsPg(AddAssocRowPanel(gbPpAsso, IdPaPpAsPg)),
      lbPpNext(AddPageHint(*this, IdLbPpNext)) {
  lbPpType.Place(TAlign::Top, 0, 0, {3, 8, 3, 3});
  lbPpType.ellipsis = TEllipsis::Word;

  gbPpFold.Place(TAlign::Top, 0, 49);
  gbPpFold.padding = GroupPadding;
  lbPpFold.Place(TAlign::Client, 0, 0);
  lbPpFold.autoSize = false;
  lbPpFold.verticalCenter = true;
  lbPpFold.ellipsis = TEllipsis::Path;
  btPpFold.Place(TAlign::Right, 75, 24);

  gbPpSCut.Place(TAlign::Top, 0, 44);
  gbPpSCut.padding = GroupPadding;
  ckPpScSm.Place(TAlign::Left, 169, 0);
  // The first shortcut box is shown checked and disabled, so the user cannot clear it.
  ckPpScSm.SetChecked(true);
  ckPpScSm.SetEnabled(false);
  ckPpScDk.Place(TAlign::Client, 0, 0);

  gbPpAsso.Place(TAlign::Client, 0, 0);
  gbPpAsso.padding = GroupPadding;
  for (int n = 0; n < 6; ++n) {
    // Pairs 0 to 2 go into the first panel and 3 to 5 into the second; inside a panel the check
    // box and label are docked side by side.
    TPanel& row = n < 3 ? paPpAsEt : paPpAsPg;
    TCheckBox& check = row.Add<TCheckBox>(IdCkPpAsc0 + n);
    check.Place(TAlign::Left, 17, 19);
    TLabel& label = row.Add<TLabel>(IdLbPpAsc0 + n);
    label.Place(TAlign::Left, 150, 19, {0, 0, 8, 0});
    label.autoSize = false;
    label.verticalCenter = true;
    label.ellipsis = TEllipsis::End;
    ckPpAsc[static_cast<size_t>(n)] = &check;
    lbPpAsc[static_cast<size_t>(n)] = &label;
  }
}
