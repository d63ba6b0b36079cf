// CStringEx: the buffer that Win32 calls write into.
#include <cwchar>

#include "foundation/text/string_ex.h"

wchar_t* CStringEx::GetBuffer(int count) {
  if (m_bLocked != 0) return nullptr;
  if (count > GetLength() || (!HoldsBuffer() && count >= 0)) {
    m_text.resize(static_cast<size_t>(count), L'\0');
    m_bHasBuffer = true;
  }
  m_bLocked = 1;
  return HoldsBuffer() ? m_text.data() : nullptr;
}

void CStringEx::ReleaseBuffer(int /*newLength*/) {
  // The writer's NUL tells the length; callers pass -1 and the argument is not needed.
  Settle();
  m_bLocked = 0;
}
