/*
 * Makes reproducible filler bytes from a TSplitMix64 stream by mixing runs of fresh random bytes
 * with copies of earlier output at a per-mille share of fresh bytes. MakePaddedImage pads a given
 * image up to size, and its copies may reach back into the image. MakeOpaqueData makes a head at
 * kOpaqueHeadFresh per mille, then fills the rest with fresh bytes only. The same seed, sizes and
 * shares give the same bytes.
 */
#include "StandinData.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Copies reach back at most this far, the size of deflate's window.
constexpr std::size_t kWindow = 32768;
constexpr std::size_t kMinCopy = 12;
constexpr std::size_t kMaxCopy = 268;
constexpr std::size_t kMeanCopy = (kMinCopy + kMaxCopy) / 2;
constexpr unsigned kOpaqueHeadFresh = 400;

void AppendFresh(TBytes& out, std::size_t count, TSplitMix64& random) {
  while (count > 0) {
    std::uint64_t word = random.Next();
    // Each Next gives eight bytes, low byte first; the unused high bytes of the last word are
    // dropped.
    for (int i = 0; i < 8 && count > 0; ++i, --count, word >>= 8) out.push_back(static_cast<std::uint8_t>(word));
  }
}

// Byte by byte, so that a copy may overlap its own output as deflate's matches do.
void AppendCopy(TBytes& out, std::size_t count, TSplitMix64& random) {
  // The distance lies in [1, min(size, window)]. When it is shorter than count, the copy repeats
  // itself; a distance of 1 repeats the last byte.
  const std::size_t distance = 1 + random.Below(std::min(out.size(), kWindow));
  const std::size_t from = out.size() - distance;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t byte = out[from + i];
    out.push_back(byte);
  }
}

}  // namespace

void AppendMixedData(TBytes& out, std::size_t count, unsigned freshPerMille, TSplitMix64& random) {
  if (freshPerMille > kAllFresh) throw std::invalid_argument("fresh share above 1000 per mille");
  out.reserve(out.size() + count);
  if (freshPerMille == kAllFresh) {
    AppendFresh(out, count, random);
    return;
  }
  // Fresh runs are uniform in [0, 2 * mean], with the mean that gives the asked share next to
  // copies of kMeanCopy bytes; drawn before dividing so that every share step counts.
  const std::uint64_t spread = 2 * kMeanCopy * freshPerMille + 1;
  std::size_t left = count;
  while (left > 0) {
    const std::size_t fresh = std::min<std::size_t>(left, random.Below(spread) / (kAllFresh - freshPerMille));
    AppendFresh(out, fresh, random);
    left -= fresh;
    if (left == 0) break;
    const std::size_t copy = std::min<std::size_t>(left, kMinCopy + random.Below(kMaxCopy - kMinCopy + 1));
    // Empty output has nothing to copy from, so the first copy is made of fresh bytes.
    if (out.empty())
      AppendFresh(out, copy, random);
    else
      AppendCopy(out, copy, random);
    left -= copy;
  }
}

TBytes MakePaddedImage(std::span<const std::uint8_t> image, std::size_t size, std::uint64_t seed,
                       unsigned freshPerMille) {
  if (image.size() > size) throw std::invalid_argument("program image is larger than the stand-in size");
  TBytes out(image.begin(), image.end());
  TSplitMix64 random{seed};
  AppendMixedData(out, size - image.size(), freshPerMille, random);
  return out;
}

TBytes MakeOpaqueData(std::size_t size, std::size_t headSize, std::uint64_t seed) {
  if (headSize > size) throw std::invalid_argument("head larger than the stand-in size");
  TBytes out;
  TSplitMix64 random{seed};
  AppendMixedData(out, headSize, kOpaqueHeadFresh, random);
  AppendMixedData(out, size - headSize, kAllFresh, random);
  return out;
}
