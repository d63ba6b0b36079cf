#include "module/cached_ticket_floor.h"

#include <msxml.h>
#include <shlobj.h>
#include <wincrypt.h>

namespace kx::bench {
namespace {

constexpr wchar_t kLogonKey[] = L"Software\\Tavro\\Plugins\\Logon";
constexpr wchar_t kTicketValue[] = L"XMLTICKETCRYPTV2";
constexpr wchar_t kTicketCountValue[] = L"TICKETCOUNT";
constexpr wchar_t kSaveTimeValue[] = L"SaveTime";
constexpr wchar_t kFeatureFile[] = L"\\Tavro\\Plugins\\featureconfig.dat";
constexpr wchar_t kDescription[] = L"kxSSO bench floor";
constexpr DWORD kSaveTimeUnits = 32;
// The version-independent class of the system's XML document, as the module creates it.
constexpr CLSID kClsidDomDocument = {
    0xF6D90F11, 0x9C73, 0x11D3, {0xB3, 0x2E, 0x00, 0xC0, 0x4F, 0x99, 0x0B, 0xB4}};

DATA_BLOB BlobOf(std::vector<BYTE>& bytes) { return {static_cast<DWORD>(bytes.size()), bytes.data()}; }

}  // namespace

bool CCachedTicketFloor::Prepare(const std::wstring& ticketXml, std::string* error) {
  m_ticketXml = ticketXml;
  DWORD bytes = 0;
  if (::RegGetValueW(HKEY_CURRENT_USER, kLogonKey, kTicketValue, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) !=
          ERROR_SUCCESS ||
      bytes == 0) {
    *error = "the cache holds no protected ticket";
    return false;
  }
  m_value.assign(bytes / sizeof(wchar_t) + 1, L'\0');

  const int length = ::WideCharToMultiByte(CP_UTF8, 0, ticketXml.c_str(), static_cast<int>(ticketXml.size()),
                                           nullptr, 0, nullptr, nullptr);
  std::vector<BYTE> plain(static_cast<size_t>(length));
  ::WideCharToMultiByte(CP_UTF8, 0, ticketXml.c_str(), static_cast<int>(ticketXml.size()),
                        reinterpret_cast<char*>(plain.data()), length, nullptr, nullptr);
  m_entropy.assign(32, 0x5A);
  DATA_BLOB in = BlobOf(plain);
  DATA_BLOB entropy = BlobOf(m_entropy);
  DATA_BLOB out{};
  if (!::CryptProtectData(&in, kDescription, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
    *error = "CryptProtectData failed";
    return false;
  }
  m_protected.assign(out.pbData, out.pbData + out.cbData);
  ::LocalFree(out.pbData);

  wchar_t appData[MAX_PATH] = {};
  if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData))) {
    *error = "no application-data folder";
    return false;
  }
  m_featureFile = std::wstring(appData) + kFeatureFile;
  return true;
}

bool CCachedTicketFloor::RunOnce() {
  DWORD bytes = static_cast<DWORD>(m_value.size() * sizeof(wchar_t));
  if (::RegGetValueW(HKEY_CURRENT_USER, kLogonKey, kTicketValue, RRF_RT_REG_SZ, nullptr, m_value.data(),
                     &bytes) != ERROR_SUCCESS)
    return false;
  DWORD count = 0;
  bytes = sizeof(count);
  if (::RegGetValueW(HKEY_CURRENT_USER, kLogonKey, kTicketCountValue, RRF_RT_REG_DWORD, nullptr, &count,
                     &bytes) != ERROR_SUCCESS)
    return false;
  wchar_t saveTime[kSaveTimeUnits] = {};
  bytes = sizeof(saveTime);
  if (::RegGetValueW(HKEY_CURRENT_USER, kLogonKey, kSaveTimeValue, RRF_RT_REG_SZ, nullptr, saveTime,
                     &bytes) != ERROR_SUCCESS)
    return false;

  DATA_BLOB in = BlobOf(m_protected);
  DATA_BLOB entropy = BlobOf(m_entropy);
  DATA_BLOB out{};
  if (!::CryptUnprotectData(&in, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
    return false;
  ::LocalFree(out.pbData);

  IXMLDOMDocument* document = nullptr;
  if (FAILED(::CoCreateInstance(kClsidDomDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                                reinterpret_cast<void**>(&document))))
    return false;
  document->put_async(VARIANT_FALSE);
  BSTR text = ::SysAllocStringLen(m_ticketXml.data(), static_cast<UINT>(m_ticketXml.size()));
  VARIANT_BOOL loaded = VARIANT_FALSE;
  const HRESULT hr = document->loadXML(text, &loaded);
  ::SysFreeString(text);
  document->Release();
  if (FAILED(hr) || loaded != VARIANT_TRUE) return false;

  // Absent in the benchmark's profile: the module then only looks for it, as this does.
  return ::GetFileAttributesW(m_featureFile.c_str()) == INVALID_FILE_ATTRIBUTES;
}

}  // namespace kx::bench
