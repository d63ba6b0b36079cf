#include "application.h"

#include <cstring>

#include "library_dialog.h"

namespace kx::vdk {
namespace {

BOOL CopyOut(const std::wstring& text, wchar_t* out, int units) {
  if (!out) return TRUE;
  if (units <= 0 || text.size() >= static_cast<size_t>(units)) return FALSE;
  std::memcpy(out, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  return TRUE;
}

}  // namespace

CApplication& CApplication::Instance() {
  static CApplication* application = new CApplication();  // lives as long as the process
  return *application;
}

BOOL CApplication::SetResourceModule(HMODULE module, const wchar_t* resourceXml, const wchar_t* languageXml) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_hResModule = module;
  m_strResourceXml = resourceXml ? resourceXml : L"";
  m_strLanguageXml = languageXml ? languageXml : L"";
  return TRUE;
}

void CApplication::ReleaseResourceModule(HMODULE module) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (module != m_hResModule) return;
  m_hResModule = nullptr;
  m_strResourceXml.clear();
  m_strLanguageXml.clear();
}

BOOL CApplication::GetResourceModule(HMODULE* module, wchar_t* resourceXml, int resourceUnits,
                                     wchar_t* languageXml, int languageUnits) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (module) *module = m_hResModule;
  BOOL ok = CopyOut(m_strResourceXml, resourceXml, resourceUnits);
  return CopyOut(m_strLanguageXml, languageXml, languageUnits) && ok;
}

BOOL CApplication::SetProperty(DWORD id, const void* value, DWORD size) {
  if (!value && size) return FALSE;
  std::lock_guard<std::mutex> lock(m_lock);
  const BYTE* bytes = static_cast<const BYTE*>(value);
  m_properties[id].assign(bytes, bytes + size);
  return TRUE;
}

BOOL CApplication::GetProperty(DWORD id, void* value, DWORD size) {
  std::lock_guard<std::mutex> lock(m_lock);
  auto found = m_properties.find(id);
  if (found == m_properties.end() || !value || size != found->second.size()) return FALSE;
  std::memcpy(value, found->second.data(), size);
  return TRUE;
}

HWND CApplication::CreateDialogFromTemplate(HMODULE module, UINT templateId, HWND parent,
                                            const CreateRecord* record, LPARAM) {
  try {
    return CreateLibraryDialog(module, templateId, parent, record);
  } catch (...) {
    return nullptr;  // no exception leaves the application object
  }
}

}  // namespace kx::vdk
