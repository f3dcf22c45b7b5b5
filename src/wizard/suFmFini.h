#pragma once
// The Finish page: the progress of the installation and the choice to start the program.
#include "toolkit/tkWidgets.h"

class TFramFini : public TFrame {
 public:
  TFramFini(TContainer& parent, int id);

  TLabel& lbFiTitl;
  TPanel& paFinish;
  TMemo& mmFiProg;
  TPanel& paFiExec;
  TCheckBox& ckFiExec;
  TLabel& lbFiExec;
  TLabel& lbFiUser;
  TLabel& lbFiNext;
};
