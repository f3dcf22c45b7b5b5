/*
 * Turns status codes, step results and the product name into the wizard's texts in the chosen
 * language. Each helper picks a row's column through TextOf, so a language other than German falls
 * back to English. The composite texts put the product name between pieces of one sentence.
 * ProgressLineText joins a status code's text and a step result's text into a line of the progress
 * memo.
 */
#include "core/suGlobal.h"

#include "core/appGlobal.h"
#include "core/appVersion.h"

const wchar_t* TextOf(const TLangText& row, uint8_t language) { return row[LanguageIndex(language)]; }

const wchar_t* StatusCodeText(uint8_t code, uint8_t language) {
  // Codes 30 to 45 map onto entries 0 to 15, so code 36 gives entry 6, the free-space error, and
  // code 29 gives nullptr.
  return HasStatusText(code) ? TextOf(txStaCod[code - StaNoStartMenuFolder], language) : nullptr;
}

const wchar_t* StepResultText(uint8_t result, uint8_t language) {
  return result < txStpRes.size() ? TextOf(txStpRes[result], language) : nullptr;
}

std::wstring CaptionText(uint8_t language) { return std::wstring(TextOf(txFmCapt, language)) + ProductName; }

std::wstring WelcomeTitleText(uint8_t language) { return std::wstring(TextOf(txWcTitl, language)) + ProductName; }

std::wstring WelcomeSubjectText(uint8_t language) {
  return std::wstring(TextOf(txWcSubA, language)) + ProductName + TextOf(txWcSubB, language);
}

namespace {

// The setup exists for 64-bit Windows only; the note sends everyone else to the download page.
std::wstring WrongBitnessNote(uint8_t language) {
  // The English note reads "Error: This version of ", the name, " is designed for Windows 64
  // bit…(x86) is available at ", then the web address with "Download" appended.
  return std::wstring(TextOf(txSnPlt1, language)) + ProductName + TextOf(txSnPlt2, language) + L"64" +
         TextOf(txSnPlt3, language) + L"x86" + TextOf(txSnPlt4, language) + ProductWebAddress + L"Download";
}

}  // namespace

std::wstring StartupNoteText(uint8_t status, uint8_t language) {
  switch (status) {
    case StaWrongBitness:
      return WrongBitnessNote(language);
    case StaPayloadDamaged:
      return TextOf(txSnDamg, language);
    case StaNotAdmin:
      return TextOf(txSnPriv, language);
    case StaUninstallFirst:
      // Both UninstHint entries are empty, so the note is txSnUnin alone.
      return std::wstring(TextOf(txSnUnin, language)) + UninstHint[LanguageIndex(language)];
    case StaNoSystemFolder:
      return TextOf(txSnSysP, language);
    case StaNoProgramsFolder:
      return TextOf(txSnPrgF, language);
    default:
      return {};
  }
}

std::wstring InstallTypeText(uint8_t language, uint8_t insTyp) {
  return std::wstring(TextOf(txPpType, language)) + TextOf(insTyp == InsTypUpdate ? txPpTyUp : txPpTyNw, language);
}

std::wstring FinishExecText(uint8_t language) {
  return std::wstring(TextOf(txFiExeA, language)) + ProductName + TextOf(txFiExeB, language);
}

std::wstring ProgressLineText(uint8_t code, uint8_t result, uint8_t language) {
  const wchar_t* codeText = StatusCodeText(code, language);
  const wchar_t* resultText = StepResultText(result, language);
  // A code outside 30 to 45 or a result above 3 gives an empty text, even for a code that takes no
  // result.
  if (codeText == nullptr || resultText == nullptr) return {};
  // Code 41 with result 1 gives "Registering application ... OK"; code 43 gives "Installation
  // completed successfully." and its result is ignored.
  return IsStepCode(code) ? std::wstring(codeText) + resultText : std::wstring(codeText);
}
