// The shared block's copies in and out of a view that another process may have shrunk or damaged:
// a page that cannot be read, or not written, makes the copy fail with its diagnostic line instead
// of ending the process.
#include "siteapi/cache/view_access.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/unique_resource.h"
#include "support/debug_output.h"

namespace {

using kx::platform::CHandle;
using kx::platform::CMappedView;
using kx::test::CDebugOutputCapture;

constexpr char kReadFault[] = "DataCacheStorage::getData meet exception\n";
constexpr char kWriteFault[] = "DataCacheStorage::setData meet exception\n";

// Two pages of shared memory, as the block is made; the second one with the given protection.
class CTwoPageView {
 public:
  explicit CTwoPageView(DWORD dwSecondPage) {
    SYSTEM_INFO info{};
    ::GetSystemInfo(&info);
    m_page = info.dwPageSize;
    m_mapping.Reset(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                         static_cast<DWORD>(2 * m_page), nullptr));
    if (!m_mapping) return;
    m_view.Reset(::MapViewOfFile(m_mapping.Get(), FILE_MAP_ALL_ACCESS, 0, 0, 2 * m_page));
    if (!m_view) return;
    std::memset(m_view.Get(), 'a', 2 * m_page);
    DWORD dwFormer = 0;
    m_protected = ::VirtualProtect(Byte(m_page), m_page, dwSecondPage, &dwFormer) != FALSE;
  }
  bool Ready() const { return m_view && m_protected; }
  size_t Page() const { return m_page; }
  void* View() const { return m_view.Get(); }
  char* Byte(size_t offset) const { return static_cast<char*>(m_view.Get()) + offset; }

 private:
  size_t m_page = 0;
  CHandle m_mapping;
  CMappedView m_view;
  bool m_protected = false;
};

TEST(ViewAccess, ACopyAcrossAPageThatCannotBeReadFails) {
  CTwoPageView view(PAGE_NOACCESS);
  ASSERT_TRUE(view.Ready());
  const size_t page = view.Page();
  CDebugOutputCapture output;

  std::vector<char> out(16, 'x');
  EXPECT_TRUE(kx::siteapi::ReadView(view.View(), page - 16, out.data(), out.size()));
  EXPECT_EQ(out, std::vector<char>(16, 'a'));
  EXPECT_FALSE(kx::siteapi::ReadView(view.View(), page - 8, out.data(), out.size()));
  EXPECT_EQ(output.Count(kReadFault), 1u);

  const std::vector<char> in(16, 'b');
  EXPECT_TRUE(kx::siteapi::WriteView(view.View(), page - 16, in.data(), in.size()));
  EXPECT_EQ(*view.Byte(page - 1), 'b');
  EXPECT_FALSE(kx::siteapi::WriteView(view.View(), page - 8, in.data(), in.size()));
  EXPECT_EQ(output.Count(kWriteFault), 1u);

  EXPECT_FALSE(kx::siteapi::FillView(view.View(), 2 * page));
  EXPECT_TRUE(kx::siteapi::FillView(view.View(), page));
  EXPECT_EQ(*view.Byte(0), '\0');
  EXPECT_EQ(*view.Byte(page - 1), '\0');
}

TEST(ViewAccess, ACopyIntoAPageThatCannotBeWrittenFailsAndReadsStillWork) {
  CTwoPageView view(PAGE_READONLY);
  ASSERT_TRUE(view.Ready());
  const size_t page = view.Page();
  CDebugOutputCapture output;

  const std::vector<char> in(16, 'b');
  EXPECT_FALSE(kx::siteapi::WriteView(view.View(), page - 8, in.data(), in.size()));
  EXPECT_EQ(output.Count(kWriteFault), 1u);
  EXPECT_FALSE(kx::siteapi::FillView(view.View(), 2 * page));
  std::vector<char> out(16, 'x');
  EXPECT_TRUE(kx::siteapi::ReadView(view.View(), page, out.data(), out.size()));
  EXPECT_EQ(out, std::vector<char>(16, 'a'));
  EXPECT_FALSE(output.Contains(kReadFault));
}

}  // namespace
