// The process-wide cache instance and its three operations.
#include <ctime>

#include "foundation/text/conversions.h"
#include "foundation/trace/trace.h"
#include "siteapi/cache/data_cache_mgr.h"
#include "siteapi/cache/data_cache_storage.h"

namespace {

constexpr int64_t kSecondsPerMinute = 60;
// What clear leaves in the block: a text that reads as an empty map.
constexpr char kClearedDocument[] = " ";

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

bool IsLive(const DataCacheEntry& entry, int64_t now) { return now <= entry.expiryTime; }

DataCacheMap ReadMap(DataCacheStorage& storage) {
  std::string document;
  storage.getData(document);
  return DataCacheImpl::UnSerialize(document);
}

}  // namespace

std::shared_ptr<IDataCacheMgr> DataCacheImpl::getInstance() {
  static std::mutex lock;
  static std::shared_ptr<DataCacheImpl> instance;
  const std::lock_guard<std::mutex> guard(lock);
  if (!instance) instance = std::make_shared<DataCacheImpl>();
  return instance;
}

DataCacheImpl::DataCacheImpl() { init(); }

DataCacheImpl::~DataCacheImpl() = default;

void DataCacheImpl::init() {
  const std::lock_guard<std::mutex> guard(m_mutex);
  if (!m_storage) m_storage = std::make_shared<DataCacheStorage>();
}

bool DataCacheImpl::getData(const std::wstring& key, std::wstring& value) {
  const std::lock_guard<std::mutex> guard(m_mutex);
  if (!m_storage) return false;
  const DataCacheMap map = ReadMap(*m_storage);
  const auto found = map.find(WideToUtf8(key));
  if (found == map.end() || !IsLive(found->second, Now()) || found->second.value.empty()) return false;
  value = Utf8ToWide(found->second.value);
  return true;
}

void DataCacheImpl::setData(const std::wstring& key, const std::wstring& value, int minutes) {
  const std::lock_guard<std::mutex> guard(m_mutex);
  if (key.empty() || !m_storage) return;
  // One hold of the block's mutex from the read through the write: a writer in another process
  // waits, and then reads this entry along with the rest.
  NamedMutexScopedLock hold(&m_storage->mutex());
  if (!hold.locked()) {
    KX_TRACE_ERROR("DataCacheImpl::setData", KX_NAMED(nullptr, "Wait Mutex failed"));
    return;
  }
  DataCacheMap map = ReadMap(*m_storage);
  const int64_t now = Now();
  std::erase_if(map, [now](const auto& item) { return !IsLive(item.second, now); });
  map[WideToUtf8(key)] =
      DataCacheEntry{WideToUtf8(value), now + static_cast<int64_t>(minutes) * kSecondsPerMinute};
  const std::string document = Serialize(map);
  if (document.empty()) return;
  m_storage->setData(document);
}

void DataCacheImpl::clear() {
  const std::lock_guard<std::mutex> guard(m_mutex);
  if (m_storage) m_storage->setData(kClearedDocument);
}
