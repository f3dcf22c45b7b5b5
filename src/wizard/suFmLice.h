#pragma once
// The License page: the licence text and the box that accepts it.
#include "toolkit/tkWidgets.h"

class TFramLice : public TFrame {
 public:
  TFramLice(TContainer& parent, int id);

  TLabel& lbLcTitl;
  TLabel& lbLcSubj;
  TMemo& mmLicens;
  TCheckBox& ckLcAgre;
};
