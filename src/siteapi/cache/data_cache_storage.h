// DataCacheStorage: the named block of shared memory "PluginDataCacheStorage" (4 MiB, backed by the
// paging file, in the session's own namespace) in which the suite's plug-in modules keep one
// protected text, and the named mutex "PluginDataCacheStorageMutex" that every access of any
// module holds.
//
// The block's layout is shared with the other modules: at offset 0 the record's length L as a
// 32-bit little-endian value, from offset 4 the record, a data-protection blob for the current
// user with the cache's entropy text. A block that was never written holds L = 0. A length beyond
// the block, or a record that does not unprotect, reads as no data; faults while the view is read
// or written make the access fail.
//
// The first storage in a session creates the block, zero-filled; later ones open it. It lives as
// long as any process holds it. A storage without a view answers every read and write with false.
//
// The named mutex is owned by the thread that took it; callers that share one storage between
// threads serialise their calls (DataCacheImpl does).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/unique_resource.h"
#include "siteapi/config/named_mutex_guard.h"

inline constexpr wchar_t kDataCacheStorageName[] = L"PluginDataCacheStorage";
inline constexpr wchar_t kDataCacheStorageMutexName[] = L"PluginDataCacheStorageMutex";
inline constexpr uint64_t kDataCacheStorageSize = 0x400000;
inline constexpr size_t kDataCacheLengthFieldSize = sizeof(uint32_t);
inline constexpr uint64_t kDataCacheMaxRecordSize = kDataCacheStorageSize - kDataCacheLengthFieldSize;

class DataCacheStorage {
 public:
  // Creates or opens the mutex, then the block (init).
  DataCacheStorage();
  ~DataCacheStorage();
  DataCacheStorage(const DataCacheStorage&) = delete;
  DataCacheStorage& operator=(const DataCacheStorage&) = delete;

  // Under the mutex: opens the session's block, or creates it when there is none.
  void init();
  // The unprotected record; false when there is none, it does not unprotect, or the mutex or the
  // view is missing. out is left as it was then.
  bool getData(std::string& out);
  // Protects the text and writes it as the record; false, with the former record kept, when it
  // does not fit, protection fails, or the mutex or the view is missing.
  bool setData(const std::string& text);

  bool hasView() const noexcept { return m_pView.IsValid(); }
  // The block's mutex, for a caller that holds it across a read and the following write. Taking it
  // again on the same thread nests.
  NamedMutexGuard& mutex() noexcept { return m_mutex; }

 private:
  void* open(uint64_t ullSize);
  void* create(uint64_t ullSize);
  void release();
  bool getDataImpl(std::string& out);
  bool setDataImpl(const std::string& text);

  kx::platform::CHandle m_hMapping;
  // Declared after the mapping, so that it is unmapped first.
  kx::platform::CMappedView m_pView;
  uint64_t m_ullSize = kDataCacheStorageSize;
  NamedMutexGuard m_mutex;
};
