/*
 * Reads, writes and replaces the contents of one buffer whose capacity may exceed its used size.
 */
#include "payload/MemStream.h"

#include <algorithm>
#include <cstring>

size_t TMemoryStream::Read(void* dest, size_t count) {
  const size_t n = std::min(count, size_ - pos_);
  if (n > 0) std::memcpy(dest, buf_.get() + pos_, n);
  pos_ += n;
  return n;
}

void TMemoryStream::Write(const void* src, size_t count) {
  if (count == 0) return;
  const size_t end = pos_ + count;
  if (end > capacity_) {
    // Grows by at least half: a capacity of 100 and a write ending at 120 give 150.
    const size_t grown = std::max(end, capacity_ + capacity_ / 2);
    std::unique_ptr<uint8_t[]> bigger(new uint8_t[grown]);
    // Only the used bytes move to the new buffer; the rest stays uninitialised.
    if (size_ > 0) std::memcpy(bigger.get(), buf_.get(), size_);
    buf_ = std::move(bigger);
    capacity_ = grown;
  }
  std::memcpy(buf_.get() + pos_, src, count);
  pos_ = end;
  size_ = std::max(size_, end);
}

void TMemoryStream::Assign(std::unique_ptr<uint8_t[]> bytes, size_t size) {
  buf_ = std::move(bytes);
  size_ = capacity_ = size;
  pos_ = 0;
}
