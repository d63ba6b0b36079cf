#include "foundation/xml/text_buffer.h"

#include <cwchar>

namespace kx::xml {

bool CopyToBuffer(BSTR text, WCHAR* buffer, size_t capacity) noexcept {
  const size_t length = ::SysStringLen(text);
  if (!buffer || length >= capacity) return false;
  if (length) std::wmemcpy(buffer, text, length);
  buffer[length] = L'\0';
  return true;
}

}  // namespace kx::xml
