/*
 * Checks the two-language text rows (TLangText, indexed by LangEnglish and LangGerman) and the
 * functions that look up or assemble texts from them. Exact-text tests pin chosen rows in both
 * languages. Another test shows that no row holds the product name, because the composite builders
 * insert it between pieces. Range tests show which status codes and step results have a text, that
 * any language other than German falls back to English, and which start-up status picks which
 * note.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

#include "core/suGlobal.h"

namespace {

// Expected texts spell every non-ASCII character as an escape, so that a source file saved in the
// wrong encoding cannot agree with them by accident.
TEST(LangTexts, GermanUmlautsAndBlanksAreExact) {
  // Each row pairs a readable name for failure messages with the row and its two expected texts.
  const struct {
    const char* name;
    const TLangText& row;
    const wchar_t* english;
    const wchar_t* german;
  } rows[] = {
      {"txFmCapt", txFmCapt, L"Setup - ", L"Setup - "},
      {"txFmQuit", txFmQuit, L"Do you really want to cancel the installation?",
       L"M\u00F6chten Sie wirklich die Installation beenden?"},
      {"txBtBack", txBtBack, L"Back", L"Zur\u00FCck"},
      {"txWcTitl", txWcTitl, L"Welcome to the setup of ", L"Willkommen beim Setup f\u00FCr "},
      {"txSnPlt2", txSnPlt2, L" is designed for Windows ", L" wurde f\u00FCr Windows "},
      {"txSnDamg", txSnDamg, L"Error: The setup file is damaged.", L"Fehler: Die Setup-Datei ist besch\u00E4digt."},
      {"txLcAgre", txLcAgre, L"I accept the license agreement.", L"Ich akzeptiere den Lizenzvertrag"},
      {"txPpChng", txPpChng, L"Change ...", L"\u00C4ndern ..."},
      {"txPpScDk", txPpScDk, L"Desktop", L"Desktop"},
      {"txFiExeB", txFiExeB, L" now as: ", L" ausf\u00FChren als: "},
      {"txFiNext", txFiNext, L"Click on finish to close the wizard.",
       L"Klicken Sie auf Beenden um den Wizard zu schlie\u00DFen."},
      {"code 42", txStaCod[12], L"Creating shortcuts ... ", L"Erstelle Verkn\u00FCpfungen ... "},
      {"code 45", txStaCod[15], L"Unexpected error occured", L"Ein unerwarteter Fehler trat auf."},
      {"result 1", txStpRes[1], L"OK", L"OK"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(std::wstring(r.row[LangEnglish]), r.english) << r.name;
    EXPECT_EQ(std::wstring(r.row[LangGerman]), r.german) << r.name;
  }
}

TEST(LangTexts, NoTextNamesTheProduct) {
  const TLangText* const named[] = {
      &txFmCapt, &txFmQuit, &txBtCanc, &txBtBack, &txBtNext, &txBtInst, &txBtFini, &txWcTitl, &txWcSubA,
      &txWcSubB, &txWcLang, &txWcLgNm, &txWcNote, &txWcNoHi, &txSnPlt1, &txSnPlt2, &txSnPlt3, &txSnPlt4,
      &txSnPriv, &txSnDamg, &txSnUnin, &txSnSysP, &txSnPrgF, &txWcNext, &txLcTitl, &txLcSubj, &txLcAgre,
      &txPpTitl, &txPpType, &txPpTyNw, &txPpTyUp, &txPpFold, &txPpChng, &txPpDlgS, &txPpDlgB, &txPpSCut,
      &txPpScSm, &txPpScDk, &txPpNext, &txPpAsso, &txRvTitl, &txRvSett, &txRvOvwt, &txRvNext, &txRvDisk,
      &txFiTitl, &txFiExeA, &txFiExeB, &txFiNext,
  };
  // Pinning the count at 49 makes the build fail when a row is added to or removed from the list
  // without updating this check.
  static_assert(std::size(named) == 49);
  std::vector<const TLangText*> all(std::begin(named), std::end(named));
  for (const auto& row : txStaCod) all.push_back(&row);
  for (const auto& row : txStpRes) all.push_back(&row);
  for (const TLangText* row : all) {
    // Each language entry of every row must be present, non-empty and free of the product name;
    // the status-code and step-result rows are included.
    for (const wchar_t* text : *row) {
      ASSERT_NE(text, nullptr);
      EXPECT_NE(*text, L'\0');
      EXPECT_EQ(std::wcsstr(text, L"Vantrel"), nullptr) << std::wstring(text).c_str();
    }
  }
}

TEST(LangTexts, LookupsAnswerOnlyInsideTheirRanges) {
  for (const uint8_t language : {2, 7, 255}) {
    // Any language value other than German, including 2 and values past the table, gives the
    // English entry.
    EXPECT_EQ(TextOf(txBtBack, language), txBtBack[LangEnglish]) << int(language);
  }
  EXPECT_EQ(TextOf(txBtBack, LangGerman), txBtBack[LangGerman]);

  for (int code = 0; code <= 255; ++code) {
    const auto c = static_cast<uint8_t>(code);
    for (const uint8_t language : {0, 1, 2}) {
      // Status codes 30 to 45 map to txStaCod[code - 30], and any other code gives nullptr.
      // Language 1 picks German; 0 and 2 both pick English.
      const wchar_t* expected = code >= 30 && code <= 45 ? txStaCod[code - 30][language == 1 ? 1 : 0] : nullptr;
      EXPECT_EQ(StatusCodeText(c, language), expected) << code << ", language " << int(language);
      // Step results 0 to 3 have texts; 4 and above give nullptr.
      const wchar_t* result = code <= 3 ? txStpRes[code][language == 1 ? 1 : 0] : nullptr;
      EXPECT_EQ(StepResultText(c, language), result) << code << ", language " << int(language);
    }
  }
}

TEST(LangTexts, CompositesPutTheProductNameBetweenThePieces) {
  const struct {
    const char* what;
    std::wstring actual;
    const wchar_t* expected;
  } cases[] = {
      {"caption en", CaptionText(0), L"Setup - Vantrel"},
      {"caption de", CaptionText(1), L"Setup - Vantrel"},
      {"welcome title de", WelcomeTitleText(1), L"Willkommen beim Setup f\u00FCr Vantrel"},
      {"welcome subject en", WelcomeSubjectText(0),
       L"This wizard will help you to install Vantrel on your computer. Please close all programs before you "
       L"continue."},
      {"status 1 en", StartupNoteText(1, 0),
       L"Error: This version of Vantrel is designed for Windows 64 bit. The correct version for your operating "
       L"system (x86) is available at https://www.vantrel.com/Download"},
      {"status 1 de", StartupNoteText(1, 1),
       L"Fehler: Diese Version von Vantrel wurde f\u00FCr Windows 64 bit erstellt. Die richtige Version f\u00FCr "
       L"Ihr Betriebssystem (x86) ist verf\u00FCgbar unter https://www.vantrel.com/Download"},
      // The uninstall hint is empty in both languages, so the note is the bare text.
      {"status 4 en", StartupNoteText(4, 0), L"Please uninstall the existing version and restart setup."},
      {"status 4 de", StartupNoteText(4, 1),
       L"Bitte deinstallieren Sie die existierende Version und starten Setup erneut."},
      {"type new en", InstallTypeText(0, 0), L"Installation type: New installation"},
      {"type update de", InstallTypeText(1, 1),
       L"Installationstyp: Update Installation - ersetzt Dateien, keine Ver\u00E4nderung bei den Einstellungen."},
      {"type 7 counts as new", InstallTypeText(0, 7), L"Installation type: New installation"},
      {"finish exec de", FinishExecText(1), L"Jetzt Vantrel ausf\u00FChren als: "},
      {"step 40 OK", ProgressLineText(40, 1, 0), L"Installing files ... OK"},
      {"step 41 failed de", ProgressLineText(41, 2, 1), L"Registriere Anwendung ... Fehlerhaft"},
      {"step 42 unknown", ProgressLineText(42, 0, 0), L"Creating shortcuts ... Unknown"},
      {"end 43 without result", ProgressLineText(43, 1, 0), L"Installation completed successfully."},
      {"end 45 de", ProgressLineText(45, 3, 1), L"Ein unerwarteter Fehler trat auf."},
      {"code 29", ProgressLineText(29, 1, 0), L""},
      {"code 46", ProgressLineText(46, 1, 0), L""},
      {"step with result 4", ProgressLineText(40, 4, 0), L""},
      {"end with result 4", ProgressLineText(44, 4, 0), L""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(LangTexts, StartupNotesFollowTheStatus) {
  const struct {
    uint8_t status;
    const TLangText* row;  // nullptr: no note
  } cases[] = {
      {0, nullptr}, {2, &txSnDamg}, {3, &txSnPriv}, {5, &txSnSysP}, {6, &txSnPrgF},
      {7, nullptr}, {16, nullptr}, {39, nullptr}, {255, nullptr},
  };
  for (const auto& c : cases) {
    for (const uint8_t language : {0, 1}) {
      // Statuses 2, 3, 5 and 6 map straight to one row each. Status 0 and statuses 7 and above
      // give empty text; statuses 1 and 4 are composites checked in the previous test.
      EXPECT_EQ(StartupNoteText(c.status, language), c.row ? (*c.row)[language] : L"")
          << int(c.status) << ", language " << int(language);
    }
  }
}

}  // namespace
