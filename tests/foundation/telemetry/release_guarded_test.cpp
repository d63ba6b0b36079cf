// Releasing the telemetry service's objects: a fault inside a dead in-process object's Release is
// swallowed, and the caller goes on.
#include <windows.h>

#include <gtest/gtest.h>

#include "foundation/telemetry/connection_advise.h"
#include "support/no_access_page.h"

namespace {

// An object whose Release touches a page that was never committed, as the code of an object
// whose module has gone would.
class CFaultingObject final : public IUnknown {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
    if (out != nullptr) *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override {
    m_released = true;
    return static_cast<ULONG>(*static_cast<volatile int*>(m_page.Get()));
  }

  bool Usable() const { return m_page.Get() != nullptr; }
  bool Released() const { return m_released; }

 private:
  kx::test::CNoAccessPage m_page;
  bool m_released = false;
};

TEST(ReleaseGuarded, AFaultInsideReleaseIsSwallowed) {
  CFaultingObject object;
  ASSERT_TRUE(object.Usable());
  kx::telemetry::ReleaseGuarded(&object);
  EXPECT_TRUE(object.Released());
}

}  // namespace
