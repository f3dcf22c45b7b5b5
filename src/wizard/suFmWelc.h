#pragma once
// The Welcome page: what is installed, the language of the wizard, and the installation notes.
#include "toolkit/tkWidgets.h"

class TFramWelc : public TFrame {
 public:
  TFramWelc(TContainer& parent, int id);

  TLabel& lbWcTitl;
  TLabel& lbWcSubj;
  TGroupBox& gbWcLang;
  TComboBox& cbWcLang;
  TGroupBox& gbWcNote;
  TMemo& mmWcNote;
  TLabel& lbWcNext;
};
