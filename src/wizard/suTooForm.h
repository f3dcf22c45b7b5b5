#pragma once
// Routines that the wizard's window and pages call: the payload texts it shows, the rule for an
// acceptable installation folder and the byte count of the review.
#include <cstdint>
#include <string>
#include <vector>

// Replaces lines with the text of payload entry n (resource 128 + n), UTF-8 without its byte-order
// mark, split into lines at CR LF, CR or LF. False, with lines empty, when the resource is missing
// or damaged or memory runs out.
bool LoadPayloadText(std::vector<std::wstring>& lines, uint8_t n);

// True when the folder, made absolute, lies strictly inside the Program Files folder. The
// comparison ignores the case of A..Z only; short 8.3 names are not expanded. False for a full path
// of 261 characters or more and when Windows does not give the Program Files folder.
bool CheckInstallFolder(const std::wstring& folder);

// The value rounded to a whole number (halves away from zero), its digits grouped by threes with
// the user's thousands separator, a "-" in front when negative. Empty when the value is not finite
// or does not fit into 64 bits.
std::wstring FormatByteCount(double value);
