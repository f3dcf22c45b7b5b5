// Shortcuts through the shell's own link object, read back through it, in Wine's common Start
// menu and desktop.
#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <vector>

#include "engine/EngineFixtures.h"
#include "engine/suTooCuts.h"

namespace {

using namespace engine_test;

// The target ends with a backslash, so the file names below are simply appended to it.
const std::wstring Target = L"D:\\Tools\\Vantrel\\";

// The expected link changes only in its description text, which depends on the language. German
// gets the German text and every other value gets the English one.
TLinkInfo ProgramLink(uint8_t language) {
  return {true, Target + L"Vantrel.exe", Target,
          language == LangGerman ? L"Analysiert komprimierte Dateien." : L"Analysis compressed files."};
}

TLinkInfo HelpLink(uint8_t language) {
  return {true, Target + L"Vantrel.chm", Target,
          language == LangGerman ? L"Vantrel: Benutzerhandbuch englisch" : L"Vantrel: English manual"};
}

// How often the step started and ended COM; both calls stay real.
struct TComCalls {
  int initialized = 0;
  int uninitialized = 0;
};
TComCalls comCalls;

// The call is counted and then forwarded to the real CoInitialize, so COM really starts.
HRESULT WINAPI CountedInitialize(LPVOID reserved) {
  ++comCalls.initialized;
  return ::CoInitialize(reserved);
}

void WINAPI CountedUninitialize() {
  ++comCalls.uninitialized;
  ::CoUninitialize();
}

class TComWatch {
 public:
  // Both overrides are installed first, and then the counters are reset, so each watch counts only
  // the calls made during its own lifetime.
  TComWatch() : init_(&TWinCalls::CoInitialize, &CountedInitialize), uninit_(&TWinCalls::CoUninitialize, &CountedUninitialize) {
    comCalls = {};
  }

 private:
  TWinCallOverride<decltype(&::CoInitialize)> init_;
  TWinCallOverride<decltype(&::CoUninitialize)> uninit_;
};

class Shortcuts : public testing::Test {
 protected:
  static TNewSetup Choices(bool desktop, uint8_t language) {
    TNewSetup ns = AcceptedSetup(Target);
    ns.nsCutDsk = desktop;
    ns.nsLangua = language;
    return ns;
  }

  TProductTraces traces_;
};

TEST_F(Shortcuts, LinksAndNotificationsByChoice) {
  const std::wstring desktop = KnownFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
  const std::wstring menu = StartMenuFolder();
  const struct {
    const char* what;
    bool wanted;
    uint8_t language;
    bool menuBefore;  // the Start-menu folder exists, with an old shortcut and a file of the user's
    bool desktopUnknown;
    bool result;
    bool desktopLink;
    std::vector<TNotification> notifications;
  } cases[] = {
      {"desktop wanted", true, LangEnglish, false, false, true, true,
       {{SHCNE_MKDIR, menu}, {SHCNE_UPDATEDIR, desktop}, {SHCNE_UPDATEDIR, menu}}},
      {"German into an existing folder", false, LangGerman, true, false, true, false, {{SHCNE_UPDATEDIR, menu}}},
      {"desktop wanted but unknown", true, LangEnglish, false, true, false, false,
       {{SHCNE_MKDIR, menu}, {SHCNE_UPDATEDIR, menu}}},
      {"desktop unknown, not wanted", false, LangEnglish, true, true, true, false, {{SHCNE_UPDATEDIR, menu}}},
  };
  for (const auto& c : cases) {
    RemoveProductTraces();
    if (c.menuBefore) {
      fs::create_directory(menu);
      // The file has the link's name but is not a shell link. It must be replaced by a real link,
      // while Notes.txt stays and is the one extra file counted below.
      PutFile(menu + L"\\Vantrel.lnk", "no shell link");
      PutFile(menu + L"\\Notes.txt", "the user's");
    }
    std::optional<TFoldersUnknown<CSIDL_COMMON_DESKTOPDIRECTORY>> noDesktop;
    if (c.desktopUnknown) noDesktop.emplace();
    // The listener starts after the setup files are written, so it receives only what
    // CreateShortcuts sends.
    const TShellListener shell;

    EXPECT_EQ(CreateShortcuts(Choices(c.wanted, c.language)), c.result) << c.what;
    EXPECT_EQ(ReadLink(menu + L"\\Vantrel.lnk"), ProgramLink(c.language)) << c.what;
    EXPECT_EQ(ReadLink(menu + L"\\Help.lnk"), HelpLink(c.language)) << c.what;
    EXPECT_EQ(FilesBesides(menu, {L"Vantrel.lnk", L"Help.lnk"}).size(), c.menuBefore ? 1u : 0u) << c.what;
    EXPECT_EQ(fs::exists(DesktopLink()), c.desktopLink) << c.what;
    EXPECT_FALSE(fs::exists(desktop + L"\\Help.lnk")) << c.what << ": only the program gets a desktop copy";
    if (c.desktopLink) {
      EXPECT_EQ(ReadLink(DesktopLink()), ProgramLink(c.language)) << c.what;
    }
    EXPECT_EQ(shell.received(), c.notifications) << c.what;
  }
}

BOOL WINAPI RefusedFolder(LPCWSTR, LPSECURITY_ATTRIBUTES) {
  ::SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

// The Start-menu folder either cannot be found or is refused when creating it. In both cases
// CoInitialize is never called, so the folder is settled before COM starts.
TEST_F(Shortcuts, NoFolderNoComNoLinks) {
  const TComWatch com;
  {
    const TFoldersUnknown<CSIDL_COMMON_PROGRAMS> noPrograms;
    EXPECT_FALSE(CreateShortcuts(Choices(true, LangEnglish)));
  }
  {
    const TWinCallOverride refused(&TWinCalls::CreateDirectoryW, &RefusedFolder);
    EXPECT_FALSE(CreateShortcuts(Choices(true, LangEnglish)));
  }
  EXPECT_FALSE(fs::exists(StartMenuFolder()));
  EXPECT_FALSE(fs::exists(DesktopLink()));
  EXPECT_EQ(comCalls.initialized, 0);
}

HRESULT WINAPI NoShellLink(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID* object) {
  *object = nullptr;
  return REGDB_E_CLASSNOTREG;
}

// COM as the thread already has it: an apartment of the same kind is joined and left once, one of
// the other kind refuses the step; a missing link class throws, and COM is still left.
TEST_F(Shortcuts, ComIsStartedAndEndedOnceForTheStep) {
  {
    // The thread already has a single-threaded apartment, so the step's CoInitialize only joins
    // it. The step still pairs that with exactly one CoUninitialize.
    ASSERT_EQ(::CoInitialize(nullptr), S_OK);
    const TComWatch com;
    EXPECT_TRUE(CreateShortcuts(Choices(false, LangEnglish)));
    EXPECT_EQ(comCalls.uninitialized, 1);
    // The test's own apartment is still there.
    EXPECT_EQ(::CoInitialize(nullptr), S_FALSE);
    ::CoUninitialize();
    ::CoUninitialize();
  }
  RemoveProductTraces();
  {
    // A multithreaded apartment makes the step's CoInitialize fail. That failed start is not
    // paired with an uninitialize, and the folder that was already made stays empty.
    ASSERT_EQ(::CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    const TComWatch com;
    EXPECT_FALSE(CreateShortcuts(Choices(false, LangEnglish)));
    EXPECT_EQ(comCalls.initialized, 1);
    EXPECT_EQ(comCalls.uninitialized, 0);
    ::CoUninitialize();
    EXPECT_TRUE(fs::is_directory(StartMenuFolder()));
    EXPECT_TRUE(fs::is_empty(StartMenuFolder()));
  }
  RemoveProductTraces();
  {
    const TComWatch com;
    // With the shell link class missing, the step throws. COM is still ended once, and no link is
    // left in the menu or on the desktop.
    const TWinCallOverride missing(&TWinCalls::CoCreateInstance, &NoShellLink);
    EXPECT_THROW(CreateShortcuts(Choices(true, LangEnglish)), std::exception);
    EXPECT_EQ(comCalls.initialized, 1);
    EXPECT_EQ(comCalls.uninitialized, 1);
    EXPECT_TRUE(fs::is_empty(StartMenuFolder()));
    EXPECT_FALSE(fs::exists(DesktopLink()));
  }
}

// Any file with the link's name counts as a shortcut, and an unknown desktop folder makes the
// answer false.
TEST_F(Shortcuts, DesktopShortcutExistsLooksOnTheCommonDesktop) {
  EXPECT_FALSE(DesktopShortcutExists());
  PutFile(DesktopLink(), "any file of that name");
  EXPECT_TRUE(DesktopShortcutExists());
  const TFoldersUnknown<CSIDL_COMMON_DESKTOPDIRECTORY> noDesktop;
  EXPECT_FALSE(DesktopShortcutExists());
}

}  // namespace
