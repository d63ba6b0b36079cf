#include "feature_config_test_support.h"

#include <shlobj.h>

#include "foundation/crypto/encode_api.h"

namespace kx::test {

std::wstring FeatureConfigFilePath() {
  wchar_t folder[MAX_PATH] = {};
  if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) return L"";
  return std::wstring(folder) + L"\\Tavro\\Plugins\\featureconfig.dat";
}

CConfigChild::CConfigChild(const std::wstring& arguments) {
  wchar_t self[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path = self;
  path = path.substr(0, path.find_last_of(L'\\') + 1) + L"kx_feature_config_child.exe";
  std::wstring commandLine = L"\"" + path + L"\" " + arguments;
  STARTUPINFOW startup{sizeof(startup)};
  PROCESS_INFORMATION info{};
  if (::CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &info)) {
    ::CloseHandle(info.hThread);
    m_process.Reset(info.hProcess);
  }
}

CConfigChild::~CConfigChild() {
  if (m_process && ::WaitForSingleObject(m_process.Get(), 0) == WAIT_TIMEOUT) {
    ::TerminateProcess(m_process.Get(), 99);
    ::WaitForSingleObject(m_process.Get(), INFINITE);
  }
}

DWORD CConfigChild::Wait() {
  constexpr DWORD kMinute = 60000;
  DWORD code = 0xFFFFFFFF;
  if (m_process && ::WaitForSingleObject(m_process.Get(), kMinute) == WAIT_OBJECT_0) {
    ::GetExitCodeProcess(m_process.Get(), &code);
  }
  return code;
}

std::wstring FeatureConfigText(const wchar_t* name, const wchar_t* configValue, const char* payloadJson) {
  std::wstring config;
  if (configValue) config += std::wstring(L"<") + name + L">" + configValue + L"</" + name + L">";
  if (payloadJson) {
    CStringEx payload(CEncodeApi::Base64EncodeBytes(reinterpret_cast<const BYTE*>(payloadJson),
                                                    static_cast<int>(std::string(payloadJson).size()))
                          .c_str());
    config += std::wstring(L"<FeaturePayLoads>") + payload.GetString() + L"</FeaturePayLoads>";
  }
  return L"<FeatureConfig><Status>SUCCESS</Status><Config>" + config + L"</Config></FeatureConfig>";
}

}  // namespace kx::test
