// The library's process-wide application object.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/vdk_library.h"

namespace kx::vdk {

class CApplication final : public IVdkApp {
 public:
  static CApplication& Instance();

  void Reserved0() override {}
  BOOL SetResourceModule(HMODULE module, const wchar_t* resourceXml, const wchar_t* languageXml) override;
  void ReleaseResourceModule(HMODULE module) override;
  BOOL GetResourceModule(HMODULE* module, wchar_t* resourceXml, int resourceUnits, wchar_t* languageXml,
                         int languageUnits) override;
  BOOL SetProperty(DWORD id, const void* value, DWORD size) override;
  BOOL GetProperty(DWORD id, void* value, DWORD size) override;
  void Reserved6() override {}
  void Reserved7() override {}
  void Reserved8() override {}
  void Reserved9() override {}
  void Reserved10() override {}
  void Reserved11() override {}
  void Reserved12() override {}
  void Reserved13() override {}
  void Reserved14() override {}
  void Reserved15() override {}
  void Reserved16() override {}
  void Reserved17() override {}
  void Reserved18() override {}
  void Reserved19() override {}
  void Reserved20() override {}
  void Reserved21() override {}
  void Reserved22() override {}
  void Reserved23() override {}
  void Reserved24() override {}
  void Reserved25() override {}
  void Reserved26() override {}
  void Reserved27() override {}
  HWND CreateDialogFromTemplate(HMODULE module, UINT templateId, HWND parent, const CreateRecord* record,
                                LPARAM reserved) override;

 private:
  CApplication() = default;

  std::mutex m_lock;
  HMODULE m_hResModule = nullptr;
  std::wstring m_strResourceXml;
  std::wstring m_strLanguageXml;
  std::map<DWORD, std::vector<BYTE>> m_properties;
};

}  // namespace kx::vdk
