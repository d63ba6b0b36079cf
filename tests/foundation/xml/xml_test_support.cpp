/*
 * Reads a node's name or XML through CMSDom into strings of its own and writes raw bytes to a
 * file; a failed call or a null result becomes an empty string.
 */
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
  std::wstring text(xml.Get(), xml.Length());
  std::wstring compact;
  for (size_t i = 0; i < text.size(); ++i) {
    // compare clips at the end of the text, so a lone last \r is kept. In \r\n\t\tX the index
    // steps to \n, the loop passes both tabs and X is the next character looked at.
    if (text.compare(i, 2, L"\r\n") == 0) {
      i += 1;
      while (i + 1 < text.size() && text[i + 1] == L'\t') ++i;
      continue;
    }
    compact.push_back(text[i]);
  }
  return compact;
}

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
  const kx::platform::CHandle file(
      ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  return file && ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

}  // namespace kx::test
