/*
 * Builds inputs for the blob decoder tests. PackTestBlob raw-deflates bytes and fills the header
 * with their CRC-32, packed size and unpacked size. The two generators give repeatable random or
 * text-like bytes from a seed, and StreamOf writes bytes into a fresh stream.
 */
#pragma once
// Test helper: packs bytes into the blob layout with zlib's raw deflate.
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "payload/ZLibTools125a.h"

struct TTestBlob {
  TBlobHeader header;
  std::vector<uint8_t> packed;
};

inline TTestBlob PackTestBlob(const std::vector<uint8_t>& bytes, int level = 9) {
  z_stream z{};
  // Negative window bits give raw deflate, with no zlib header or checksum.
  if (deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
  TTestBlob blob;
  // The buffer is sized past deflateBound so that one Z_FINISH call must finish; anything short of
  // Z_STREAM_END throws.
  blob.packed.resize(deflateBound(&z, static_cast<uLong>(bytes.size())) + bytes.size() / 64 + 1024);
  z.next_in = const_cast<Bytef*>(bytes.data());
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = blob.packed.data();
  z.avail_out = static_cast<uInt>(blob.packed.size());
  const int rc = deflate(&z, Z_FINISH);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate");
  blob.packed.resize(z.total_out);
  blob.header.bhCrcVal = static_cast<uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
  blob.header.bhPakSiz = static_cast<uint32_t>(blob.packed.size());
  blob.header.bhUnpSiz = static_cast<uint32_t>(bytes.size());
  return blob;
}

inline std::vector<uint8_t> RandomBytes(size_t n, uint64_t seed) {
  std::vector<uint8_t> out(n);
  for (auto& b : out) {
    // The same seed gives the same bytes; each step keeps only its top byte.
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    b = static_cast<uint8_t>(seed >> 56);
  }
  return out;
}

// Text-like bytes that deflate shrinks well.
inline std::vector<uint8_t> WordyBytes(size_t n, uint64_t seed) {
  static const char* const words[] = {"licence ", "Vantrel ", "setup ", "the ", "of ", "file ", "\r\n", "and "};
  std::vector<uint8_t> out;
  out.reserve(n + 16);
  while (out.size() < n) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    // The top three bits pick one of the eight words. The last word is cut so the result is
    // exactly n bytes.
    const char* w = words[seed >> 61];
    out.insert(out.end(), w, w + std::strlen(w));
  }
  out.resize(n);
  return out;
}

inline TMemoryStream StreamOf(const std::vector<uint8_t>& bytes) {
  TMemoryStream s;
  s.Write(bytes.data(), bytes.size());
  return s;
}
