// The suite's shared cache of short-lived site answers: keyed texts with expiry times, kept as one
// JSON document in the shared block of DataCacheStorage, so that every process of the session sees
// what any module cached.
//
// The document is the styled JSON text of an array of objects {"key", "timestamp", "value"} in
// ascending byte order of the keys, "timestamp" being the expiry time in UTC seconds since
// 1970-01-01; null when the map is empty, a single blank after clear.
//
// DataCacheImpl::getInstance gives the process-wide instance, which any thread may use: its own
// mutex serialises the calls in the process, the block's named mutex those of all processes. A
// write holds the named mutex from its read through its write, so that no process loses another's
// entry, and drops the expired entries, so that the block fills up with live entries only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class DataCacheStorage;

class IDataCacheMgr {
 public:
  // The value of a live entry (not expired, not empty); false, with value untouched, otherwise.
  virtual bool getData(const std::wstring& key, std::wstring& value) = 0;
  // Sets the entry of the key, living for the given minutes from now. An empty key does nothing.
  virtual void setData(const std::wstring& key, const std::wstring& value, int minutes) = 0;
  // Drops every entry of every process.
  virtual void clear() = 0;

 protected:
  // Released only through the shared pointer of the concrete type.
  ~IDataCacheMgr() = default;
};

struct DataCacheEntry {
  std::string value;       // UTF-8
  int64_t expiryTime = 0;  // UTC seconds since 1970-01-01
};

// By UTF-8 key, in byte-wise order.
using DataCacheMap = std::map<std::string, DataCacheEntry>;

class DataCacheImpl final : public IDataCacheMgr {
 public:
  // The process-wide instance, made on the first call. Throws std::system_error when its lock
  // cannot be taken and std::bad_alloc.
  static std::shared_ptr<IDataCacheMgr> getInstance();

  DataCacheImpl();
  ~DataCacheImpl();
  DataCacheImpl(const DataCacheImpl&) = delete;
  DataCacheImpl& operator=(const DataCacheImpl&) = delete;

  bool getData(const std::wstring& key, std::wstring& value) override;
  void setData(const std::wstring& key, const std::wstring& value, int minutes) override;
  void clear() override;

  // Makes the storage once; a storage that has no view still answers, with failures.
  void init();

  // The JSON document of the map ("null\n" for an empty map).
  static std::string Serialize(const DataCacheMap& map);
  // The map read from a document; what could be read of a document of another shape. An element
  // without an integer "timestamp" has expiry time 0 and so never counts.
  static DataCacheMap UnSerialize(const std::string& json);

 private:
  std::mutex m_mutex;
  std::shared_ptr<DataCacheStorage> m_storage;
};
