/*
 * Builds a dialog template in memory as a run of WORDs and creates a modeless dialog from it. The
 * constructor writes header, title, font and items in the order in which the system parses them,
 * so the order of the pushes is the format. CreateModeless only hands over the finished buffer.
 */
#include "platform/dialog_template.h"

namespace kx::test {
namespace {

// The word count stands in for the address: 33 words get one zero, 34 stay as they are.
void Align(std::vector<WORD>& words) {
  // Item templates start on a DWORD boundary.
  if (words.size() % 2) words.push_back(0);
}

void PutText(std::vector<WORD>& words, const std::wstring& text) {
  words.insert(words.end(), text.begin(), text.end());
  words.push_back(0);
}

template <class T>
void PutStruct(std::vector<WORD>& words, const T& value) {
  // A size with an odd byte would lose that byte in the division below.
  static_assert(sizeof(T) % sizeof(WORD) == 0);
  const WORD* begin = reinterpret_cast<const WORD*>(&value);
  words.insert(words.end(), begin, begin + sizeof(T) / sizeof(WORD));
}

INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

}  // namespace

CDialogTemplate::CDialogTemplate(const std::wstring& title, SIZE dialogUnits, std::vector<DialogItem> items) {
  DLGTEMPLATE dialog{};
  // DS_SETFONT makes the system read a point size and a face name after the title.
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
  dialog.cdit = static_cast<WORD>(items.size());
  dialog.cx = static_cast<short>(dialogUnits.cx);
  dialog.cy = static_cast<short>(dialogUnits.cy);
  PutStruct(m_words, dialog);
  m_words.push_back(0);  // no menu
  m_words.push_back(0);  // the predefined dialog class
  PutText(m_words, title);
  m_words.push_back(9);  // font size in points
  PutText(m_words, L"MS Shell Dlg");
  for (const DialogItem& item : items) {
    Align(m_words);
    DLGITEMTEMPLATE t{};
    t.style = item.style;
    t.x = static_cast<short>(item.dialogUnits.left);
    t.y = static_cast<short>(item.dialogUnits.top);
    // Items come as edges, the template wants extents: left 10 and right 110 give cx 100.
    t.cx = static_cast<short>(item.dialogUnits.right - item.dialogUnits.left);
    t.cy = static_cast<short>(item.dialogUnits.bottom - item.dialogUnits.top);
    t.id = item.id;
    PutStruct(m_words, t);
    PutText(m_words, item.className);
    PutText(m_words, item.text);
    m_words.push_back(0);  // no creation data
  }
}

HWND CDialogTemplate::CreateModeless(HWND parent) const {
  return ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr), Get(), parent, &PlainDialogProc, 0);
}

}  // namespace kx::test
