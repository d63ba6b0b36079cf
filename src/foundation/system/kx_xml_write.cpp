// Recording an installed build in KX.xml.
#include "foundation/system/install_info.h"
#include "foundation/system/kx_xml_file.h"
#include "foundation/xml/compact_xml.h"

namespace {

constexpr wchar_t kEmptyDocument[] = L"<KX/>";
constexpr wchar_t kRootTag[] = L"KX";

// Makes sure the only element `tag` exists, appending it to the only element `parentTag` if not.
bool EnsureElement(CXML& xml, const wchar_t* parentTag, const wchar_t* tag) {
  IXMLDOMNodeListPtr list = xml.GetElementsByTagName(tag);
  long count = 0;
  if (!list || FAILED(list->get_length(&count))) return false;
  if (count == 1) return true;
  return count == 0 && xml.CreateNode(parentTag, tag);
}

CStringEx LocalTimeText() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  CStringEx text;
  text.Format(L"%04d/%02d/%02d %02d:%02d:%02d", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
              now.wSecond);
  return text;
}

}  // namespace

BOOL KXCommonClass::WriteKXXml(const CStringEx& strBuild) {
  CStringEx strPath;
  if (!kx::system::KXXmlPath(strPath)) return FALSE;

  CXML xml;
  const DWORD dwAttributes = ::GetFileAttributesW(strPath.GetString());
  const bool bExists = dwAttributes != INVALID_FILE_ATTRIBUTES && !(dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
  // A file that does not parse is written anew.
  if (!(bExists && xml.Load(strPath.GetString())) && !xml.LoadXML(kEmptyDocument)) return FALSE;

  if (!EnsureElement(xml, nullptr, kRootTag) || !EnsureElement(xml, kRootTag, L"VersionInfo") ||
      !EnsureElement(xml, L"VersionInfo", L"CurrentVersion") ||
      !xml.SetNodeValue(L"CurrentVersion", strBuild.GetString())) {
    return FALSE;
  }
  if (!EnsureElement(xml, kRootTag, L"UpdateHistory")) return FALSE;
  IXMLDOMNodePtr version = xml.CreateNode(L"UpdateHistory", L"Version");
  if (!version || !xml.SetAttribute(version, L"buildnumber", strBuild.GetString()) ||
      !xml.SetAttribute(version, L"ModifityTime", LocalTimeText().GetString())) {
    return FALSE;
  }
  return xml.Save(strPath.GetString());
}
