// minimal_host.exe: the smallest plug-in host. It loads kxSSO.dll, asks for the single-sign-on
// ticket of one site and prints the answer, the ticket only as its length, for it is a secret.
//   minimal_host.exe PATH\kxSSO.dll https://host/sitename
#include <kxsso/kxsso.h>
#include <ole2.h>

#include <cstdio>
#include <cwchar>

namespace {

// The one answer arrives on this thread, from its message loop or inside KXGetSSOTicket.
class CTicketSink : public ISSOTicketSink {
 public:
  DWORD m_dwResult = 0;

  void OnGetSSOTicket(DWORD dwResult, LPCWSTR ticketXml, void* /*lpData*/) override {
    m_dwResult = dwResult;
    std::wprintf(L"result %lu, ticket of %zu characters\n", dwResult, ticketXml ? std::wcslen(ticketXml) : 0);
    ::PostQuitMessage(0);
  }
  void OnIsSupportSSO(DWORD /*dwResult*/, LPCWSTR /*response*/, void* /*lpData*/) override {}
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fwprintf(stderr, L"usage: minimal_host PATH\\kxSSO.dll https://host/sitename\n");
    return 2;
  }
  // A full path, so that VDKDll64.dll and kxres.dll are found beside the module.
  wchar_t path[MAX_PATH] = {};
  const DWORD length = ::GetFullPathNameW(argv[1], MAX_PATH, path, nullptr);
  if (length == 0 || length >= MAX_PATH) return 2;
  const HMODULE module = ::LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) return 3;
  const auto getTicket = reinterpret_cast<PFN_KXGetSSOTicket>(
      reinterpret_cast<void*>(::GetProcAddress(module, "KXGetSSOTicket")));
  const auto unit =
      reinterpret_cast<PFN_KXSSOUnit>(reinterpret_cast<void*>(::GetProcAddress(module, "KXSSOUnit")));
  if (!getTicket || !unit) return 3;

  ::OleInitialize(nullptr);  // the login dialog hosts a browser on this thread
  CTicketSink sink;
  getTicket(&sink, nullptr, argv[2], FALSE, FALSE, nullptr);
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  unit();
  ::FreeLibrary(module);
  ::OleUninitialize();
  return sink.m_dwResult == KXSSO_RESULT_SUCCESS ? 0 : 1;
}
