// Input: a 12-byte blob header (zero-padded when shorter) followed by the packed bytes.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "payload/ZLibTools125a.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TBlobHeader header;
  uint8_t raw[sizeof header] = {};
  std::memcpy(raw, data, size < sizeof raw ? size : sizeof raw);
  std::memcpy(&header, raw, sizeof header);
  const size_t rest = size > sizeof header ? size - sizeof header : 0;

  TMemoryStream stream;
  if (rest > 0) stream.Write(data + sizeof header, rest);
  const bool ok = DecodeBlobStream(stream, header);
  if (stream.Position() != 0) std::abort();
  if (ok) {
    // A success must be the file the header describes.
    if (stream.Size() != header.bhUnpSiz) std::abort();
    const uLong crc = crc32(0, stream.Data(), static_cast<uInt>(stream.Size()));
    if (crc != header.bhCrcVal) std::abort();
  }
  return 0;
}
