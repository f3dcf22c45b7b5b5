#pragma once
#include "services/WinCalls.h"

// COM for the calling thread for the lifetime of the object: CoInitialize at construction, and
// CoUninitialize exactly once at destruction when the start was accepted (S_OK or S_FALSE).
class TComApartment {
 public:
  TComApartment();
  ~TComApartment();
  TComApartment(const TComApartment&) = delete;
  TComApartment& operator=(const TComApartment&) = delete;
  bool started() const { return started_; }

 private:
  bool started_;
};

// Owns one COM reference.
template <class T>
class TComRef {
 public:
  TComRef() = default;
  ~TComRef() {
    if (p_ != nullptr) p_->Release();
  }
  TComRef(const TComRef&) = delete;
  TComRef& operator=(const TComRef&) = delete;
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  void** out() { return reinterpret_cast<void**>(&p_); }

 private:
  T* p_ = nullptr;
};
