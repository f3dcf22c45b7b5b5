/*
 * Builds the License page: title and subject labels at the top, the licence memo filling the rest,
 * and the acceptance check box along the bottom.
 */
#include "wizard/suFmLice.h"

#include "wizard/ControlIds.h"
#include "wizard/suForm.h"

TFramLice::TFramLice(TContainer& parent, int id)
    : TFrame(parent, id),
      lbLcTitl(AddPageTitle(*this, IdLbLcTitl)),
      lbLcSubj(AddPageSubject(*this, IdLbLcSubj)),
      mmLicens(Add<TMemo>(IdMmLicens)),
      ckLcAgre(Add<TCheckBox>(IdCkLcAgre)) {
  mmLicens.Place(TAlign::Client, 0, 0, {8, 0, 8, 0});
  // In line with the text above it.
  ckLcAgre.Place(TAlign::Bottom, 0, CheckBoxHeight, {8, 4, 8, 0});
}
