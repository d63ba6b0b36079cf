// A block that the data-protection service allocated for its caller.
#pragma once

#include <windows.h>
// The data-protection declarations need the base types first.
#include <wincrypt.h>

#include "platform/unique_resource.h"

namespace kx::crypto {

// Wiped, then released with the service's allocator, when the owner goes.
class CServiceBlob {
 public:
  CServiceBlob() = default;
  CServiceBlob(const CServiceBlob&) = delete;
  CServiceBlob& operator=(const CServiceBlob&) = delete;
  ~CServiceBlob() {
    if (!m_blob.pbData) return;
    ::SecureZeroMemory(m_blob.pbData, m_blob.cbData);
    kx::platform::CLocalMem owner(m_blob.pbData);
  }

  DATA_BLOB* Put() noexcept { return &m_blob; }
  const BYTE* Data() const noexcept { return m_blob.pbData; }
  DWORD Size() const noexcept { return m_blob.pbData ? m_blob.cbData : 0; }

 private:
  DATA_BLOB m_blob{};
};

}  // namespace kx::crypto
