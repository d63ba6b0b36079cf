// An in-memory dialog template, for tests that need a real dialog with control-host items.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kx::test {

struct DialogItem {
  std::wstring className;
  std::wstring text;
  WORD id = 0;
  RECT dialogUnits{};  // left, top, right, bottom
  DWORD style = WS_CHILD | WS_VISIBLE;
};

class CDialogTemplate {
 public:
  CDialogTemplate(const std::wstring& title, SIZE dialogUnits, std::vector<DialogItem> items);
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

  // A modeless dialog of this template, hidden (under Wine without a window manager, hiding a
  // shown top-level window waits for one); its procedure handles nothing.
  HWND CreateModeless(HWND parent = nullptr) const;

 private:
  std::vector<WORD> m_words;
};

}  // namespace kx::test
