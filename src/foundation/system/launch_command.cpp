#include "foundation/system/launch_command.h"

#include "foundation/text/string_ex.h"
#include "platform/unique_resource.h"

namespace kx::system {

std::optional<CLaunchCommand> MakeLaunchCommand(const wchar_t* lpszFolder, const wchar_t* lpszFile,
                                                const wchar_t* lpszArguments) {
  if (!lpszFile || !*lpszFile) return std::nullopt;
  CStringEx strPath;
  if (lpszFolder && *lpszFolder) {
    strPath = lpszFolder;
    CStringEx::PathAppend(strPath, lpszFile);
  } else {
    strPath = lpszFile;
  }
  const DWORD dwAttributes = ::GetFileAttributesW(strPath.GetString());
  if (dwAttributes == INVALID_FILE_ATTRIBUTES || (dwAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::nullopt;

  CLaunchCommand command;
  command.m_strApplication = strPath.GetString();
  // Quoted, so that a path with blanks cannot be read as another program and its arguments.
  command.m_strCommandLine = L"\"" + command.m_strApplication + L"\"";
  if (lpszArguments && *lpszArguments) command.m_strCommandLine += std::wstring(L" ") + lpszArguments;
  if (lpszFolder) command.m_strFolder = lpszFolder;
  return command;
}

void HandOver(PROCESS_INFORMATION& info, PROCESS_INFORMATION* pCallerInfo) {
  if (pCallerInfo) {
    *pCallerInfo = info;
    return;
  }
  kx::platform::CHandle thread(info.hThread);
  kx::platform::CHandle process(info.hProcess);
}

}  // namespace kx::system
