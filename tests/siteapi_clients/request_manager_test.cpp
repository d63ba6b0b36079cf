// The request records' references and the request manager's slots.
#include <windows.h>

#include <gtest/gtest.h>

#include "siteapi/request/http_get_mgr.h"
#include "siteapi/request/url_param.h"

namespace kx::test {
namespace {

class CCountedRecord : public CURLParam {
 public:
  explicit CCountedRecord(int& nDestroyed) : m_nDestroyed(nDestroyed) {}
  ~CCountedRecord() override { ++m_nDestroyed; }

 private:
  int& m_nDestroyed;
};

// A record whose creation is moved back by a given age.
class CAgedRecord : public CURLParam {
 public:
  ~CAgedRecord() override = default;
  // IsStale at that age; *pbHeld tells whether the clock stood still while it was asked.
  BOOL IsStaleAtAge(ULONGLONG ullAgeMs, bool* pbHeld) {
    const ULONGLONG ullNow = ::GetTickCount64();
    m_ullCreateTick = ullNow - ullAgeMs;
    const BOOL bStale = IsStale();
    *pbHeld = ::GetTickCount64() == ullNow;
    return bStale;
  }
};

// A request object that only counts its releases.
class CFakeGet : public IHttpGet {
 public:
  void Release() override { ++m_nReleased; }
  void SetContentMode(int) override {}
  int m_nReleased = 0;
};

TEST(RequestManagerTest, RecordLivesUntilItsLastReference) {
  struct Case {
    int nRefs;
    int nReleasesBeforeEnd;  // the release that destroys it, counted from 1
  };
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 3}}) {
    int nDestroyed = 0;
    auto* pRecord = new CCountedRecord(nDestroyed);
    for (int i = 0; i < c.nRefs; ++i) pRecord->AddRef();
    for (int i = 1; i < c.nReleasesBeforeEnd; ++i) {
      pRecord->Release();
      EXPECT_EQ(nDestroyed, 0) << "refs " << c.nRefs;
    }
    pRecord->Release();
    EXPECT_EQ(nDestroyed, 1) << "refs " << c.nRefs;
  }
}

TEST(RequestManagerTest, RecordIsStaleOnlyAfterMoreThanFiveMinutes) {
  struct Case {
    ULONGLONG ullAgeMs;
    BOOL bStale;
  };
  for (const Case& c :
       {Case{0, FALSE}, Case{299999, FALSE}, Case{300000, FALSE}, Case{300001, TRUE}, Case{86400000, TRUE}}) {
    CAgedRecord record;
    // The clock may tick between moving the creation back and asking: ask until it did not.
    bool bHeld = false;
    BOOL bStale = FALSE;
    for (int attempt = 0; attempt < 1000 && !bHeld; ++attempt)
      bStale = record.IsStaleAtAge(c.ullAgeMs, &bHeld);
    ASSERT_TRUE(bHeld) << "the clock never held still";
    EXPECT_EQ(bStale, c.bStale) << "age " << c.ullAgeMs << " ms";
  }
}

TEST(RequestManagerTest, SlotsStayAndAreReusedLowestFirst) {
  CFakeGet a, b, c, d;
  CHttpGetMgr mgr;
  EXPECT_EQ(mgr.AddHttpGet(&a, nullptr), 0);
  EXPECT_EQ(mgr.AddHttpGet(&b, nullptr), 1);
  EXPECT_EQ(mgr.AddHttpGet(&c, nullptr), 2);
  mgr.RemoveHttpGet(&a);
  EXPECT_EQ(mgr.RunningCount(), 2u);
  EXPECT_EQ(mgr.AddHttpGet(&d, nullptr), 0);
  mgr.RemoveHttpGet(&b);
  mgr.RemoveHttpGet(&b);  // not running any more: nothing
  mgr.ReleaseFinished();
  EXPECT_EQ(a.m_nReleased, 1);
  EXPECT_EQ(b.m_nReleased, 1);
  EXPECT_EQ(c.m_nReleased, 0);
  mgr.ReleaseFinished();
  EXPECT_EQ(a.m_nReleased, 1);
  mgr.RemoveHttpGet(&c);
  mgr.RemoveHttpGet(&d);
}

TEST(RequestManagerTest, RequestOfADestroyedWindowCountsAsWindowless) {
  CFakeGet get;
  CHttpGetMgr mgr;
  get.m_nType = 32;
  get.m_hOwnerWnd =
      ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(get.m_hOwnerWnd, nullptr);
  int nDestroyed = 0;
  auto* pRecord = new CCountedRecord(nDestroyed);
  mgr.AddHttpGet(&get, pRecord);
  EXPECT_EQ(mgr.FindHttpGet(get.m_hOwnerWnd, 32), &get);
  EXPECT_EQ(mgr.FindHttpGet(nullptr, 32), nullptr);
  ::DestroyWindow(get.m_hOwnerWnd);
  EXPECT_EQ(mgr.FindHttpGet(nullptr, 32), &get);
  EXPECT_EQ(mgr.FindHttpGet(nullptr, 24), nullptr);
  EXPECT_EQ(mgr.RemoveHttpGet(&get), pRecord);
  EXPECT_EQ(static_cast<void*>(get.m_pParam), nullptr);
  pRecord->Release();
  mgr.ReleaseFinished();
}

}  // namespace
}  // namespace kx::test
