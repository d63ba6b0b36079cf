#include "foundation/telemetry/app_label.h"

#include <windows.h>

#include <iterator>

namespace kx::telemetry {
namespace {

struct AppRow {
  const wchar_t* image;
  const wchar_t* label;
};

// Compared in this order; the first match wins.
constexpr AppRow kAppRows[] = {
    {L"KXIM.exe", L"KXApp"},
    {L"kxInst.exe", L"KXApp"},
    {L"kxsnplt.exe", L"KXApp"},
    {L"kxpluginhost.exe", L"KXApp"},
    {L"KXUninstaller.exe", L"KXApp"},
    {L"kxUpdate.exe", L"KXUpdate"},
    {L"kxTvoVEY.exe", L"KXApp"},
    {L"TavroService.exe", L"KXApp"},
    {L"Outlook.exe", L"Outlook"},
    {L"notes.exe", L"LotusNote"},
    {L"nlnotes.exe", L"LotusNote"},
    {L"ntaskldr.exe", L"LotusNote"},
    {L"sametime.exe", L"LotusNote"},
    {L"Skype.exe", L"Skype"},
    {L"iexplore.exe", L"IE"},
    {L"POWERPNT.exe", L"PPT"},
    {L"Word.exe", L"Word"},
    {L"WinWord.exe", L"Word"},
    {L"Excel.exe", L"Excel"},
    {L"Explorer.exe", L"WinRM"},
    {L"FireFox.exe", L"Firefox"},
    {L"YahooMessenger.exe", L"Yahoo"},
    {L"aim.exe", L"AIM"},
    {L"aim6.exe", L"AIM"},
    {L"googletalk.exe", L"GTalk"},
    {L"msmsgs.exe", L"Messenger"},
    {L"msnmsgr.exe", L"MSN"},
    {L"Communicator.exe", L"OfficeCommunicator"},
    {L"MSN2011.exe", L"MSN2011"},
};

}  // namespace

std::wstring AppLabelOfImage(const std::wstring& imageName) {
  for (const AppRow& row : kAppRows) {
    if (::lstrcmpiW(imageName.c_str(), row.image) == 0) return row.label;
  }
  return imageName;
}

}  // namespace kx::telemetry
