#include "support/fixtures.h"

#include <windows.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "platform/unique_resource.h"

namespace kx::test {
namespace {

std::wstring EnvW(const wchar_t* name) {
  wchar_t value[MAX_PATH * 2] = {};
  DWORD got = ::GetEnvironmentVariableW(name, value, MAX_PATH * 2);
  return got && got < MAX_PATH * 2 ? std::wstring(value, got) : std::wstring();
}

void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW data;
  const kx::platform::CFindHandle find(::FindFirstFileW((folder + L"*").c_str(), &data));
  if (find) {
    do {
      std::wstring name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      std::wstring path = folder + name;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path + L"\\");
      } else {
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(path.c_str());
      }
    } while (::FindNextFileW(find.Get(), &data));
  }
  ::RemoveDirectoryW(folder.c_str());
}

std::wstring WithBackslashes(std::wstring path) {
  for (wchar_t& ch : path) {
    if (ch == L'/') ch = L'\\';
  }
  if (!path.empty() && path.back() != L'\\') path += L'\\';
  return path;
}

}  // namespace

CTempDir::CTempDir() {
  static std::atomic<unsigned> counter{0};
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  for (;;) {
    m_path = std::wstring(temp) + L"kxtest-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
             std::to_wstring(counter++) + L"\\";
    if (::CreateDirectoryW(m_path.c_str(), nullptr)) break;
  }
}

CTempDir::~CTempDir() { RemoveTree(m_path); }

CTraceFile::CTraceFile() : m_path(m_dir.File(L"trace.log")) {
  wchar_t previous[MAX_PATH] = {};
  m_hadPrevious = ::GetEnvironmentVariableW(L"KX_TRACE_FILE", previous, MAX_PATH) > 0;
  m_previous = previous;
  ::SetEnvironmentVariableW(L"KX_TRACE_FILE", m_path.c_str());
}

CTraceFile::~CTraceFile() {
  ::SetEnvironmentVariableW(L"KX_TRACE_FILE", m_hadPrevious ? m_previous.c_str() : nullptr);
}

std::vector<std::string> CTraceFile::Records() const {
  std::vector<std::string> records;
  std::string all = ReadFileBytes(m_path);
  size_t start = 0;
  for (size_t end = all.find('\x1e'); end != std::string::npos; end = all.find('\x1e', start)) {
    records.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return records;
}

std::string CTraceFile::Text() const {
  std::string text;
  for (const std::string& record : Records()) {
    size_t second = record.find('|', record.find('|') + 1);
    text += record.substr(second + 1);
  }
  return text;
}

std::wstring BuildDir() { return WithBackslashes(EnvW(L"KX_BUILD_DIR")); }
std::wstring SourceDir() { return WithBackslashes(EnvW(L"KX_SOURCE_DIR")); }

std::string ReadFileBytes(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  if (!in) return {};
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool CopyFileTo(const std::wstring& from, const std::wstring& to) {
  return ::CopyFileW(from.c_str(), to.c_str(), FALSE) != 0;
}

}  // namespace kx::test
