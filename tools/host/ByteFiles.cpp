/*
 * Reads and writes whole files for the host tools through C stdio, with a unique_ptr closer so any
 * early throw still closes the file. Reading appends 64 KiB chunks until fread returns 0, then
 * uses ferror to tell a read error from end of file. Writing goes to the path plus ".part" and
 * renames it only after a checked close.
 */
#include "ByteFiles.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

struct TFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFilePtr = std::unique_ptr<std::FILE, TFileCloser>;

std::runtime_error FileError(const char* what, const std::filesystem::path& path) {
  return std::runtime_error(std::string(what) + " " + path.string());
}

}  // namespace

TBytes ReadFileBytes(const std::filesystem::path& path) {
  TFilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file) throw FileError("cannot open", path);
  TBytes bytes;
  std::uint8_t chunk[65536];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  if (std::ferror(file.get())) throw FileError("cannot read", path);
  return bytes;
}

void WriteFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::filesystem::path partial = path;
  partial += ".part";
  {
    TFilePtr file(std::fopen(partial.c_str(), "wb"));
    if (!file) throw FileError("cannot create", partial);
    // An empty span skips fwrite and counts as written.
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // The handle is released before fclose so a close error can be checked, and the closer does
    // not close it a second time.
    if (!written || std::fclose(file.release()) != 0) throw FileError("cannot write", partial);
  }
  std::filesystem::rename(partial, path);
}
