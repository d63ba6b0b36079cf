// The protected file and its mutex.
#include "siteapi/config/feature_config_file.h"

#include <mutex>
#include <vector>

#include "foundation/crypto/encrypt_func.h"
#include "foundation/system/path_api.h"
#include "foundation/trace/trace.h"
#include "platform/unique_resource.h"
#include "siteapi/config/feature_config_utils.h"
#include "siteapi/config/masked_text.h"
#include "siteapi/config/named_mutex_guard.h"

namespace kx::siteapi {

namespace {

// Long enough for any profile folder.
constexpr int kMaxPathUnits = 32768;
constexpr DWORD kFullSharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr wchar_t kPartialSuffix[] = L".partial";
// The shell finds the application-data folder from this value; moving the folder changes it.
constexpr wchar_t kUserShellFoldersKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr wchar_t kAppDataValue[] = L"AppData";
constexpr DWORD kSettingBytes = 2 * MAX_PATH * sizeof(wchar_t);

// The path of the last full lookup and the folder setting it was made under. A full lookup asks
// the shell (which costs several registry round trips) and creates the two folders; a read needs
// neither while the setting stays as it was.
struct CRememberedPath {
  std::mutex lock;
  bool known = false;
  std::wstring setting;
  std::wstring path;
};

CRememberedPath& Remembered() {
  static CRememberedPath remembered;
  return remembered;
}

// The key of the folder settings, kept open between reads. Every read still asks for the value;
// an open and a close around it would cost two more round trips to the registry. Reads hold the
// lock, so that none uses a handle that another one closes.
struct CShellFoldersKey {
  std::mutex lock;
  kx::platform::CRegKeyHandle key;
};

CShellFoldersKey& ShellFoldersKey() {
  static CShellFoldersKey kept;
  return kept;
}

LSTATUS ReadAppDataValue(HKEY hKey, DWORD& type, std::wstring& setting) {
  constexpr DWORD kFlags = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
  setting.assign(kSettingBytes / sizeof(wchar_t) + 1, L'\0');
  DWORD bytes = kSettingBytes;
  LSTATUS status = ::RegGetValueW(hKey, nullptr, kAppDataValue, kFlags, &type, setting.data(), &bytes);
  if (status == ERROR_MORE_DATA) {
    setting.assign(bytes / sizeof(wchar_t) + 1, L'\0');
    status = ::RegGetValueW(hKey, nullptr, kAppDataValue, kFlags, &type, setting.data(), &bytes);
  }
  if (status == ERROR_SUCCESS) setting.resize(bytes / sizeof(wchar_t));
  return status;
}

// The stored AppData setting, unexpanded, with its type in front; empty when none can be read.
std::wstring AppDataSetting() {
  CShellFoldersKey& kept = ShellFoldersKey();
  const std::lock_guard<std::mutex> hold(kept.lock);
  std::wstring setting;
  DWORD type = 0;
  if (!kept.key || ReadAppDataValue(kept.key.Get(), type, setting) != ERROR_SUCCESS) {
    // Not open yet, or the kept key no longer answers (it was deleted, say): a fresh open decides,
    // as it did before the key was kept.
    kept.key.Reset();
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kUserShellFoldersKey, 0, KEY_QUERY_VALUE, kept.key.Put()) !=
        ERROR_SUCCESS) {
      return {};
    }
    if (ReadAppDataValue(kept.key.Get(), type, setting) != ERROR_SUCCESS) return {};
  }
  return std::to_wstring(type) + L":" + setting;
}

std::wstring LookUpFilePath(const std::wstring& setting) {
  std::vector<wchar_t> buffer(kx::siteapi::kMaxPathUnits, L'\0');
  if (CPathApi::GetUserPluginsPath(kFeatureConfigFileName, buffer.data(), static_cast<int>(buffer.size())) <=
      0) {
    return {};
  }
  std::wstring path = buffer.data();
  CRememberedPath& remembered = Remembered();
  const std::lock_guard<std::mutex> hold(remembered.lock);
  remembered.known = true;
  remembered.setting = setting;
  remembered.path = path;
  return path;
}

std::vector<BYTE> ReadAllBytes(const std::wstring& path) {
  std::vector<BYTE> bytes;
  if (path.empty()) return bytes;
  kx::platform::CHandle file(::CreateFileW(path.c_str(), GENERIC_READ, kFullSharing, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return bytes;
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.Get(), &size) || size.QuadPart <= 0 || size.QuadPart > MAXDWORD) return bytes;
  bytes.resize(static_cast<size_t>(size.QuadPart));
  DWORD dwRead = 0;
  if (!::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &dwRead, nullptr)) dwRead = 0;
  bytes.resize(dwRead);
  return bytes;
}

bool WriteAllBytes(const std::wstring& path, const std::vector<BYTE>& bytes) {
  kx::platform::CHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, kFullSharing, nullptr, CREATE_ALWAYS,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD dwWritten = 0;
  return ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &dwWritten, nullptr) &&
         dwWritten == bytes.size() && ::FlushFileBuffers(file.Get());
}

std::string Entropy() { return RestoreMaskedText(FeatureConfigEntropyMasked().data()); }

}  // namespace

std::wstring FeatureConfigReadPath() {
  const std::wstring setting = AppDataSetting();
  {
    CRememberedPath& remembered = Remembered();
    const std::lock_guard<std::mutex> hold(remembered.lock);
    if (remembered.known && !setting.empty() && remembered.setting == setting) return remembered.path;
  }
  return LookUpFilePath(setting);
}

bool FeatureConfigFileExists(const std::wstring& path) {
  if (path.empty()) return false;
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string UnprotectFeatureConfig(const std::vector<BYTE>& bytes) {
  std::string text;
  EncryptFunc::decrypt(Entropy(), bytes, text);
  return text;
}

std::string ReadFeatureConfigFileLocked(const std::wstring& path) {
  return UnprotectFeatureConfig(ReadAllBytes(path));
}

std::string ReadFeatureConfigFileLocked() { return ReadFeatureConfigFileLocked(FeatureConfigReadPath()); }

bool WriteFeatureConfigFileLocked(const std::string& data) {
  std::vector<BYTE> protectedBytes;
  if (!EncryptFunc::encrypt(Entropy(), data, protectedBytes)) return false;
  const std::wstring path = FeatureConfigUtils::GetFilePath();
  if (path.empty()) return false;
  // Written beside it first and then put in its place, so that readers only ever see a whole file.
  const std::wstring partial = path + kPartialSuffix;
  if (!WriteAllBytes(partial, protectedBytes) ||
      !::MoveFileExW(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ::DeleteFileW(partial.c_str());
    return false;
  }
  return true;
}

}  // namespace kx::siteapi

std::wstring FeatureConfigUtils::GetFilePath() {
  return kx::siteapi::LookUpFilePath(kx::siteapi::AppDataSetting());
}

std::string FeatureConfigUtils::LoadData() {
  KX_SCOPE("FeatureConfigUtils::LoadData");
  std::string result;
  try {
    const std::wstring path = kx::siteapi::FeatureConfigReadPath();
    // A file that is not there needs no lock: a writer that puts it there now comes after this
    // read. What remains is what an empty file gives.
    if (!kx::siteapi::FeatureConfigFileExists(path)) return kx::siteapi::UnprotectFeatureConfig({});
    NamedMutexGuard guard(kFeatureConfigMutexName);
    NamedMutexScopedLock lock(&guard);
    if (!lock.locked()) {
      KX_TRACE_ERROR("FeatureConfigUtils::LoadData", KX_NAMED(nullptr, "Wait Mutex failed"));
      return result;
    }
    result = kx::siteapi::ReadFeatureConfigFileLocked(path);
  } catch (...) {
    KX_TRACE_ERROR("FeatureConfigUtils::LoadData", KX_NAMED(nullptr, "Meet exception"));
  }
  return result;
}

void FeatureConfigUtils::SaveData(const std::string& data) {
  KX_SCOPE("FeatureConfigUtils::SaveData",
           KX_NAMED("data.length()", static_cast<unsigned __int64>(data.length())));
  NamedMutexGuard guard(kFeatureConfigMutexName);
  NamedMutexScopedLock lock(&guard);
  if (!lock.locked()) {
    KX_TRACE_ERROR("FeatureConfigUtils::SaveData", KX_NAMED(nullptr, "Wait Mutex failed"));
    return;
  }
  kx::siteapi::WriteFeatureConfigFileLocked(data);
}
