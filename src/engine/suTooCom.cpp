/*
 * Starts COM for the thread on construction and ends it on destruction only after an accepted
 * start.
 */
#include "engine/suTooCom.h"

TComApartment::TComApartment() {
  const HRESULT hr = WinApi.CoInitialize(nullptr);
  started_ = hr == S_OK || hr == S_FALSE;
}

TComApartment::~TComApartment() {
  if (started_) WinApi.CoUninitialize();
}
