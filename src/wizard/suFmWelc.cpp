/*
 * Builds the Welcome page: title and subject labels, a 48-high language group whose combo box is
 * placed by explicit coordinates instead of alignment, and a notes group whose memo fills the
 * rest.
 */
#include "wizard/suFmWelc.h"

#include "wizard/ControlIds.h"
#include "wizard/suForm.h"

TFramWelc::TFramWelc(TContainer& parent, int id)
    : TFrame(parent, id),
      lbWcTitl(AddPageTitle(*this, IdLbWcTitl)),
      lbWcSubj(AddPageSubject(*this, IdLbWcSubj)),
      gbWcLang(Add<TGroupBox>(IdGbWcLang)),
      cbWcLang(gbWcLang.Add<TComboBox>(IdCbWcLang)),
      gbWcNote(Add<TGroupBox>(IdGbWcNote)),
      mmWcNote(gbWcNote.Add<TMemo>(IdMmWcNote)),
      lbWcNext(AddPageHint(*this, IdLbWcNext)) {
  gbWcLang.Place(TAlign::Top, 0, 48);
  cbWcLang.left = 8;
  cbWcLang.top = 20;
  cbWcLang.width = 100;
  cbWcLang.height = 23;
  gbWcNote.Place(TAlign::Client, 0, 0);
  gbWcNote.padding = GroupPadding;
  mmWcNote.Place(TAlign::Client, 0, 0);
}
