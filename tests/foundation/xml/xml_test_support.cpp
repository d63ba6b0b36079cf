#include "foundation/xml/xml_test_support.h"

#include "platform/unique_resource.h"

namespace kx::test {

std::wstring NameOf(IUnknown* node) {
  kx::platform::CComBSTR name;
  if (FAILED(CMSDom::GetNodeNameInternal(node, name.Put())) || !name.Get()) return L"";
  return std::wstring(name.Get(), name.Length());
}

std::wstring XmlOf(IUnknown* node) {
  kx::platform::CComBSTR xml;
  if (FAILED(CMSDom::GetXML(node, xml.Put())) || !xml.Get()) return L"";
  return std::wstring(xml.Get(), xml.Length());
}

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
  const kx::platform::CHandle file(
      ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  return file && ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

}  // namespace kx::test
