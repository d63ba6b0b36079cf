// install_root_cert FILE: adds the certificate in FILE (PEM or DER) to the current user's Root
// store, so that later processes of this Wine prefix trust it for HTTPS. Exit code 0 when the store
// holds the certificate afterwards; otherwise a message on stderr names the failing step.
#include <windows.h>

#include <wincrypt.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unique_resource.h"

namespace {

constexpr std::string_view kPemMarker = "-----BEGIN";
constexpr DWORD kMaxFileBytes = 1 << 20;

struct CertContextFree {
  void operator()(PCCERT_CONTEXT context) const { ::CertFreeCertificateContext(context); }
};
struct CertStoreClose {
  void operator()(HCERTSTORE store) const { ::CertCloseStore(store, 0); }
};
using CertContext = std::unique_ptr<const CERT_CONTEXT, CertContextFree>;
using CertStore = std::unique_ptr<void, CertStoreClose>;

int Fail(const char* step, DWORD error = ::GetLastError()) {
  std::fprintf(stderr, "install_root_cert: %s failed (error %lu)\n", step, error);
  return 1;
}

bool ReadWholeFile(const wchar_t* path, std::vector<BYTE>& bytes) {
  kx::platform::CHandle file(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.Get(), &size)) return false;
  if (size.QuadPart <= 0 || size.QuadPart > kMaxFileBytes) {
    ::SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  bytes.resize(static_cast<size_t>(size.QuadPart));
  DWORD read = 0;
  return ::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
         read == bytes.size();
}

// The DER bytes of the first certificate in a PEM text; DER input is returned as it is.
bool ToDer(const std::vector<BYTE>& bytes, std::vector<BYTE>& der) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.find(kPemMarker) == std::string_view::npos) {
    der = bytes;
    return true;
  }
  DWORD size = 0;
  if (!::CryptStringToBinaryA(text.data(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64HEADER,
                              nullptr, &size, nullptr, nullptr))
    return false;
  der.resize(size);
  return ::CryptStringToBinaryA(text.data(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64HEADER,
                                der.data(), &size, nullptr, nullptr) != FALSE;
}

std::wstring SubjectOf(PCCERT_CONTEXT context) {
  wchar_t name[256] = {};
  ::CertGetNameStringW(context, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name, ARRAYSIZE(name));
  return name;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: install_root_cert CERTIFICATE-FILE (PEM or DER)\n");
    return 2;
  }
  std::vector<BYTE> bytes;
  if (!ReadWholeFile(argv[1], bytes)) return Fail("reading the certificate file");
  std::vector<BYTE> der;
  if (!ToDer(bytes, der)) return Fail("decoding the PEM text");
  CertContext context(
      ::CertCreateCertificateContext(X509_ASN_ENCODING, der.data(), static_cast<DWORD>(der.size())));
  if (!context) return Fail("parsing the certificate");
  CertStore store(::CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"Root"));
  if (!store) return Fail("opening the current user's Root store");
  if (!::CertAddCertificateContextToStore(store.get(), context.get(), CERT_STORE_ADD_REPLACE_EXISTING,
                                          nullptr))
    return Fail("adding the certificate");
  std::wprintf(L"install_root_cert: the current user's Root store trusts \"%ls\"\n",
               SubjectOf(context.get()).c_str());
  return 0;
}
