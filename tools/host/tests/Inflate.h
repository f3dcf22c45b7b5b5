#pragma once
// An independent decoder for the tests: zlib's raw inflate, as the setup uses it.
#include <zlib.h>

#include <cstdint>
#include <span>

#include "ByteFiles.h"

struct TInflated {
  bool ended = false;         // the final block was reached
  std::size_t unusedIn = 0;   // packed bytes left after the final block
  TBytes bytes;
};

inline TInflated InflateRaw(std::span<const std::uint8_t> packed) {
  TInflated result;
  z_stream stream{};
  if (inflateInit2(&stream, -15) != Z_OK) return result;
  stream.next_in = const_cast<Bytef*>(packed.data());
  stream.avail_in = static_cast<uInt>(packed.size());
  std::uint8_t chunk[65536];
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = chunk;
    stream.avail_out = sizeof chunk;
    status = inflate(&stream, Z_NO_FLUSH);
    result.bytes.insert(result.bytes.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
  }
  result.ended = status == Z_STREAM_END;
  result.unusedIn = stream.avail_in;
  inflateEnd(&stream);
  return result;
}

inline std::uint32_t ZlibCrc32(std::span<const std::uint8_t> bytes) {
  return static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

inline std::uint32_t Le32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
