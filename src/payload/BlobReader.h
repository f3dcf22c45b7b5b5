#pragma once
#include "payload/ZLibTools125a.h"
#include "services/WinCalls.h"

// Resource ids of the payload blobs: PayloadFiles index + PayloadResourceBase.
inline constexpr int PayloadResourceBase = 128;

// Reads the RT_RCDATA blob `id` of `module` (nullptr: this program) into `stream` and decodes it.
// On true `stream` holds the file's bytes and `header` the blob's header. False when the resource
// is missing or shorter than a header, memory runs out or the blob does not decode.
bool ReadPayloadBlob(HMODULE module, int id, TMemoryStream& stream, TBlobHeader& header);
