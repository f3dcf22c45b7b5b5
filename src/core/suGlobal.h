#pragma once
// The setup's state records and the one-byte status codes in which every check, task and step
// reports its outcome.
#include <array>
#include <cstdint>
#include <string>

// Language index.
inline constexpr uint8_t LangEnglish = 0;
inline constexpr uint8_t LangGerman = 1;

// A language index that comes from outside: anything but German counts as English.
constexpr uint8_t LanguageIndex(int value) { return value == LangGerman ? LangGerman : LangEnglish; }

// Installation type.
inline constexpr uint8_t InsTypNew = 0;
inline constexpr uint8_t InsTypUpdate = 1;

// One flag per offered file association, in the order of the association rows.
using TFileAsso = std::array<bool, 6>;

// The user's choices. The window holds the live instance; each worker gets its own copy.
struct TNewSetup {
  bool nsEulAgr = false;
  bool nsCanOvr = false;
  bool nsCutDsk = false;
  uint8_t nsInsTyp = InsTypNew;
  uint8_t nsLangua = LangEnglish;
  TFileAsso nsAssoci{};
  int64_t nsTotSiz = 0;
  std::wstring nsInsLoc;  // always ends in a backslash once set
};

// The wizard's state.
struct TSuStatus {
  uint8_t stStaCod = 0;
  int32_t stActPag = 0;  // 0 Welcome, 1 License, 2 Prepare, 3 Review, 4 Finish
};

// Status codes. 1..6 come from the start-up and never change afterwards.
inline constexpr uint8_t StaStartOk = 0;
inline constexpr uint8_t StaWrongBitness = 1;
inline constexpr uint8_t StaPayloadDamaged = 2;
inline constexpr uint8_t StaNotAdmin = 3;
inline constexpr uint8_t StaUninstallFirst = 4;
inline constexpr uint8_t StaNoSystemFolder = 5;
inline constexpr uint8_t StaNoProgramsFolder = 6;
inline constexpr uint8_t StaReviewRunning = 16;
inline constexpr uint8_t StaInstallRunning = 17;
inline constexpr uint8_t StaNoStartMenuFolder = 30;
inline constexpr uint8_t StaNoDesktopFolder = 31;
inline constexpr uint8_t StaRegBaseKeyFailed = 32;
inline constexpr uint8_t StaEulaNotAccepted = 33;
inline constexpr uint8_t StaUpdateFolderMissing = 34;
inline constexpr uint8_t StaFolderNotCreated = 35;
inline constexpr uint8_t StaNoFreeSpace = 36;
inline constexpr uint8_t StaFilesInUse = 37;
inline constexpr uint8_t StaReplaceNotAllowed = 38;
inline constexpr uint8_t StaSettingsOk = 39;
inline constexpr uint8_t StaStepFiles = 40;
inline constexpr uint8_t StaStepRegistry = 41;
inline constexpr uint8_t StaStepShortcuts = 42;
inline constexpr uint8_t StaInstallDone = 43;
inline constexpr uint8_t StaInstallFailed = 44;
inline constexpr uint8_t StaUnexpectedError = 45;
// Kinds of worker messages and the worker's initial result; never stored as the wizard's status.
inline constexpr uint8_t StaTaskStarted = 48;
inline constexpr uint8_t StaTaskFinished = 49;
inline constexpr uint8_t StaNoResult = 255;

// Step results, the low byte of a worker message.
inline constexpr uint8_t StepUnknown = 0;
inline constexpr uint8_t StepOk = 1;
inline constexpr uint8_t StepFailed = 2;
inline constexpr uint8_t StepGeneralError = 3;

// The wizard stays on the Welcome page.
constexpr bool IsStartupFailure(uint8_t code) { return code >= StaWrongBitness && code <= StaNoProgramsFolder; }
// Closing asks first; Windows shutdown or logoff is refused.
constexpr bool IsBusy(uint8_t code) { return code == StaReviewRunning || code == StaInstallRunning; }
// A review or progress line can be written for the code.
constexpr bool HasStatusText(uint8_t code) { return code >= StaNoStartMenuFolder && code <= StaUnexpectedError; }
// A progress line that gets the step result appended.
constexpr bool IsStepCode(uint8_t code) { return code >= StaStepFiles && code <= StaStepShortcuts; }
// The Review page may be left forwards.
constexpr bool IsFinishReachable(uint8_t code) {
  return code == StaSettingsOk || code == StaInstallDone || code == StaInstallFailed;
}
// The Finish button is enabled.
constexpr bool IsFinished(uint8_t code) { return code == StaInstallDone || code == StaInstallFailed; }
// Starting the installed program on Finish is offered.
constexpr bool IsSuccess(uint8_t code) { return code == StaInstallDone; }
