#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "ByteFiles.h"

// The license file as installed: UTF-8 with byte-order mark and CRLF line ends, exactly `size` bytes.
// `source` is UTF-8 (byte-order mark optional) with LF or CRLF line ends. The text is closed by a blank
// line and a rule line of '=' whose length takes up the rest, so the source must be a little shorter
// than the target (kMinRule to kMaxRule characters of rule). Throws std::invalid_argument when the
// source is not such text or too long or too short for the target.
TBytes MakeLicenseText(std::span<const std::uint8_t> source, std::size_t size);

inline constexpr std::size_t kMinRule = 8;
inline constexpr std::size_t kMaxRule = 72;
