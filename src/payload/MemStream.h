#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

// A growable in-memory byte stream with a position. Storage is left uninitialised until written,
// so that large payloads are not cleared just to be overwritten.
class TMemoryStream {
 public:
  size_t Size() const { return size_; }
  size_t Position() const { return pos_; }
  void SetPosition(size_t pos) { pos_ = pos < size_ ? pos : size_; }
  const uint8_t* Data() const { return buf_.get(); }

  // Copies up to `count` bytes from the position on; returns how many it copied.
  size_t Read(void* dest, size_t count);
  // Writes at the position, growing the stream as needed; throws std::bad_alloc.
  void Write(const void* src, size_t count);
  // Empties the stream and keeps its storage for reuse.
  void Clear() { size_ = pos_ = 0; }
  // Takes `bytes` as the whole contents, position 0.
  void Assign(std::unique_ptr<uint8_t[]> bytes, size_t size);

 private:
  std::unique_ptr<uint8_t[]> buf_;
  size_t size_ = 0;
  size_t capacity_ = 0;
  size_t pos_ = 0;
};
