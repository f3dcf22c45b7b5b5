/*
 * Builds the Finish page's controls. A panel filling the page holds the progress memo and, along
 * its bottom, a 32-high row with the run check box, its caption label and a label for the user
 * name. The controls are created in member order in the initializer list, each inside its
 * container, and the body then sets their alignment and label options.
 */
#include "wizard/suFmFini.h"

#include "wizard/ControlIds.h"
#include "wizard/suForm.h"

TFramFini::TFramFini(TContainer& parent, int id)
    : TFrame(parent, id),
      lbFiTitl(AddPageTitle(*this, IdLbFiTitl)),
      paFinish(Add<TPanel>(IdPaFinish)),
      mmFiProg(paFinish.Add<TMemo>(IdMmFiProg)),
      paFiExec(paFinish.Add<TPanel>(IdPaFiExec)),
      ckFiExec(paFiExec.Add<TCheckBox>(IdCkFiExec)),
      lbFiExec(paFiExec.Add<TLabel>(IdLbFiExec)),
      lbFiUser(paFiExec.Add<TLabel>(IdLbFiUser)),
      lbFiNext(AddPageHint(*this, IdLbFiNext)) {
  paFinish.Place(TAlign::Client, 0, 0, {0, 8, 0, 0});
  mmFiProg.Place(TAlign::Client, 0, 0, {8, 8, 8, 0});
  paFiExec.Place(TAlign::Bottom, 0, 32);
  // In line with the progress text above.
  ckFiExec.Place(TAlign::Left, 17, 0, {8, 0, 0, 0});
  lbFiExec.Place(TAlign::Left, 0, 0);
  lbFiExec.autoSize = true;
  lbFiExec.verticalCenter = true;
  lbFiUser.Place(TAlign::Client, 0, 0);
  lbFiUser.autoSize = false;
  lbFiUser.verticalCenter = true;
  // A name too long for the row is cut at its end with an ellipsis, and it stays on one line.
  lbFiUser.ellipsis = TEllipsis::End;
}
