#include "e2e/feature_config_writer.h"

#include <windows.h>

#include <dpapi.h>
#include <kxsso/settings.h>
#include <shlobj.h>

#include <ctime>

#include "platform/unique_resource.h"
#include "support/fixtures.h"

#pragma comment(lib, "crypt32")
#pragma comment(lib, "shell32")

namespace kx::test {
namespace {

constexpr wchar_t kMutexName[] = L"PluginFeatureConfigMutex";
constexpr DWORD kMutexWaitMs = 10000;

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                        nullptr);
  return out;
}

std::wstring FilePath() {
  wchar_t folder[MAX_PATH] = {};
  if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) return {};
  std::wstring path = std::wstring(folder) + L"\\Tavro";
  ::CreateDirectoryW(path.c_str(), nullptr);
  path += L"\\Plugins";
  ::CreateDirectoryW(path.c_str(), nullptr);
  return path + L"\\featureconfig.dat";
}

// The protected form that the suite's modules read: the service's blob over the JSON text, with the
// shared entropy masked byte by byte and the shared description, which readers check.
bool Protect(const std::string& plain, std::string& out) {
  wchar_t description[64] = {};
  if (::MultiByteToWideChar(CP_UTF8, 0, kx::settings::kProtectDescription, -1, description,
                            ARRAYSIZE(description)) <= 0) {
    return false;
  }
  std::string entropy = kx::settings::kFeatureConfigEntropy;
  for (char& c : entropy)
    c = static_cast<char>(static_cast<unsigned char>(c) ^ kx::settings::kProtectEntropyMask);
  DATA_BLOB input{static_cast<DWORD>(plain.size()), reinterpret_cast<BYTE*>(const_cast<char*>(plain.data()))};
  DATA_BLOB salt{static_cast<DWORD>(entropy.size()), reinterpret_cast<BYTE*>(entropy.data())};
  DATA_BLOB result{};
  if (!::CryptProtectData(&input, description, &salt, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &result)) {
    return false;
  }
  const kx::platform::CLocalMem owner(result.pbData);
  out.assign(reinterpret_cast<const char*>(result.pbData), result.cbData);
  return true;
}

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
  const kx::platform::CHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                 nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  return ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

// The modules' named mutex, held for one write.
class CFileLock {
 public:
  CFileLock() : m_mutex(::CreateMutexW(nullptr, FALSE, kMutexName)) {
    if (m_mutex) {
      const DWORD wait = ::WaitForSingleObject(m_mutex.Get(), kMutexWaitMs);
      m_locked = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
    }
  }
  ~CFileLock() {
    if (m_locked) ::ReleaseMutex(m_mutex.Get());
  }
  CFileLock(const CFileLock&) = delete;
  CFileLock& operator=(const CFileLock&) = delete;
  bool Locked() const { return m_locked; }

 private:
  kx::platform::CHandle m_mutex;
  bool m_locked = false;
};

}  // namespace

CFeatureConfigWriter::CFeatureConfigWriter() : m_path(FilePath()) {
  m_hadFile = ::GetFileAttributesW(m_path.c_str()) != INVALID_FILE_ATTRIBUTES;
  if (m_hadFile) m_previous = ReadFileBytes(m_path);
}

CFeatureConfigWriter::~CFeatureConfigWriter() {
  CFileLock lock;
  if (m_hadFile) {
    WriteBytes(m_path, m_previous);
  } else {
    ::DeleteFileW(m_path.c_str());
  }
}

bool CFeatureConfigWriter::SetWebView2(const std::wstring& host, bool enabled) {
  m_sites[Utf8(host)] = std::string("<FeatureConfig><Status>SUCCESS</Status><Config><EnableWebView2>") +
                        (enabled ? "true" : "false") + "</EnableWebView2></Config></FeatureConfig>";
  return Write();
}

bool CFeatureConfigWriter::Write() const {
  // Hosts and texts hold no character that JSON would need escaped.
  std::string json = "[";
  const std::string timestamp = std::to_string(static_cast<long long>(std::time(nullptr)));
  for (const auto& [host, value] : m_sites) {
    if (json.size() > 1) json += ",";
    json += "{\"site\":\"" + host + "\",\"timestamp\":" + timestamp + ",\"value\":\"" + value + "\"}";
  }
  json += "]";
  std::string bytes;
  if (m_path.empty() || !Protect(json, bytes)) return false;
  CFileLock lock;
  return lock.Locked() && WriteBytes(m_path, bytes);
}

}  // namespace kx::test
