#include <cstdlib>
#include <exception>
#include <string>

#include "core/shGlobal.h"
#include "core/shStartup.h"
#include "services/WinCalls.h"
#include "toolkit/tkForm.h"
#include "wizard/suForm.h"

#include <commctrl.h>

// The setup's own command line, parsed for the record; its switches change nothing.
TCmdParams CmdParams;

namespace {

void ReportUnhandled(const char* message) {
  std::wstring text = L"Exception: ";
  for (const char* p = message; *p != '\0'; ++p) text += static_cast<wchar_t>(static_cast<unsigned char>(*p));
  MessageBoxW(nullptr, text.c_str(), L"Setup", MB_OK | MB_ICONERROR);
}

}  // namespace

// The library's default terminate handler prints the demangled type of the exception, which links
// a demangler and printf (about 100 KB) into the setup. Every entry point of the setup catches its
// exceptions, so termination never has anything to report.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  try {
    CmdParams = ParseCmdParams(GetCommandLineW());
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    // The window owns the taskbar button: it is the only top-level window and has no owner.
    TfmSetup setup;
    setup.Show();
    RunMessageLoop(setup.Form());
  } catch (const std::exception& e) {
    ReportUnhandled(e.what());
  }
  return 0;
}
