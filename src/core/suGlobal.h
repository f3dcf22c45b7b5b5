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

// The wizard's texts, English and German. The product name never stands inside a text: a sentence
// that names it is split into pieces, and the composite texts below put the name between them.
using TLangText = std::array<const wchar_t*, 2>;  // by language index

inline constexpr TLangText txFmCapt{L"Setup - ", L"Setup - "};
inline constexpr TLangText txFmQuit{L"Do you really want to cancel the installation?",
                                    L"Möchten Sie wirklich die Installation beenden?"};
inline constexpr TLangText txBtCanc{L"Cancel", L"Abbruch"};
inline constexpr TLangText txBtBack{L"Back", L"Zurück"};
inline constexpr TLangText txBtNext{L"Next", L"Weiter"};
inline constexpr TLangText txBtInst{L"Install", L"Installieren"};
inline constexpr TLangText txBtFini{L"Finish", L"Beenden"};
inline constexpr TLangText txWcTitl{L"Welcome to the setup of ", L"Willkommen beim Setup für "};
inline constexpr TLangText txWcSubA{L"This wizard will help you to install ",
                                    L"Dieser Wizard wird Ihnen dabei helfen, "};
inline constexpr TLangText txWcSubB{
    L" on your computer. Please close all programs before you continue.",
    L" auf Ihrem Computer zu installieren. Bitte beenden Sie alle Programme, bevor Sie fortfahren."};
inline constexpr TLangText txWcLang{L"Installation language:", L"Installationssprache:"};
// The items of the language box, by item: the box lists both in the same order in either language.
inline constexpr TLangText txWcLgNm{L"English", L"German"};
inline constexpr TLangText txWcNote{L"Installation notes", L"Installationshinweise"};
inline constexpr TLangText txWcNoHi{L"No special hints at the moment.", L"Zur Zeit keine speziellen Hinweise."};
inline constexpr TLangText txSnPlt1{L"Error: This version of ", L"Fehler: Diese Version von "};
inline constexpr TLangText txSnPlt2{L" is designed for Windows ", L" wurde für Windows "};
inline constexpr TLangText txSnPlt3{L" bit. The correct version for your operating system (",
                                    L" bit erstellt. Die richtige Version für Ihr Betriebssystem ("};
inline constexpr TLangText txSnPlt4{L") is available at ", L") ist verfügbar unter "};
inline constexpr TLangText txSnPriv{L"Error: Insufficient privileges for running setup.",
                                    L"Fehler: Unzureichende Berechtigungen um Setup zu starten."};
inline constexpr TLangText txSnDamg{L"Error: The setup file is damaged.", L"Fehler: Die Setup-Datei ist beschädigt."};
inline constexpr TLangText txSnUnin{L"Please uninstall the existing version and restart setup.",
                                    L"Bitte deinstallieren Sie die existierende Version und starten Setup erneut."};
inline constexpr TLangText txSnSysP{L"Error while determining the system path.",
                                    L"Fehler bei der Ermittlung des Systempfades."};
inline constexpr TLangText txSnPrgF{L"Error while determining the programs folder.",
                                    L"Fehler bei der Ermittlung des Ordners für Programme."};
inline constexpr TLangText txWcNext{L"Click on next to continue.", L"Klicken Sie auf Weiter um fortzufahren."};
inline constexpr TLangText txLcTitl{L"License Agreement", L"Lizenzvertrag"};
inline constexpr TLangText txLcSubj{
    L"Please read the following license agreement before you continue. This document will also be "
    L"available as a text file in the installation folder.",
    L"Bitte lesen Sie den folgenden Lizenzvertrag, bevor Sie fortfahren. Dieses Dokument wird auch als "
    L"Text-Datei im Installationsverzeichnis zur Verfügung stehen."};
inline constexpr TLangText txLcAgre{L"I accept the license agreement.", L"Ich akzeptiere den Lizenzvertrag"};
inline constexpr TLangText txPpTitl{L"Prepare Installation", L"Installation vorbereiten"};
inline constexpr TLangText txPpType{L"Installation type: ", L"Installationstyp: "};
inline constexpr TLangText txPpTyNw{L"New installation", L"Neue Installation"};
inline constexpr TLangText txPpTyUp{
    L"Update installation - replaces files, no change of settings.",
    L"Update Installation - ersetzt Dateien, keine Veränderung bei den Einstellungen."};
inline constexpr TLangText txPpFold{L"Installation folder", L"Installationsverzeichnis"};
inline constexpr TLangText txPpChng{L"Change ...", L"Ändern ..."};
inline constexpr TLangText txPpDlgS{L"Please select a subfolder as the installation folder.",
                                    L"Bitte wählen Sie ein Unterverzeichnis als Installationsordner aus."};
inline constexpr TLangText txPpDlgB{L"Select", L"Auswählen"};
inline constexpr TLangText txPpSCut{L"Shortcuts", L"Verknüpfungen"};
inline constexpr TLangText txPpScSm{L"Start menu", L"Startmenü"};
inline constexpr TLangText txPpScDk{L"Desktop", L"Desktop"};
inline constexpr TLangText txPpNext{L"Click on next to review your settings.",
                                    L"Klicken Sie auf Weiter, um Ihre Einstellungen zu überprüfen."};
inline constexpr TLangText txPpAsso{L"File associations", L"Datei-Assoziationen"};
inline constexpr TLangText txRvTitl{L"Review settings", L"Einstellungen überprüfen"};
inline constexpr TLangText txRvSett{L"Settings", L"Einstellungen"};
inline constexpr TLangText txRvOvwt{L"Replace existing files", L"Existierende Dateien ersetzen"};
inline constexpr TLangText txRvNext{L"Click on install to start the installation now.",
                                    L"Klicken Sie auf Installieren um die Installation zu starten."};
inline constexpr TLangText txRvDisk{L"Required disk space", L"Erforderlicher Plattenplatz"};
inline constexpr TLangText txFiTitl{L"Completing Installation", L"Beende Installation"};
inline constexpr TLangText txFiExeA{L"Run ", L"Jetzt "};
inline constexpr TLangText txFiExeB{L" now as: ", L" ausführen als: "};
inline constexpr TLangText txFiNext{L"Click on finish to close the wizard.",
                                    L"Klicken Sie auf Beenden um den Wizard zu schließen."};

// The text of status code c is entry c - 30.
inline constexpr std::array<TLangText, 16> txStaCod{{
    {L"Error while determining the menu path.", L"Fehler bei der Ermittlung des Menüpfades."},
    {L"Error while determining the desktop folder.", L"Fehler bei der Ermittlung des Arbeitsplatzordners."},
    {L"Error: One or more base keys in the registry not found or insufficient permissions.",
     L"Fehler: Ein oder mehrere Basisschlüssel in der Registrierung nicht gefunden oder unzureichende "
     L"Berechtigung."},
    {L"You must agree to the Eula before you start the installation.",
     L"Sie müssen die Eula akzeptieren, bevor Sie die Installation starten."},
    {L"Error: The installation path could not be found.",
     L"Fehler: Der Installationspfad konnte nicht gefunden werden."},
    {L"Error: The installation path could not be created.",
     L"Fehler: Der Installationspfad konnte nicht erstellt werden."},
    {L"Error: Insufficient free space detected.", L"Fehler: Unzureichender Speicherplatz festgestellt."},
    {L"Error: One or more files are in use. Please close all programs or logoff from your system.",
     L"Fehler: Eine oder mehrere Dateien sind in Benutzung. Bitte beenden Sie alle Programme oder melden "
     L"sich vom System ab."},
    {L"One or more files need to be replaced.", L"Eine oder mehrere Dateien müssen ersetzt werden."},
    {L"All settings OK.", L"Alle Einstellungen in Ordnung."},
    {L"Installing files ... ", L"Installiere Dateien ... "},
    {L"Registering application ... ", L"Registriere Anwendung ... "},
    {L"Creating shortcuts ... ", L"Erstelle Verknüpfungen ... "},
    {L"Installation completed successfully.", L"Installation erfolgreich beendet."},
    {L"Installation failed.", L"Installation fehlgeschlagen."},
    {L"Unexpected error occured", L"Ein unerwarteter Fehler trat auf."},
}};

// The text of step result r is entry r.
inline constexpr std::array<TLangText, 4> txStpRes{{
    {L"Unknown", L"Unbekannt"},
    {L"OK", L"OK"},
    {L"Failed", L"Fehlerhaft"},
    {L"General error", L"Allgemeiner Fehler"},
}};

// The row's text in the language; a language other than German gives the English text.
const wchar_t* TextOf(const TLangText& row, uint8_t language);
// The text of a status code; nullptr for codes outside 30..45.
const wchar_t* StatusCodeText(uint8_t code, uint8_t language);
// The text of a step result; nullptr above 3.
const wchar_t* StepResultText(uint8_t result, uint8_t language);

// "Setup - " and the product name: the window's caption and the cancel question's.
std::wstring CaptionText(uint8_t language);
std::wstring WelcomeTitleText(uint8_t language);
std::wstring WelcomeSubjectText(uint8_t language);
// The Welcome page's note for a start-up failure 1..6; empty for every other status.
std::wstring StartupNoteText(uint8_t status, uint8_t language);
// "Installation type: " and the text of the type (anything but an update counts as new).
std::wstring InstallTypeText(uint8_t language, uint8_t insTyp);
// The label before the user name on the Finish page.
std::wstring FinishExecText(uint8_t language);
// A line of the progress memo: the code's text, for a step code followed by the result's text.
// Empty when the code has no text or the result is above 3, as no line is written then.
std::wstring ProgressLineText(uint8_t code, uint8_t result, uint8_t language);
