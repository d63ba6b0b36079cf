// The block's record: reading and writing it under the mutex.
#include <cstring>
#include <vector>

#include "foundation/crypto/encrypt_func.h"
#include "foundation/trace/trace.h"
#include "siteapi/cache/data_cache_storage.h"
#include "siteapi/cache/view_access.h"
#include "siteapi/config/masked_text.h"

namespace {

std::string Entropy() { return RestoreMaskedText(DataCacheEntropyMasked().data()); }

}  // namespace

bool DataCacheStorage::getData(std::string& out) { return getDataImpl(out); }

bool DataCacheStorage::setData(const std::string& text) { return setDataImpl(text); }

bool DataCacheStorage::getDataImpl(std::string& out) {
  KX_SCOPE("DataCacheStorage::getDataImpl");
  NamedMutexScopedLock lock(&m_mutex);
  if (!lock.locked() || !m_pView) return false;

  uint32_t iLen = 0;
  if (!kx::siteapi::ReadView(m_pView.Get(), 0, &iLen, sizeof(iLen))) return false;
  KX_TRACE_DETAIL("DataCacheStorage::getDataImpl", KX_VAR(iLen));
  if (iLen == 0 || iLen > kDataCacheMaxRecordSize) return false;

  // Copied out before it is looked at: another module may write the block in any way.
  std::vector<BYTE> vecData(iLen);
  if (!kx::siteapi::ReadView(m_pView.Get(), kDataCacheLengthFieldSize, vecData.data(), vecData.size()))
    return false;
  std::string strData;
  if (!EncryptFunc::decrypt(Entropy(), vecData, strData)) return false;
  KX_TRACE_DETAIL("DataCacheStorage::getDataImpl", KX_NAMED("vecData.size()", vecData.size()),
                  KX_NAMED("strData.length()", strData.length()));
  out = std::move(strData);
  return true;
}

bool DataCacheStorage::setDataImpl(const std::string& strData) {
  KX_SCOPE("DataCacheStorage::setDataImpl");
  NamedMutexScopedLock lock(&m_mutex);
  if (!lock.locked()) return false;

  std::vector<BYTE> encryptedData;
  if (!EncryptFunc::encrypt(Entropy(), strData, encryptedData)) return false;
  if (encryptedData.size() > kDataCacheMaxRecordSize || !m_pView) return false;

  // The record first, then its length: a fault part-way leaves the former length, which the
  // unprotect step then refuses rather than reading a mix as a record of the new size.
  const uint32_t length = static_cast<uint32_t>(encryptedData.size());
  if (!kx::siteapi::WriteView(m_pView.Get(), kDataCacheLengthFieldSize, encryptedData.data(),
                              encryptedData.size()) ||
      !kx::siteapi::WriteView(m_pView.Get(), 0, &length, sizeof(length))) {
    return false;
  }
  KX_TRACE_DETAIL("DataCacheStorage::setDataImpl", KX_NAMED("encryptedData.size()", encryptedData.size()),
                  KX_NAMED("strData.length()", strData.length()));
  return true;
}
