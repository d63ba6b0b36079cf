// The shared cache against the real block of shared memory of this session, its named mutex and the
// data-protection service, with other processes writing at the same time. Other test programs may
// write their own entries meanwhile: the tests look only at their own keys, or hold the block's
// mutex while they look at the whole block.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "child/cache_child.h"
#include "platform/unique_resource.h"
#include "siteapi/cache/data_cache_mgr.h"
#include "siteapi/cache/data_cache_storage.h"

namespace {

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

std::wstring Unique(const std::wstring& name) {
  static unsigned next = 0;
  return name + L"-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++next);
}

// The block's mutex, held for a test's look at the whole block. Taking it again on this thread, as
// the cache does, nests.
class CBlockHold {
 public:
  CBlockHold() : m_guard(kDataCacheStorageMutexName) { m_locked = m_guard.wait(); }
  ~CBlockHold() {
    if (m_locked) m_guard.release();
  }
  bool Locked() const { return m_locked; }

 private:
  NamedMutexGuard m_guard;
  bool m_locked = false;
};

// The block mapped as any module of the suite maps it.
class CRawBlock {
 public:
  CRawBlock() : m_mapping(::OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, kDataCacheStorageName)) {
    if (m_mapping) m_mappedView.Reset(::MapViewOfFile(m_mapping.Get(), FILE_MAP_ALL_ACCESS, 0, 0, 0));
    m_view = static_cast<BYTE*>(m_mappedView.Get());
  }
  BYTE* View() const { return m_view; }
  uint32_t Length() const { return *reinterpret_cast<const uint32_t*>(m_view); }
  void SetLength(uint32_t length) { *reinterpret_cast<uint32_t*>(m_view) = length; }
  std::string Record() const {
    return std::string(reinterpret_cast<const char*>(m_view) + kDataCacheLengthFieldSize, Length());
  }

 private:
  kx::platform::CHandle m_mapping;
  kx::platform::CMappedView m_mappedView;  // unmapped before the mapping is closed
  BYTE* m_view = nullptr;
};

class DataCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    m_cache = DataCacheImpl::getInstance();
    ASSERT_TRUE(m_cache);
    ASSERT_TRUE(m_block.View()) << "the instance keeps the session's block";
  }
  std::string Document() {
    std::string document;
    m_storage.getData(document);
    return document;
  }

  std::shared_ptr<IDataCacheMgr> m_cache;
  DataCacheStorage m_storage;  // a second view of the same block, for the raw document
  CRawBlock m_block;
};

TEST_F(DataCacheTest, EntriesAreSharedAsOneProtectedDocumentUntilTheyExpire) {
  const std::wstring key = Unique(L"https://localhost/acme/featureconfig.php_AT=GC&TYPE=KX");
  const std::wstring value = L"<FeatureConfig><Note>caf\u00e9 \u6d4b\u8bd5</Note></FeatureConfig>";
  const int64_t before = Now();
  m_cache->setData(key, value, 10);
  const int64_t after = Now();

  std::wstring read = L"untouched";
  ASSERT_TRUE(m_cache->getData(key, read));
  EXPECT_EQ(read, value);
  std::wstring missing = L"untouched";
  EXPECT_FALSE(m_cache->getData(Unique(L"never-set"), missing));
  EXPECT_EQ(missing, L"untouched");

  // Another view of the block reads the same document; the expiry is the write time + 10 minutes.
  const DataCacheMap map = DataCacheImpl::UnSerialize(Document());
  const auto entry = map.find(std::string(key.begin(), key.end()));
  ASSERT_NE(entry, map.end());
  EXPECT_GE(entry->second.expiryTime, before + 600);
  EXPECT_LE(entry->second.expiryTime, after + 600);
  EXPECT_EQ(m_block.Record().find("FeatureConfig"), std::string::npos) << "the record is protected";
  EXPECT_LE(m_block.Length(), kDataCacheMaxRecordSize);
}

TEST_F(DataCacheTest, ExpiredAndEmptyEntriesAreNotReturnedAndAWriteDropsTheExpired) {
  const std::string expired = "expired-" + std::to_string(::GetCurrentProcessId());
  const std::string empty = "empty-" + std::to_string(::GetCurrentProcessId());
  const std::string live = "live-" + std::to_string(::GetCurrentProcessId());
  const std::wstring fresh = Unique(L"fresh");
  {
    const CBlockHold hold;
    ASSERT_TRUE(hold.Locked());
    DataCacheMap map = DataCacheImpl::UnSerialize(Document());
    map[expired] = {"old", Now() - 1};
    map[empty] = {"", Now() + 600};
    map[live] = {"kept", Now() + 600};
    ASSERT_TRUE(m_storage.setData(DataCacheImpl::Serialize(map)));
  }
  std::wstring value;
  EXPECT_FALSE(m_cache->getData(std::wstring(expired.begin(), expired.end()), value));
  EXPECT_FALSE(m_cache->getData(std::wstring(empty.begin(), empty.end()), value));
  ASSERT_TRUE(m_cache->getData(std::wstring(live.begin(), live.end()), value));
  EXPECT_EQ(value, L"kept");

  m_cache->setData(fresh, L"new", 10);
  const DataCacheMap after = DataCacheImpl::UnSerialize(Document());
  EXPECT_FALSE(after.contains(expired)) << "a write makes room by dropping what has expired";
  EXPECT_TRUE(after.contains(live));
  EXPECT_TRUE(after.contains(std::string(fresh.begin(), fresh.end())));
}

TEST_F(DataCacheTest, AnEntryIsReturnedInItsExpirySecondAndNotAfter) {
  const std::string key = "boundary-" + std::to_string(::GetCurrentProcessId());
  const std::wstring wideKey(key.begin(), key.end());
  struct Case {
    int64_t secondsLeft;  // expiry time minus the time of the read
    bool bReturned;
  };
  for (const Case& c : {Case{0, true}, Case{-1, false}}) {
    // The clock may pass into the next second between the write and the read: try again then.
    bool bHeld = false;
    bool bReturned = false;
    std::wstring value;
    for (int attempt = 0; attempt < 100 && !bHeld; ++attempt) {
      const int64_t now = Now();
      {
        const CBlockHold hold;
        ASSERT_TRUE(hold.Locked());
        DataCacheMap map = DataCacheImpl::UnSerialize(Document());
        map[key] = {"last second", now + c.secondsLeft};
        ASSERT_TRUE(m_storage.setData(DataCacheImpl::Serialize(map)));
      }
      value.clear();
      bReturned = m_cache->getData(wideKey, value);
      bHeld = Now() == now;
    }
    ASSERT_TRUE(bHeld) << "the clock never held still for one read";
    EXPECT_EQ(bReturned, c.bReturned) << c.secondsLeft;
    if (c.bReturned) EXPECT_EQ(value, L"last second");
  }
}

TEST_F(DataCacheTest, ClearEmptiesTheBlockAndTheNextWriteStartsANewDocument) {
  const std::wstring before = Unique(L"before-clear");
  const std::wstring next = Unique(L"after-clear");
  m_cache->setData(before, L"1", 10);
  const CBlockHold hold;  // no other process writes between the clear and the look
  ASSERT_TRUE(hold.Locked());
  m_cache->clear();
  EXPECT_EQ(Document(), " ");
  std::wstring value;
  EXPECT_FALSE(m_cache->getData(before, value));

  m_cache->setData(next, L"2", 10);
  const DataCacheMap map = DataCacheImpl::UnSerialize(Document());
  ASSERT_EQ(map.size(), 1u);
  EXPECT_EQ(map.begin()->first, std::string(next.begin(), next.end()));
}

TEST_F(DataCacheTest, ADamagedBlockReadsAsEmptyAndIsReplacedByTheNextWrite) {
  struct Damage {
    const char* what;
    uint32_t length;
    bool scribble;  // overwrite the record's first bytes
  };
  const Damage damages[] = {
      {"never written", 0, false},
      {"garbage record", 64, true},
      {"garbage filling the whole block", static_cast<uint32_t>(kDataCacheMaxRecordSize), true},
      {"length beyond the block", static_cast<uint32_t>(kDataCacheMaxRecordSize + 1), false},
      {"largest length", 0xFFFFFFFF, false},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    const std::wstring key = Unique(L"after-damage");
    const CBlockHold hold;
    ASSERT_TRUE(hold.Locked());
    m_cache->setData(Unique(L"before-damage"), L"1", 10);
    if (damage.scribble) std::memset(m_block.View() + kDataCacheLengthFieldSize, 0x5A, damage.length);
    m_block.SetLength(damage.length);

    std::string document = "untouched";
    EXPECT_FALSE(m_storage.getData(document));
    EXPECT_EQ(document, "untouched");
    m_cache->setData(key, L"2", 10);
    const DataCacheMap map = DataCacheImpl::UnSerialize(Document());
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.begin()->first, std::string(key.begin(), key.end()));
  }
}

TEST_F(DataCacheTest, ADocumentTooLargeForTheBlockIsRefusedAndTheFormerOneKept) {
  const std::wstring kept = Unique(L"kept");
  const std::wstring large = Unique(L"large");
  m_cache->setData(kept, L"1", 10);
  m_cache->setData(large, std::wstring(static_cast<size_t>(kDataCacheStorageSize), L'x'), 10);
  std::wstring value;
  EXPECT_FALSE(m_cache->getData(large, value));
  ASSERT_TRUE(m_cache->getData(kept, value));
  EXPECT_EQ(value, L"1");
}

TEST_F(DataCacheTest, SixteenProcessesWritingAtOnceLoseNoEntry) {
  constexpr int kProcesses = 16;
  constexpr int kEntriesEach = 8;
  const std::wstring startName = Unique(L"kx-cache-start");
  const kx::platform::CHandle start(::CreateEventW(nullptr, TRUE, FALSE, startName.c_str()));
  ASSERT_TRUE(start);
  std::vector<std::unique_ptr<kx::test::CCacheChild>> children;
  std::vector<std::wstring> prefixes;
  for (int i = 0; i < kProcesses; ++i) {
    prefixes.push_back(Unique(L"writer") + L"-");
    children.push_back(std::make_unique<kx::test::CCacheChild>(
        L"write " + startName + L" " + prefixes.back() + L" " + std::to_wstring(kEntriesEach)));
    ASSERT_TRUE(children.back()->Started());
  }
  ::SetEvent(start.Get());
  for (auto& child : children) EXPECT_EQ(child->Wait(), 0u);

  int found = 0;
  for (const std::wstring& prefix : prefixes) {
    for (int i = 0; i < kEntriesEach; ++i) {
      const std::wstring key = prefix + std::to_wstring(i);
      std::wstring value;
      if (m_cache->getData(key, value) && value == key) {
        ++found;
      } else {
        ADD_FAILURE() << "lost: " << std::string(key.begin(), key.end());
      }
    }
  }
  EXPECT_EQ(found, kProcesses * kEntriesEach);
}

TEST(DataCacheDocument, HasTheSharedLayoutAndReadsOtherShapesAsFarAsTheyGo) {
  DataCacheMap map;
  map["b"] = {"two", 20};
  map["a"] = {"one", 10};
  EXPECT_EQ(DataCacheImpl::Serialize(map),
            "[\n   {\n      \"key\" : \"a\",\n      \"timestamp\" : 10,\n      \"value\" : \"one\"\n   },\n"
            "   {\n      \"key\" : \"b\",\n      \"timestamp\" : 20,\n      \"value\" : \"two\"\n   }\n]\n");
  EXPECT_EQ(DataCacheImpl::Serialize({}), "null\n");
  const DataCacheMap back = DataCacheImpl::UnSerialize(DataCacheImpl::Serialize(map));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back.at("b").value, "two");
  EXPECT_EQ(back.at("b").expiryTime, 20);

  for (const char* empty : {"", " ", "null", "[]", "{}", "7", "not json", "{\"a\": 1}"}) {
    EXPECT_TRUE(DataCacheImpl::UnSerialize(empty).empty()) << empty;
  }
  const DataCacheMap odd = DataCacheImpl::UnSerialize(R"([{"key": "k", "timestamp": "5", "value": 3}, {}])");
  ASSERT_EQ(odd.size(), 2u);
  EXPECT_EQ(odd.at("k").expiryTime, 0) << "a timestamp that is no integer never counts";
  EXPECT_EQ(odd.at("k").value, "");
  EXPECT_TRUE(odd.contains(""));
}

}  // namespace
