// A byte buffer that may hold a plain secret; it is wiped before it is freed, on every path.
#pragma once

#include <windows.h>

#include <vector>

namespace kx::oauth {

class CWipedBytes {
 public:
  CWipedBytes() = default;
  explicit CWipedBytes(size_t size) : m_bytes(size, 0) {}
  CWipedBytes(const CWipedBytes&) = delete;
  CWipedBytes& operator=(const CWipedBytes&) = delete;
  ~CWipedBytes() {
    if (!m_bytes.empty()) ::SecureZeroMemory(m_bytes.data(), m_bytes.size());
  }

  std::vector<BYTE>& Bytes() noexcept { return m_bytes; }
  BYTE* Data() noexcept { return m_bytes.data(); }
  size_t Size() const noexcept { return m_bytes.size(); }

 private:
  std::vector<BYTE> m_bytes;
};

}  // namespace kx::oauth
