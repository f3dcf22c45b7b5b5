// Makes one payload stand-in file, byte for byte the same on every run.
//   vt_standin bom OUT                               byte-order mark only
//   vt_standin license SOURCE SIZE OUT               license text brought to SIZE
//   vt_standin padded IMAGE SIZE SEED FRESH OUT      program image brought to SIZE
//   vt_standin opaque SIZE HEAD SEED OUT             barely packable data
#include <charconv>
#include <cstdio>
#include <exception>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ByteFiles.h"
#include "LicenseText.h"
#include "StandinData.h"

namespace {

std::uint64_t ParseNumber(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty())
    throw std::invalid_argument("not a number: " + std::string(text));
  return value;
}

unsigned ParseShare(std::string_view text) {
  const std::uint64_t value = ParseNumber(text);
  if (value > kAllFresh) throw std::invalid_argument("share above 1000 per mille: " + std::string(text));
  return static_cast<unsigned>(value);
}

TBytes Make(std::span<char*> args) {
  const std::string_view kind = args.empty() ? std::string_view() : args[0];
  if (kind == "bom" && args.size() == 2) return {0xEF, 0xBB, 0xBF};
  if (kind == "license" && args.size() == 4) return MakeLicenseText(ReadFileBytes(args[1]), ParseNumber(args[2]));
  if (kind == "padded" && args.size() == 6)
    return MakePaddedImage(ReadFileBytes(args[1]), ParseNumber(args[2]), ParseNumber(args[3]), ParseShare(args[4]));
  if (kind == "opaque" && args.size() == 5)
    return MakeOpaqueData(ParseNumber(args[1]), ParseNumber(args[2]), ParseNumber(args[3]));
  throw std::invalid_argument(
      "usage: vt_standin bom OUT | license SOURCE SIZE OUT | padded IMAGE SIZE SEED FRESH OUT | "
      "opaque SIZE HEAD SEED OUT");
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::span<char*> args(argv + 1, static_cast<std::size_t>(argc - 1));
    const TBytes bytes = Make(args);
    WriteFileBytes(args.back(), bytes);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vt_standin: %s\n", error.what());
    return 1;
  }
}
