#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/string_ex.h"
#include "platform/unique_resource.h"
#include "support/fixtures.h"

namespace {

// One string-table block: 16 entries of a 16-bit length and that many units. Entries past the
// given ones are left out, so that the block can end early.
std::vector<WORD> Block(const std::vector<std::wstring>& entries) {
  std::vector<WORD> data;
  for (const std::wstring& entry : entries) {
    data.push_back(static_cast<WORD>(entry.size()));
    data.insert(data.end(), entry.begin(), entry.end());
  }
  return data;
}

// A copy of this test program with string blocks of our own, loaded as a data file.
class StringExResource : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_dir = new kx::test::CTempDir();
    wchar_t self[MAX_PATH] = {};
    ASSERT_GT(::GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    const std::wstring path = s_dir->File(L"strings.exe");
    ASSERT_TRUE(kx::test::CopyFileTo(self, path));

    HANDLE update = ::BeginUpdateResourceW(path.c_str(), FALSE);
    ASSERT_NE(update, nullptr);
    const WORD neutral = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
    // Block 2 holds ids 16 to 31.
    std::vector<WORD> second =
        Block({L"sixteen", L"seventeen", L"", std::wstring(L"cut\0off", 7), L"%s has %d", L""});
    // Block 3 holds ids 32 to 47; entry 33 claims more units than the block holds.
    std::vector<WORD> third = Block({L"thirty-two"});
    third.push_back(50);
    third.push_back(L'x');
    const bool written = ::UpdateResourceW(update, RT_STRING, MAKEINTRESOURCEW(2), neutral, second.data(),
                                           static_cast<DWORD>(second.size() * sizeof(WORD))) &&
                         ::UpdateResourceW(update, RT_STRING, MAKEINTRESOURCEW(3), neutral, third.data(),
                                           static_cast<DWORD>(third.size() * sizeof(WORD)));
    ASSERT_TRUE(::EndUpdateResourceW(update, written ? FALSE : TRUE));
    ASSERT_TRUE(written);

    s_module.Reset(::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    ASSERT_TRUE(s_module);
  }

  static void TearDownTestSuite() {
    s_module.Reset();
    delete s_dir;
    s_dir = nullptr;
  }

  void TearDown() override { CStringEx::SetLoadStringIdHook(nullptr); }

  static HINSTANCE Module() { return s_module.Get(); }

 private:
  static inline kx::test::CTempDir* s_dir = nullptr;
  static inline kx::platform::CModuleHandle s_module;
};

}  // namespace

TEST_F(StringExResource, ReadsTheEntryOfItsBlock) {
  struct Case {
    UINT id;
    BOOL found;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {16, TRUE, L"sixteen"},    {17, TRUE, L"seventeen"},  // the second entry of block 2
      {18, FALSE, L""},                                     // an empty entry
      {19, TRUE, L"cut"},                                   // the text ends at a NUL in the entry
      {21, FALSE, L""},                                     // an empty entry after the last text
      {25, FALSE, L""},                                     // past the end of the block
      {32, TRUE, L"thirty-two"}, {33, FALSE, L""},          // its length runs past the block
      {15, FALSE, L""},                                     // block 1 does not exist
      {0xFFFF0, FALSE, L""},
  };
  for (const Case& c : cases) {
    CStringEx text(L"stale");
    EXPECT_EQ(text.LoadString(Module(), c.id), c.found) << c.id;
    EXPECT_STREQ(text.GetString(), c.expected) << c.id;
  }
}

TEST_F(StringExResource, TheHookTranslatesIdentifiers) {
  CStringEx::SetLoadStringIdHook([](UINT id) -> UINT { return id + 1; });
  CStringEx text;
  EXPECT_TRUE(text.LoadString(Module(), 16));
  EXPECT_STREQ(text.GetString(), L"seventeen");
  CStringEx::SetLoadStringIdHook(nullptr);
  EXPECT_TRUE(text.LoadString(Module(), 16));
  EXPECT_STREQ(text.GetString(), L"sixteen");
}

TEST_F(StringExResource, FormatsWithALoadedFormat) {
  CStringEx text(L"stale");
  text.Format(Module(), 20, L"kx", 3);
  EXPECT_STREQ(text.GetString(), L"kx has 3");
  text.Format(Module(), 18, L"unused");
  EXPECT_STREQ(text.GetString(), L"kx has 3");
}
