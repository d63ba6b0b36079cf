// Reading the installed build number from KX.xml.
#include <wrl/client.h>

#include "foundation/system/install_info.h"
#include "foundation/system/kx_xml_file.h"
#include "foundation/xml/ms_dom.h"
#include "platform/com_init.h"

namespace kx::system {

BOOL KXXmlPath(CStringEx& strPath) {
  wchar_t szFolder[MAX_PATH] = {};
  if (!KXCommonClass::GetPluginsPath(szFolder, MAX_PATH) || !szFolder[0]) return FALSE;
  strPath = szFolder;
  CStringEx::PathAppend(strPath, kKXXmlName);
  return TRUE;
}

}  // namespace kx::system

BOOL KXCommonClass::GetVersionFromKXXml(CStringEx& strVersion) {
  CStringEx strPath;
  if (!kx::system::KXXmlPath(strPath)) return FALSE;
  const DWORD dwAttributes = ::GetFileAttributesW(strPath.GetString());
  if (dwAttributes == INVALID_FILE_ATTRIBUTES || (dwAttributes & FILE_ATTRIBUTE_DIRECTORY)) return FALSE;

  // Callers run on any thread, some without COM; on a thread that already has it this only counts.
  kx::platform::CComInit com;
  Microsoft::WRL::ComPtr<IUnknown> doc;
  if (FAILED(CMSDom::MSDomCreate(doc.GetAddressOf()))) return FALSE;
  if (CMSDom::LoadXmlFile(doc.Get(), strPath.GetString()) != VARIANT_TRUE) return FALSE;
  return SUCCEEDED(CMSDom::GetChildNodeValue(doc.Get(), kx::system::kCurrentVersionPath, strVersion));
}
