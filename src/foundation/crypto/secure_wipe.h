// Wiping of plain secrets that this folder's code holds in its own buffers, before they are freed.
#pragma once

#include <windows.h>

#include <string>

namespace kx::crypto {

inline void Wipe(std::string& text) noexcept {
  if (!text.empty()) ::SecureZeroMemory(text.data(), text.size());
}

// Wipes the text when the scope ends, on every path out of it.
class CWipeOnExit {
 public:
  explicit CWipeOnExit(std::string& text) noexcept : m_text(text) {}
  CWipeOnExit(const CWipeOnExit&) = delete;
  CWipeOnExit& operator=(const CWipeOnExit&) = delete;
  ~CWipeOnExit() { Wipe(m_text); }

 private:
  std::string& m_text;
};

}  // namespace kx::crypto
