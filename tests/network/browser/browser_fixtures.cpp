/*
 * Redirects the browser lookup of this process and records what gets launched, using the registry,
 * the environment and a named semaphore. The private hive takes the place of HKEY_CURRENT_USER, so
 * a handler's user choice is written into it; the hive must be created before the handler and
 * outlive it. The recorder passes its file and semaphore names on through the environment, and a
 * test waits on the semaphore before it reads the file. The destructors undo these changes, so the
 * order in which the fixtures are declared matters.
 */
#include "network/browser/browser_fixtures.h"

#include <shellapi.h>

#include <atomic>

namespace kx::test {
namespace {

constexpr wchar_t kUserChoiceKey[] =
    L"Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\http\\UserChoice";

// Opens the key or creates it with its missing parents, then sets one value. Failure is not
// reported, so a value that could not be written shows up only in what the test reads later.
void WriteValue(HKEY hRoot, const std::wstring& key, const wchar_t* name, DWORD type, const void* data,
                DWORD bytes) {
  kx::platform::CRegKeyHandle hKey;
  if (::RegCreateKeyExW(hRoot, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, hKey.Put(), nullptr) !=
      ERROR_SUCCESS)
    return;
  ::RegSetValueExW(hKey.Get(), name, 0, type, static_cast<const BYTE*>(data), bytes);
}

// The first conversion call only counts, the second one fills. Because the byte count is passed,
// no terminator is counted: the two bytes C3 A9 give one unit. Empty text returns early, since
// MultiByteToWideChar fails on a length of zero.
std::wstring Utf8ToWide(const std::string& text) {
  if (text.empty()) return {};
  const int units = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(units), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), units);
  return wide;
}

// Gives one piece more than there are separators and keeps empty ones: "a||b" split at '|' gives
// "a", "" and "b", and empty text gives one empty piece. Launches relies on this to keep an empty
// argument of the browser.
std::vector<std::string> SplitOn(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t end = text.find(separator); end != std::string::npos; end = text.find(separator, start)) {
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace

// The key is created under the real HKEY_CURRENT_USER, before the override is set. After that, the
// same root name leads into the new key.
CPrivateUserHive::CPrivateUserHive() : m_key(HKEY_CURRENT_USER, L"Software") {
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, m_key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        m_hKey.Put(), nullptr) != ERROR_SUCCESS) {
    m_hKey.Release();
    return;
  }
  // The handle is kept only if the override took effect, so IsActive also tells whether
  // HKEY_CURRENT_USER is redirected.
  if (::RegOverridePredefKey(HKEY_CURRENT_USER, m_hKey.Get()) != ERROR_SUCCESS) m_hKey.Reset();
}

// The body runs before the members are destroyed. When m_hKey and then m_key go, HKEY_CURRENT_USER
// means the real hive again, so the path in m_key leads to the place where the key was made.
CPrivateUserHive::~CPrivateUserHive() {
  // The override ends before the key closes.
  if (m_hKey) ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
}

void CPrivateUserHive::SetString(const std::wstring& key, const wchar_t* name,
                                 const std::wstring& value) const {
  // The size of a REG_SZ value is in bytes and includes the terminator: "ab" is stored as (2 + 1)
  // * 2 = 6 bytes.
  WriteValue(m_hKey.Get(), key, name, REG_SZ, value.c_str(),
             static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

void CPrivateUserHive::SetDword(const std::wstring& key, const wchar_t* name, DWORD value) const {
  WriteValue(m_hKey.Get(), key, name, REG_DWORD, &value, sizeof(value));
}

// m_recordFile is built from m_dir, so m_dir must stay declared before it. Process id and counter
// keep the semaphore names of parallel processes and of successive recorders apart. The
// environment holds one pair of names per process, so only one recorder should be alive at a time.
CUrlRecorder::CUrlRecorder() : m_recordFile(m_dir.File(L"launches.rec")) {
  static std::atomic<int> counter{0};
  m_semaphoreName =
      L"KxUrlRecorder-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
  // Starts at zero and can count up to MAXLONG, so a signal that comes before the test begins to
  // wait is kept.
  m_hSemaphore.Reset(::CreateSemaphoreW(nullptr, 0, MAXLONG, m_semaphoreName.c_str()));
  ::SetEnvironmentVariableW(L"KX_URL_RECORD_FILE", m_recordFile.c_str());
  ::SetEnvironmentVariableW(L"KX_URL_RECORD_SEMAPHORE", m_semaphoreName.c_str());
}

CUrlRecorder::~CUrlRecorder() {
  ::SetEnvironmentVariableW(L"KX_URL_RECORD_FILE", nullptr);
  ::SetEnvironmentVariableW(L"KX_URL_RECORD_SEMAPHORE", nullptr);
}

std::wstring CUrlRecorder::ProgramPath() { return BuildDir() + L"testbed\\url_recorder\\url_recorder.exe"; }

// Returns the new path, or an empty string if the copy failed. The folder name must not be empty,
// because its last character is read. The result of CreateDirectoryW is ignored: the folder may
// exist already, and a folder that is really missing makes the copy fail.
std::wstring CUrlRecorder::CopyAs(const std::wstring& folder, const std::wstring& fileName) const {
  ::CreateDirectoryW(folder.c_str(), nullptr);
  std::wstring path = folder;
  if (path.back() != L'\\') path += L'\\';
  path += fileName;
  return CopyFileTo(ProgramPath(), path) ? path : std::wstring();
}

// The limit covers all launches together: with 20000 ms, a first record after 15000 ms leaves 5000
// ms for the second. Each successful wait uses up one signal, so a later call waits for new
// launches only.
bool CUrlRecorder::WaitForLaunches(int count, DWORD limitMs) const {
  const ULONGLONG deadline = ::GetTickCount64() + limitMs;
  for (int i = 0; i < count; ++i) {
    const ULONGLONG now = ::GetTickCount64();
    if (now >= deadline) return false;
    if (::WaitForSingleObject(m_hSemaphore.Get(), static_cast<DWORD>(deadline - now)) != WAIT_OBJECT_0)
      return false;
  }
  return true;
}

// Does not wait, so call WaitForLaunches first. For the bytes 1E 1F cmd 1F a, the split at 1E
// gives an empty piece, which is skipped, and one record. The split at 1F then gives "", "cmd" and
// "a": the command line is field 1 and the arguments start at field 2.
std::vector<Launch> CUrlRecorder::Launches() const {
  std::vector<Launch> launches;
  const std::string all = ReadFileBytes(m_recordFile);
  for (const std::string& record : SplitOn(all, '\x1e')) {
    if (record.empty()) continue;
    std::vector<std::string> fields = SplitOn(record, '\x1f');
    // A record begins with its separator, so the first piece is empty.
    if (fields.size() < 2) continue;
    Launch launch{Utf8ToWide(fields[1]), {}};
    for (size_t i = 2; i < fields.size(); ++i) launch.args.push_back(Utf8ToWide(fields[i]));
    launches.push_back(std::move(launch));
  }
  return launches;
}

CHttpHandler::CHttpHandler(const std::wstring& userChoiceCommand, const std::wstring& classCommand)
    : m_progId(L"KxTest.UrlRecorder." + std::to_wstring(::GetCurrentProcessId())) {
  // Creates the saver, which takes the old value, before the caller writes the new one through it.
  // The savers are kept in this order, and RemoveUserChoice depends on that.
  auto save = [this](HKEY hRoot, const std::wstring& key, const wchar_t* name) -> const CSavedValue& {
    m_saved.push_back(std::make_unique<CSavedValue>(hRoot, key, name));
    return *m_saved.back();
  };
  save(HKEY_CLASSES_ROOT, m_progId + L"\\shell\\open\\command", L"").SetString(userChoiceCommand);
  save(HKEY_CURRENT_USER, kUserChoiceKey, L"Progid").SetString(m_progId);
  for (const wchar_t* scheme : {L"http", L"https"})
    save(HKEY_CLASSES_ROOT, std::wstring(scheme) + L"\\shell\\open\\command", L"").SetString(classCommand);
}

CHttpHandler::~CHttpHandler() {
  // Put back in the reverse order of saving.
  while (!m_saved.empty()) m_saved.pop_back();
}

// For C:\b.exe this gives "C:\b.exe" "%1". The quotes keep a path or a URL with spaces together as
// one argument.
std::wstring CHttpHandler::CommandFor(const std::wstring& program) { return L"\"" + program + L"\" \"%1\""; }

// Entry 1 is the user choice because the constructor saves it second; a change of order there
// needs a change here. The entry stays in the list, so the destructor still handles it.
void CHttpHandler::RemoveUserChoice() const { m_saved[1]->Remove(); }

}  // namespace kx::test
