#pragma once
// The Review page: the summary of the choices, the review's result, and the permission to replace
// files that are there already.
#include "toolkit/tkWidgets.h"

class TFramRevi : public TFrame {
 public:
  TFramRevi(TContainer& parent, int id);

  TLabel& lbRvTitl;
  TGroupBox& gbReview;
  TMemo& mmReview;
  TCheckBox& ckRvOvwt;
  TLabel& lbRvNext;
};
