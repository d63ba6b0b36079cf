// The block: opening, creating, releasing.
#include "siteapi/cache/data_cache_storage.h"

#include "foundation/trace/trace.h"
#include "siteapi/cache/view_access.h"

// The members are all initialised before init() runs in the body: both handle wrappers are empty
// and m_ullSize holds 4 MiB.
DataCacheStorage::DataCacheStorage() : m_mutex(kDataCacheStorageMutexName) { init(); }

DataCacheStorage::~DataCacheStorage() { release(); }

void DataCacheStorage::init() {
  KX_SCOPE("DataCacheStorage::init");
  NamedMutexScopedLock lock(&m_mutex);
  // Without the mutex neither open nor create is tried, so a storage under construction simply
  // ends up with hasView() false.
  if (!lock.locked()) return;
  // Under the mutex, so that of two processes starting together only one creates the block.
  if (!open(m_ullSize)) create(m_ullSize);
}

void* DataCacheStorage::open(uint64_t ullSize) {
  m_hMapping.Reset(::OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, kDataCacheStorageName));
  // For the first storage in a session this is the normal outcome, hence a detail trace here where
  // create traces an error.
  if (!m_hMapping) {
    const DWORD dwLastError = ::GetLastError();
    KX_TRACE_DETAIL("DataCacheStorage::open", KX_NAMED(nullptr, "OpenFileMapping failed"),
                    KX_VAR(dwLastError));
    return nullptr;
  }
  // Offset 0 with the full length maps the block from its start; a mapping object smaller than
  // ullSize makes this call fail.
  m_pView.Reset(::MapViewOfFile(m_hMapping.Get(), FILE_MAP_ALL_ACCESS, 0, 0, static_cast<SIZE_T>(ullSize)));
  if (!m_pView) {
    const DWORD dwLastError = ::GetLastError();
    KX_TRACE_ERROR("DataCacheStorage::open", KX_NAMED(nullptr, "MapViewOfFile failed"), KX_VAR(dwLastError));
    release();
  }
  return m_pView.Get();
}

void* DataCacheStorage::create(uint64_t ullSize) {
  KX_SCOPE("DataCacheStorage::create");
  // The size goes in as two halves: 0x400000 gives 0 for the high DWORD and 0x400000 for the low
  // one.
  m_hMapping.Reset(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE,
                                        static_cast<DWORD>(ullSize >> 32), static_cast<DWORD>(ullSize),
                                        kDataCacheStorageName));
  if (!m_hMapping) {
    const DWORD dwLastError = ::GetLastError();
    KX_TRACE_ERROR("DataCacheStorage::create", KX_NAMED(nullptr, "CreateFileMapping failed"),
                   KX_VAR(dwLastError));
    return nullptr;
  }
  m_pView.Reset(::MapViewOfFile(m_hMapping.Get(), FILE_MAP_ALL_ACCESS, 0, 0, static_cast<SIZE_T>(ullSize)));
  if (!m_pView) {
    const DWORD dwLastError = ::GetLastError();
    KX_TRACE_ERROR("DataCacheStorage::create", KX_NAMED(nullptr, "MapViewOfFile failed"),
                   KX_VAR(dwLastError));
    release();
    return nullptr;
  }
  // After a failed fill release() empties m_pView, so the return below yields null instead of a
  // view whose length field might not be zero.
  if (!kx::siteapi::FillView(m_pView.Get(), static_cast<size_t>(ullSize))) release();
  return m_pView.Get();
}

// Takes no lock of its own: open and create reach it under the mutex that init holds, the
// destructor without it.
void DataCacheStorage::release() {
  m_pView.Reset();
  m_hMapping.Reset();
}
