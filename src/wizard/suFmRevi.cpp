/*
 * Builds the Review page: a group filling the page holds the summary memo, painted on the group's
 * background, and the overwrite check box along its bottom.
 */
#include "wizard/suFmRevi.h"

#include "wizard/ControlIds.h"
#include "wizard/suForm.h"

TFramRevi::TFramRevi(TContainer& parent, int id)
    : TFrame(parent, id),
      lbRvTitl(AddPageTitle(*this, IdLbRvTitl)),
      gbReview(Add<TGroupBox>(IdGbReview)),
      mmReview(gbReview.Add<TMemo>(IdMmReview)),
      ckRvOvwt(gbReview.Add<TCheckBox>(IdCkRvOvwt)),
      lbRvNext(AddPageHint(*this, IdLbRvNext)) {
  gbReview.Place(TAlign::Client, 0, 0, {0, 8, 0, 0});
  gbReview.padding = GroupPadding;
  mmReview.Place(TAlign::Client, 0, 0);
  mmReview.parentColor = true;
  ckRvOvwt.Place(TAlign::Bottom, 0, CheckBoxHeight, {0, 4, 0, 0});
}
