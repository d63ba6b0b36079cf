// The protected file and its mutex.
#include "siteapi/config/feature_config_file.h"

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

std::string ReadFeatureConfigFileLocked() {
  std::string text;
  EncryptFunc::decrypt(Entropy(), ReadAllBytes(FeatureConfigUtils::GetFilePath()), text);
  return text;
}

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
  std::vector<wchar_t> buffer(kx::siteapi::kMaxPathUnits, L'\0');
  if (CPathApi::GetUserPluginsPath(kFeatureConfigFileName, buffer.data(), static_cast<int>(buffer.size())) <=
      0) {
    return {};
  }
  return buffer.data();
}

std::string FeatureConfigUtils::LoadData() {
  KX_SCOPE("FeatureConfigUtils::LoadData");
  std::string result;
  try {
    NamedMutexGuard guard(kFeatureConfigMutexName);
    NamedMutexScopedLock lock(&guard);
    if (!lock.locked()) {
      KX_TRACE_ERROR("FeatureConfigUtils::LoadData", KX_NAMED(nullptr, "Wait Mutex failed"));
      return result;
    }
    result = kx::siteapi::ReadFeatureConfigFileLocked();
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
