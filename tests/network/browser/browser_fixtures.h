// Fixtures of the browser-launch tests: a private current-user hive, the recording stand-in
// browser and its registration as the http handler.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/system/registry_fixture.h"
#include "platform/unique_resource.h"
#include "support/fixtures.h"

namespace kx::test {

// While it lives, HKEY_CURRENT_USER of this process is a new empty key (RegOverridePredefKey),
// so that the test's user settings reach no other process of the prefix. Removed at the end.
class CPrivateUserHive {
 public:
  CPrivateUserHive();
  ~CPrivateUserHive();
  CPrivateUserHive(const CPrivateUserHive&) = delete;
  CPrivateUserHive& operator=(const CPrivateUserHive&) = delete;

  bool IsActive() const { return m_hKey.IsValid(); }
  // Writes a value below the private hive, creating the key.
  void SetString(const std::wstring& key, const wchar_t* name, const std::wstring& value) const;
  void SetDword(const std::wstring& key, const wchar_t* name, DWORD value) const;

 private:
  CTestKey m_key;
  kx::platform::CRegKeyHandle m_hKey;
};

// One start of the stand-in browser: its raw command line and its arguments after the program.
struct Launch {
  std::wstring commandLine;
  std::vector<std::wstring> args;
};

// Points the stand-in browser (testbed/url_recorder) at a record file and a semaphore of this
// test, through the environment that launched programs inherit.
class CUrlRecorder {
 public:
  CUrlRecorder();
  ~CUrlRecorder();
  CUrlRecorder(const CUrlRecorder&) = delete;
  CUrlRecorder& operator=(const CUrlRecorder&) = delete;

  // The built stand-in.
  static std::wstring ProgramPath();
  // A copy of the stand-in under this name in a folder of the test, for the browser detection
  // that goes by executable names.
  std::wstring CopyAs(const std::wstring& folder, const std::wstring& fileName) const;

  // Waits until `count` further starts have written their records.
  bool WaitForLaunches(int count, DWORD limitMs = 20000) const;
  // Every start recorded so far, in order.
  std::vector<Launch> Launches() const;

 private:
  CTempDir m_dir;
  std::wstring m_recordFile;
  std::wstring m_semaphoreName;
  kx::platform::CHandle m_hSemaphore;
};

// Registers a command as the handler of http and https links, the way Windows looks it up: a
// program identifier with that command, the user's choice of it (in the current user's hive,
// which should be a CPrivateUserHive), and the classes' own "http" and "https" commands. What
// was there before is put back at the end.
class CHttpHandler {
 public:
  // userChoiceCommand: the command of the program identifier that the user's choice names;
  // classCommand: the command of "http" and "https" themselves.
  CHttpHandler(const std::wstring& userChoiceCommand, const std::wstring& classCommand);
  ~CHttpHandler();
  CHttpHandler(const CHttpHandler&) = delete;
  CHttpHandler& operator=(const CHttpHandler&) = delete;

  // The usual command of a browser program: the quoted path and the quoted placeholder.
  static std::wstring CommandFor(const std::wstring& program);
  // Removes the user's choice, as on a system before it existed.
  void RemoveUserChoice() const;

 private:
  std::wstring m_progId;
  std::vector<std::unique_ptr<CSavedValue>> m_saved;
};

}  // namespace kx::test
