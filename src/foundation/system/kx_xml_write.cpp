// Recording an installed build in KX.xml.
#include <wrl/client.h>

#include "foundation/system/install_info.h"
#include "foundation/system/kx_xml_file.h"
#include "foundation/xml/ms_dom.h"
#include "platform/com_init.h"

namespace {

using Microsoft::WRL::ComPtr;

constexpr wchar_t kRootTag[] = L"KX";

// The child element `tag` of parent (the first one when there are several), appended when missing.
// The steps walk one level at a time, so an element of the same name elsewhere does not count.
bool EnsureChild(IUnknown* parent, const wchar_t* tag, ComPtr<IUnknown>& child) {
  child.Reset();
  if (SUCCEEDED(CMSDom::SelectSingleChild(parent, tag, child.GetAddressOf()))) return true;
  child.Reset();
  return SUCCEEDED(CMSDom::CreateNode(parent, tag, child.GetAddressOf()));
}

bool EnsureRoot(IUnknown* doc, ComPtr<IUnknown>& root) {
  if (SUCCEEDED(CMSDom::SelectSingleChild(doc, kRootTag, root.GetAddressOf()))) return true;
  root.Reset();
  return SUCCEEDED(CMSDom::CreateRootNode(doc, kRootTag, {}, root.GetAddressOf()));
}

CStringEx LocalTimeText() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  CStringEx text;
  text.Format(L"%04d/%02d/%02d %02d:%02d:%02d", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
              now.wSecond);
  return text;
}

ComPtr<IUnknown> OpenDocument(const CStringEx& strPath) {
  ComPtr<IUnknown> doc;
  if (FAILED(CMSDom::MSDomCreate(doc.GetAddressOf()))) return {};
  const DWORD dwAttributes = ::GetFileAttributesW(strPath.GetString());
  const bool bExists = dwAttributes != INVALID_FILE_ATTRIBUTES && !(dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
  if (!bExists || CMSDom::LoadXmlFile(doc.Get(), strPath.GetString()) == VARIANT_TRUE) return doc;
  // A file that does not parse is written anew, from a document that holds nothing of it.
  doc.Reset();
  if (FAILED(CMSDom::MSDomCreate(doc.GetAddressOf()))) return {};
  return doc;
}

}  // namespace

BOOL KXCommonClass::WriteKXXml(const CStringEx& strBuild) {
  CStringEx strPath;
  if (!kx::system::KXXmlPath(strPath)) return FALSE;

  // Callers run on any thread, some without COM; on a thread that already has it this only counts.
  kx::platform::CComInit com;
  ComPtr<IUnknown> doc = OpenDocument(strPath);
  if (!doc) return FALSE;

  ComPtr<IUnknown> root;
  ComPtr<IUnknown> versionInfo;
  ComPtr<IUnknown> current;
  if (!EnsureRoot(doc.Get(), root) || !EnsureChild(root.Get(), L"VersionInfo", versionInfo) ||
      !EnsureChild(versionInfo.Get(), L"CurrentVersion", current) ||
      FAILED(CMSDom::SetNodeValue(current.Get(), strBuild.GetString()))) {
    return FALSE;
  }

  ComPtr<IUnknown> history;
  ComPtr<IUnknown> version;
  if (!EnsureChild(root.Get(), L"UpdateHistory", history) ||
      FAILED(CMSDom::CreateNode(history.Get(), L"Version", version.GetAddressOf())) ||
      FAILED(CMSDom::SetNodeAttribute(version.Get(), L"buildnumber", strBuild.GetString())) ||
      FAILED(CMSDom::SetNodeAttribute(version.Get(), L"ModifityTime", LocalTimeText().GetString()))) {
    return FALSE;
  }
  // The general edition's save writes the UTF-8 declaration.
  return SUCCEEDED(CMSDom::SaveToFile(doc.Get(), strPath.GetString()));
}
