// Packs one file into a payload blob:  vt_pack INPUT BLOB
#include <cstdio>
#include <exception>

#include "BlobPacker.h"
#include "ByteFiles.h"

int main(int argc, char** argv) {
  // Any other argument count prints usage and exits with 1.
  if (argc != 3) {
    std::fprintf(stderr, "usage: vt_pack INPUT BLOB\n");
    return 1;
  }
  try {
    const TBytes data = ReadFileBytes(argv[1]);
    const TBytes blob = PackBlob(data);
    WriteFileBytes(argv[2], blob);
    // The packed figure leaves out kBlobHeaderSize, so it is the payload size, not the size of the
    // file written.
    std::printf("%s: %zu bytes packed to %zu\n", argv[1], data.size(), blob.size() - kBlobHeaderSize);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vt_pack: %s\n", error.what());
    return 1;
  }
}
