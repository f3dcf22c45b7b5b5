// Input: UTF-16 code units, two bytes each, taken as one command line.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/shStartup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::wstring text;
  for (size_t i = 0; i + 1 < size; i += 2) text += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));

  const TCmdParams cp = ParseCmdParams(text);
  if (cp.cpSelLan > 1) std::abort();
  const std::wstring& exe = cp.cpPa0Exe;
  // The program part is what stands before every switch: a trimmed piece of the text, without "/".
  if (exe.find(L'/') != std::wstring::npos) std::abort();
  if (!exe.empty() && (exe.front() <= 32 || exe.back() <= 32)) std::abort();
  if (text.find(exe) == std::wstring::npos) std::abort();
  return 0;
}
