/*
 * Builds the data of the uninstall and application-path registry values from the version and
 * payload tables. RegValueText gives the strings for cases 0 to 8 and RegValueNumber the numbers
 * for cases 9 to 15, both chosen by a RegValues entry's rvIdx.
 */
#include "core/appGlobal.h"

#include "core/appVersion.h"
#include "core/suGlobal.h"
#include "services/shUtiTools.h"

std::wstring VersionText(uint32_t major, uint32_t minor) {
  std::wstring minorText = IntToText(static_cast<int32_t>(minor));
  // A one-digit minor gets a leading zero, so 4 and 5 give "4.05"; 40 stays "4.40" and 100 stays
  // "4.100".
  if (minorText.size() == 1) {
    minorText.insert(0, 1, L'0');
  }
  return IntToText(static_cast<int32_t>(major)) + L'.' + minorText;
}

std::wstring RegValueText(int index, uint8_t language, const std::wstring& folder) {
  const std::wstring base = AddBackslash(folder);
  switch (index) {
    case 0:
      return base + PayloadFiles[0].flFilNam;
    case 1:
      // The program's path followed by ",0", the form of an icon location that names the icon at
      // index 0 in that file.
      return base + PayloadFiles[0].flFilNam + L",0";
    case 2:
      return std::wstring(ProductName) + L" v" + VersionText(VerMajor, VerMinor) + L' ' + PlatformText;
    case 3:
      return VersionText(VerMajor, VerMinor);
    case 4:
      return ProductWebAddress;
    case 5:
      return UtcDateText();
    case 6:
      return base;
    case 7:
      return L"Corvanel";
    case 8: {
      // The language switch is read back by the next setup; English is the default and leaves none.
      std::wstring command = base + PayloadFiles[7].flFilNam;
      if (language == LangGerman) {
        command += L" /l:" + IntToText(language);
      }
      return command;
    }
    default:
      return {};
  }
}

uint32_t RegValueNumber(int index, int64_t total) {
  switch (index) {
    case 9:
      // The payload is far below 4 GiB, so the low 32 bits carry the whole size.
      return static_cast<uint32_t>(total) / 1024;
    case 10:
      return 1033;
    case 11:
    case 12:
      return 1;
    case 13:
      // Major in the top byte, minor in the next byte, build in the low 16 bits: 4, 40, 4400 gives
      // 67,108,864 + 2,621,440 + 4400 = 69,734,704. ReadInstalledInfo splits it the same way, so a
      // build above 65535 would spill into the minor.
      return (VerMajor << 24) + (VerMinor << 16) + VerBuild;
    case 14:
      return VerMajor;
    case 15:
      return VerMinor;
    default:
      return 0;
  }
}
