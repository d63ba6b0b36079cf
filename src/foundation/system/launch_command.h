// Internal: the program path, command line and folder of a process start.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace kx::system {

struct CLaunchCommand {
  std::wstring m_strApplication;  // the full path of an existing file
  std::wstring m_strCommandLine;  // the quoted application path, then the caller's arguments
  std::wstring m_strFolder;       // the working folder; empty for the caller's own
};

// Joins folder and file and checks that the file exists; nothing when it does not.
std::optional<CLaunchCommand> MakeLaunchCommand(const wchar_t* lpszFolder, const wchar_t* lpszFile,
                                                const wchar_t* lpszArguments);

// Hands the process handle to the caller's PROCESS_INFORMATION, or closes both handles.
void HandOver(PROCESS_INFORMATION& info, PROCESS_INFORMATION* pCallerInfo);

}  // namespace kx::system
