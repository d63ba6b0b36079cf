#include "network/browser/out_text.h"

#include <algorithm>
#include <new>

namespace kx::network {

bool HandOutText(wchar_t** out, std::wstring_view text, size_t spare) noexcept {
  *out = new (std::nothrow) wchar_t[text.size() + 1 + spare]();
  if (!*out) return false;
  std::copy(text.begin(), text.end(), *out);
  return true;
}

}  // namespace kx::network
