// Decoding the payload blobs through DecodeBlobStream against plain zlib (raw inflate + crc32) on
// the same blobs, and Crc32Update against zlib's crc32. Prints the figures, then the ratios.
// Usage: decode_bench BLOB_DIR [benchmark options]
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "payload/asm_CRC32.h"
#include "payload/ZLibTools125a.h"

namespace {

// One blob file: the first 12 bytes, copied byte for byte into the header, then the packed data.
struct TBlob {
  TBlobHeader header;
  std::vector<uint8_t> packed;
};

// LoadBlobs fills this once, before any benchmark is registered, and both decode benchmarks read
// it.
std::vector<TBlob> Blobs;

bool LoadBlobs(const std::string& dir) {
  // Eight files, blob128.bin to blob135.bin. A missing file or one shorter than 12 bytes fails the
  // whole load, and main then stops.
  for (int id = 128; id <= 135; ++id) {
    std::ifstream in(dir + "/blob" + std::to_string(id) + ".bin", std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() < 12) return false;
    TBlob blob;
    std::memcpy(&blob.header, bytes.data(), 12);
    blob.packed.assign(bytes.begin() + 12, bytes.end());
    Blobs.push_back(std::move(blob));
  }
  return true;
}

// The unpacked bytes of one pass over all blobs, used to report throughput.
int64_t TotalUnpacked() {
  int64_t total = 0;
  for (const auto& b : Blobs) total += b.header.bhUnpSiz;
  return total;
}

void DecodeBlobStreamAll(benchmark::State& state) {
  TMemoryStream stream;
  for (auto _ : state) {
    for (const auto& b : Blobs) {
      stream.Clear();
      stream.Write(b.packed.data(), b.packed.size());
      // SkipWithError marks the run as failed, so TRatioReporter leaves it out of the ratios.
      if (!DecodeBlobStream(stream, b.header)) state.SkipWithError("a blob did not decode");
      benchmark::DoNotOptimize(stream.Data());
    }
  }
  state.SetBytesProcessed(state.iterations() * TotalUnpacked());
}

void ZlibInflateCrcAll(benchmark::State& state) {
  std::vector<uint8_t> out;
  for (auto _ : state) {
    for (const auto& b : Blobs) {
      out.resize(b.header.bhUnpSiz + 1);
      z_stream z{};
      // Negative window bits select raw deflate data without a zlib header. The CRC comparison
      // below is the only check that the output is right.
      inflateInit2(&z, -MAX_WBITS);
      z.next_in = const_cast<Bytef*>(b.packed.data());
      z.avail_in = static_cast<uInt>(b.packed.size());
      z.next_out = out.data();
      z.avail_out = b.header.bhUnpSiz;
      inflate(&z, Z_FINISH);
      const uLong crc = crc32(0, out.data(), static_cast<uInt>(z.total_out));
      inflateEnd(&z);
      if (crc != b.header.bhCrcVal) state.SkipWithError("a blob did not decode");
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(state.iterations() * TotalUnpacked());
}

// 4 MiB of pseudo-random bytes, built once on first use, by a linear congruential step that keeps
// the top byte of each state. Every CRC benchmark hashes a prefix of it.
const std::vector<uint8_t>& CrcBuffer() {
  static const std::vector<uint8_t> buffer = [] {
    std::vector<uint8_t> b(4 << 20);
    uint64_t x = 1;
    for (auto& v : b) v = static_cast<uint8_t>((x = x * 6364136223846793005ull + 1) >> 56);
    return b;
  }();
  return buffer;
}

void Crc32UpdateBench(benchmark::State& state) {
  const auto& buf = CrcBuffer();
  // The byte count comes from the benchmark's argument, and each iteration hashes that prefix in a
  // single Crc32Update call.
  const auto n = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    uint32_t acc;
    Crc32Init(acc);
    Crc32Update(buf.data(), n, acc);
    benchmark::DoNotOptimize(acc);
  }
  state.SetBytesProcessed(state.iterations() * n);
}

void ZlibCrc32Bench(benchmark::State& state) {
  const auto& buf = CrcBuffer();
  const auto n = static_cast<uInt>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(crc32(0, buf.data(), n));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(n));
}

// The baseline does one table lookup per byte over the same buffer, with no final inversion. It
// measures speed only.
void TableByteLoopBench(benchmark::State& state) {
  const auto& buf = CrcBuffer();
  const auto n = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    uint32_t acc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) acc = (acc >> 8) ^ Crc32Table[(acc ^ buf[i]) & 0xFF];
    benchmark::DoNotOptimize(acc);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(n));
}

// Keeps each run's time per iteration so that the ratios can be printed at the end.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // Only plain iteration runs without an error are kept, keyed by their full name (for example
    // "Crc32UpdateBench/4096"), so aggregate rows are left out.
    for (const auto& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) seconds_[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    PrintRatio("DecodeBlobStream time / zlib inflate+crc32 time", "DecodeBlobStreamAll", "ZlibInflateCrcAll",
               "goal: at most 1.15");
    // The CRC lines are speed ratios: the zlib time divided by the Crc32Update time. For example,
    // 2.0 ms against 1.6 ms prints 1.250.
    for (const char* size : {"4096", "65536", "4194304"}) {
      PrintRatio((std::string("Crc32Update speed / zlib crc32 speed, ") + size + " bytes").c_str(),
                 std::string("ZlibCrc32Bench/") + size, std::string("Crc32UpdateBench/") + size, "goal: at least 1.0");
    }
    PrintRatio("Crc32Update speed / one-lookup-a-byte table loop speed, 4194304 bytes", "TableByteLoopBench/4194304",
               "Crc32UpdateBench/4194304", "");
  }

 private:
  void PrintRatio(const char* what, const std::string& numerator, const std::string& denominator, const char* goal) {
    const auto n = seconds_.find(numerator), d = seconds_.find(denominator);
    // A pair with a missing or errored run, or a zero time, prints no line.
    if (n == seconds_.end() || d == seconds_.end() || d->second <= 0) return;
    std::printf("ratio  %-72s %6.3f  %s\n", what, n->second / d->second, goal);
  }
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || !LoadBlobs(argv[1])) {
    std::fprintf(stderr, "usage: decode_bench BLOB_DIR [benchmark options]; BLOB_DIR holds blob128.bin..blob135.bin\n");
    return 2;
  }
  // BLOB_DIR is removed before benchmark::Initialize sees the arguments. For example,
  // "decode_bench dir --benchmark_filter=X" becomes "decode_bench --benchmark_filter=X".
  argv[1] = argv[0];
  --argc;
  ++argv;
  benchmark::RegisterBenchmark("DecodeBlobStreamAll", DecodeBlobStreamAll)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ZlibInflateCrcAll", ZlibInflateCrcAll)->Unit(benchmark::kMillisecond);
  // Both CRC benchmarks get the same three sizes, and 4 << 20 is 4194304. These are exactly the
  // names that Finalize looks up.
  for (auto* b : {benchmark::RegisterBenchmark("Crc32UpdateBench", Crc32UpdateBench),
                  benchmark::RegisterBenchmark("ZlibCrc32Bench", ZlibCrc32Bench)})
    b->Arg(4096)->Arg(65536)->Arg(4 << 20);
  benchmark::RegisterBenchmark("TableByteLoopBench", TableByteLoopBench)->Arg(4 << 20);
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
