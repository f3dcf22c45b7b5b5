#pragma once
// The Prepare page: installation type and folder, shortcuts, and the rows of file associations.
#include <array>

#include "toolkit/tkWidgets.h"

class TFramPrep : public TFrame {
 public:
  TFramPrep(TContainer& parent, int id);

  TLabel& lbPpTitl;
  TLabel& lbPpType;
  TGroupBox& gbPpFold;
  TLabel& lbPpFold;
  TButton& btPpFold;
  TGroupBox& gbPpSCut;
  TCheckBox& ckPpScSm;
  TCheckBox& ckPpScDk;
  TGroupBox& gbPpAsso;
  TPanel& paPpAsEt;  // association rows 0..2
  TPanel& paPpAsPg;  // association rows 3..5
  std::array<TCheckBox*, 6> ckPpAsc{};
  std::array<TLabel*, 6> lbPpAsc{};
  TLabel& lbPpNext;
};
