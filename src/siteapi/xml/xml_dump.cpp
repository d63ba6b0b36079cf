#include "siteapi/xml/xml_dump.h"

#include <windows.h>

#include <cwctype>

#include "foundation/crypto/encode_api.h"
#include "foundation/system/path_api.h"
#include "foundation/text/conversions.h"
#include "platform/unique_resource.h"

namespace kx::siteapi {

std::wstring XmlDumpValueName(const std::wstring& strProgramFileName) {
  std::wstring name = strProgramFileName.substr(0, strProgramFileName.find(L'.'));
  for (wchar_t& ch : name) ch = static_cast<wchar_t>(std::towupper(ch));
  return L"TRACE_ENABLE_" + name;
}

void WriteXmlDump(const wchar_t* lpszFileName, const std::wstring& strText) {
  CStringEx strFolder;
  if (!CPathApi::GetAppDataPath(strFolder) || strFolder.GetLength() == 0) return;
  std::wstring folder = strFolder.GetString();
  for (const wchar_t* part : {L"\\Tavro", L"\\XML"}) {
    folder += part;
    ::CreateDirectoryW(folder.c_str(), nullptr);
  }
  const std::wstring path = folder + L"\\" + lpszFileName;
  const kx::platform::CHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.Get() == INVALID_HANDLE_VALUE || !file.Get()) return;
  const CWideToAnsi bytes(CEncodeApi::MaskLogText(CP_ACP, strText.c_str()).GetString());
  if (!bytes.Get()) return;
  DWORD written = 0;
  ::WriteFile(file.Get(), bytes.Get(), static_cast<DWORD>(std::char_traits<char>::length(bytes.Get())),
              &written, nullptr);
}

}  // namespace kx::siteapi
