/*
 * Copies a payload resource, minus its 12-byte header, into a stream and hands it to
 * DecodeBlobStream for inflating and checking.
 */
#include "payload/BlobReader.h"

#include <cstring>
#include <new>

bool ReadPayloadBlob(HMODULE module, int id, TMemoryStream& stream, TBlobHeader& header) {
  HRSRC info = WinApi.FindResourceW(module, MAKEINTRESOURCEW(id), RT_RCDATA);
  if (info == nullptr) return false;
  HGLOBAL loaded = WinApi.LoadResource(module, info);
  const auto* bytes = loaded ? static_cast<const uint8_t*>(WinApi.LockResource(loaded)) : nullptr;
  const DWORD size = WinApi.SizeofResource(module, info);
  if (bytes == nullptr || size < sizeof(TBlobHeader)) return false;

  // memcpy because the resource bytes need not be aligned for a TBlobHeader.
  std::memcpy(&header, bytes, sizeof header);
  try {
    stream.Clear();
    stream.Write(bytes + sizeof header, size - sizeof header);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return DecodeBlobStream(stream, header);
}
