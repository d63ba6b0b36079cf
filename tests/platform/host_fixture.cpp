/*
 * Builds and removes the surroundings of a host test in order of dependence: COM, the window
 * classes and the recording control's class object, then the parent window. TearDown goes the
 * opposite way, so nothing outlives what it needs.
 */
#include "platform/host_fixture.h"

#include "platform/control_host_classes.h"

namespace kx::test {
namespace {

constexpr wchar_t kParentClass[] = L"KxHostTestParent";

void RegisterParentClass() {
  WNDCLASSEXW wc{sizeof(wc)};
  // The class stays registered for the life of the process, so later tests return here.
  if (::GetClassInfoExW(::GetModuleHandleW(nullptr), kParentClass, &wc)) return;
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kParentClass;
  ::RegisterClassExW(&wc);
}

}  // namespace

void HostTest::SetUp() {
  m_com = std::make_unique<platform::CComInit>(COINIT_APARTMENTTHREADED);
  ASSERT_TRUE(m_com->Succeeded());
  ASSERT_TRUE(platform::RegisterControlHostClasses(::GetModuleHandleW(nullptr)));
  m_controls = std::make_unique<CRecordingControlClass>();
  ASSERT_TRUE(m_controls->IsRegistered());
  RegisterParentClass();
  m_parent = ::CreateWindowExW(0, kParentClass, L"host test", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                               nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(m_parent, nullptr);
}

void HostTest::TearDown() {
  // The child hosts are destroyed with the parent, while the class object and COM are still there.
  if (m_parent) ::DestroyWindow(m_parent);
  m_controls.reset();
  m_com.reset();
}

void HostTest::UseControlOptions(RecordingControlOptions options) {
  // Revokes the old class object first; the assignment alone would build the new one while the old
  // was still registered for the same class id.
  m_controls.reset();
  m_controls = std::make_unique<CRecordingControlClass>(options);
  ASSERT_TRUE(m_controls->IsRegistered());
}

HWND HostTest::CreateHost(const wchar_t* text, int width, int height, const wchar_t* className) {
  return ::CreateWindowExW(0, className ? className : platform::kControlHostClass, text,
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, width, height, m_parent, nullptr,
                           ::GetModuleHandleW(nullptr), nullptr);
}

RECT ClientRectOf(HWND window) {
  RECT r{};
  ::GetClientRect(window, &r);
  return r;
}

}  // namespace kx::test
