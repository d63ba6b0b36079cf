// The requests that a site client parks while an access token is refreshed. Each entry holds its
// record's creation reference. User-interface thread; the mutex is recursive because a re-send
// that parks again runs while the list is being worked.
#pragma once

#include <mutex>
#include <vector>

template <class Record>
class CParkedRequests {
 public:
  CParkedRequests() = default;
  CParkedRequests(const CParkedRequests&) = delete;
  CParkedRequests& operator=(const CParkedRequests&) = delete;
  ~CParkedRequests() { ReleaseAll(); }

  // Parks the record (NULL is ignored) with its reply state reset: a parked record that is
  // completed without being sent again had no reply of its own. The list's size afterwards.
  size_t Park(Record* pRecord) {
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (pRecord) {
      pRecord->ResetReply();
      m_vecRecords.push_back(pRecord);
    }
    return m_vecRecords.size();
  }
  // Every parked record, oldest first; the list is empty afterwards.
  std::vector<Record*> TakeAll() {
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<Record*> records;
    records.swap(m_vecRecords);
    return records;
  }
  // Releases every parked record without a message.
  void ReleaseAll() {
    for (Record* pRecord : TakeAll()) pRecord->Release();
  }
  size_t Size() const {
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_vecRecords.size();
  }

 private:
  mutable std::recursive_mutex m_mutex;
  std::vector<Record*> m_vecRecords;
};
