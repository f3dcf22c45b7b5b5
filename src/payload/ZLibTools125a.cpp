#include "payload/ZLibTools125a.h"

#include <zlib.h>

#include <algorithm>
#include <new>

#include "payload/asm_CRC32.h"

namespace {

// One bit for a length code and one for a distance code can stand for 258 bytes, so no deflate
// stream yields more than 1032 bytes per packed byte. A header that claims more is a lie, and
// refusing it early avoids allocating gigabytes for it.
constexpr uint64_t MaxInflateRatio = 1032;

class TRawInflater {
 public:
  TRawInflater() { ok_ = inflateInit2(&z_, -MAX_WBITS) == Z_OK; }
  ~TRawInflater() {
    if (ok_) inflateEnd(&z_);
  }
  TRawInflater(const TRawInflater&) = delete;
  TRawInflater& operator=(const TRawInflater&) = delete;

  // Inflates until `out` is full, the deflate stream ends or no progress is possible.
  // Returns the bytes produced, or -1 on a zlib error.
  int64_t Inflate(const uint8_t* in, uInt inLen, uint8_t* out, uInt outLen) {
    if (!ok_) return -1;
    z_.next_in = const_cast<Bytef*>(in);
    z_.avail_in = inLen;
    z_.next_out = out;
    z_.avail_out = outLen;
    while (z_.avail_out > 0) {
      const int rc = inflate(&z_, Z_NO_FLUSH);
      if (rc == Z_STREAM_END) break;
      if (rc == Z_BUF_ERROR) break;  // input used up: a short count, not a corrupt stream
      if (rc != Z_OK) return -1;
    }
    return static_cast<int64_t>(outLen - z_.avail_out);
  }

 private:
  z_stream z_{};
  bool ok_ = false;
};

uint32_t Crc32Of(const uint8_t* data, uint32_t length) {
  uint32_t acc;
  Crc32Init(acc);
  Crc32Update(data, static_cast<int32_t>(length), acc);
  return ~acc;
}

bool Decode(TMemoryStream& stream, const TBlobHeader& header) {
  if (header.bhPakSiz > MaxBlobBytes || header.bhUnpSiz > MaxBlobBytes) return false;
  const uInt packed = static_cast<uInt>(std::min<size_t>(header.bhPakSiz, stream.Size()));
  const uInt unpacked = header.bhUnpSiz;
  if (unpacked > packed * MaxInflateRatio) return false;

  std::unique_ptr<uint8_t[]> out(new uint8_t[unpacked == 0 ? 1 : unpacked]);
  if (unpacked > 0) {
    TRawInflater inflater;
    if (inflater.Inflate(stream.Data(), packed, out.get(), unpacked) != unpacked) return false;
  }
  if (Crc32Of(out.get(), unpacked) != header.bhCrcVal) return false;
  stream.Assign(std::move(out), unpacked);
  return true;
}

}  // namespace

bool DecodeBlobStream(TMemoryStream& stream, TBlobHeader header) {
  bool result = false;
  try {
    result = Decode(stream, header);
  } catch (const std::bad_alloc&) {
    result = false;
  }
  stream.SetPosition(0);
  return result;
}
