// What the host tests share: a COM apartment, the control-host classes registered for this
// program, the recording control's class, and a hidden top-level window to put hosts in
// (under Wine without a window manager, hiding a shown top-level window waits for one).
#pragma once

#include <windows.h>

#include <gtest/gtest.h>
#include <wrl/client.h>

#include <memory>

#include "platform/com_init.h"
#include "platform/recording_control.h"

namespace kx::test {

class HostTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A host window of `className` (the plain class by default) with `text`, as a child of the
  // top-level window at (10, 10), sized width by height.
  HWND CreateHost(const wchar_t* text, int width = 200, int height = 100, const wchar_t* className = nullptr);

  HWND Parent() const { return m_parent; }
  CRecordingControlClass& Controls() { return *m_controls; }
  // Registers the recording control's class anew, so that its next controls behave so.
  void UseControlOptions(RecordingControlOptions options);

 private:
  std::unique_ptr<platform::CComInit> m_com;
  std::unique_ptr<CRecordingControlClass> m_controls;
  HWND m_parent = nullptr;
};

RECT ClientRectOf(HWND window);

// `object` queried for Q; empty when it does not answer.
template <class Q>
Microsoft::WRL::ComPtr<Q> Query(IUnknown* object) {
  Microsoft::WRL::ComPtr<Q> result;
  if (object) object->QueryInterface(IID_PPV_ARGS(&result));
  return result;
}

}  // namespace kx::test
