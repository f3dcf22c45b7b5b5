#include "BlobPacker.h"

#include <libdeflate.h>

#include <memory>
#include <stdexcept>
#include <utility>

namespace {

// libdeflate's strongest level: a little smaller than zlib's best at a build-time cost we accept,
// and it still emits stored blocks where data does not compress, which keeps the setup's inflate fast.
constexpr int kLevel = 12;

// libdeflate stores inputs this short verbatim (5 bytes of block overhead); a fixed-code block of
// literals is shorter for them, e.g. 5 instead of 8 bytes for a lone byte-order mark.
constexpr std::size_t kShortInput = 64;

struct TCompressorFree {
  void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};
using TCompressorPtr = std::unique_ptr<libdeflate_compressor, TCompressorFree>;

class TBitWriter {
 public:
  // Deflate packs bits from the least significant end of each byte.
  void Put(std::uint32_t bits, int count) {
    for (int i = 0; i < count; ++i) {
      if (used_ % 8 == 0) bytes_.push_back(0);
      bytes_.back() |= static_cast<std::uint8_t>(((bits >> i) & 1u) << (used_ % 8));
      ++used_;
    }
  }
  // Huffman codes go out most significant bit first.
  void PutCode(std::uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) Put((code >> i) & 1u, 1);
  }
  TBytes Take() { return std::move(bytes_); }

 private:
  TBytes bytes_;
  std::size_t used_ = 0;
};

// One final block with the fixed Huffman codes, holding every byte as a literal.
TBytes EncodeFixedLiterals(std::span<const std::uint8_t> data) {
  TBitWriter out;
  out.Put(1, 1);  // final block
  out.Put(1, 2);  // fixed codes
  for (const std::uint8_t byte : data) {
    if (byte < 144)
      out.PutCode(0x30u + byte, 8);
    else
      out.PutCode(0x190u + (byte - 144u), 9);
  }
  out.PutCode(0, 7);  // end of block
  return out.Take();
}

TBytes EncodeLibdeflate(std::span<const std::uint8_t> data) {
  TCompressorPtr compressor(libdeflate_alloc_compressor(kLevel));
  if (!compressor) throw std::runtime_error("cannot create the deflate encoder");
  TBytes packed(libdeflate_deflate_compress_bound(compressor.get(), data.size()));
  const std::size_t size =
      libdeflate_deflate_compress(compressor.get(), data.data(), data.size(), packed.data(), packed.size());
  if (size == 0) throw std::runtime_error("deflate encoder failed");
  packed.resize(size);
  return packed;
}

TBytes EncodeRawDeflate(std::span<const std::uint8_t> data) {
  TBytes packed = EncodeLibdeflate(data);
  if (data.size() <= kShortInput) {
    TBytes literals = EncodeFixedLiterals(data);
    if (literals.size() < packed.size()) return literals;
  }
  return packed;
}

void PutLe32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

TBytes PackBlob(std::span<const std::uint8_t> data) {
  if (data.size() > kMaxBlobFileSize) throw std::runtime_error("file too large for a payload blob");
  const TBytes packed = EncodeRawDeflate(data);
  if (packed.size() > kMaxBlobFileSize) throw std::runtime_error("packed data too large for a payload blob");

  TBytes blob(kBlobHeaderSize);
  PutLe32(blob.data(), libdeflate_crc32(0, data.data(), data.size()));
  PutLe32(blob.data() + 4, static_cast<std::uint32_t>(packed.size()));
  PutLe32(blob.data() + 8, static_cast<std::uint32_t>(data.size()));
  blob.insert(blob.end(), packed.begin(), packed.end());
  return blob;
}
