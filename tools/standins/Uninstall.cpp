// Stand-in for the Vantrel uninstaller: it names itself and removes nothing.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  MessageBoxW(nullptr,
              L"Uninstall.exe\n\nThis is a stand-in for the uninstaller of Vantrel 4.40 (x64). "
              L"It removes nothing.",
              L"Vantrel Uninstall", MB_OK | MB_ICONINFORMATION);
  return 0;
}
