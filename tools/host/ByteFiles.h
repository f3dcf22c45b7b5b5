#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

using TBytes = std::vector<std::uint8_t>;

// Both throw std::runtime_error naming the file when it cannot be read or written.
TBytes ReadFileBytes(const std::filesystem::path& path);
// Writes beside the target and renames, so a failed run never leaves a complete-looking output.
void WriteFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
