#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "ByteFiles.h"

inline constexpr std::size_t kBlobHeaderSize = 12;
// The setup's reader counts bytes in signed 32-bit integers.
inline constexpr std::size_t kMaxBlobFileSize = 0x7FFFFFFF;

// A payload blob: CRC-32 of the data, packed size, unpacked size (each 32-bit little-endian), then
// one raw deflate stream whose final block ends at the end of the blob. Throws std::runtime_error
// when the data or its packed form is too large for the reader, or the encoder fails.
TBytes PackBlob(std::span<const std::uint8_t> data);
