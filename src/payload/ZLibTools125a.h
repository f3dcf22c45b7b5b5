#pragma once
#include <cstdint>

#include "payload/MemStream.h"

// The first 12 bytes of a payload blob, little-endian; the raw deflate stream follows.
struct TBlobHeader {
  uint32_t bhCrcVal = 0;  // CRC-32 of the unpacked bytes
  uint32_t bhPakSiz = 0;  // packed bytes after the header
  uint32_t bhUnpSiz = 0;  // unpacked bytes
};
static_assert(sizeof(TBlobHeader) == 12);

// Blobs and files are limited to signed 32-bit sizes.
inline constexpr uint32_t MaxBlobBytes = 0x7FFFFFFF;

// On entry `stream` holds the packed bytes from position 0. Returns true when they inflate to
// exactly bhUnpSiz bytes with CRC bhCrcVal; the stream then holds those bytes. On false its
// contents are unusable. Either way its position is 0 afterwards. Never throws.
bool DecodeBlobStream(TMemoryStream& stream, TBlobHeader header);
