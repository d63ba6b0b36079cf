#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "foundation/text/string_ex.h"
#include "platform/unique_resource.h"
#include "support/fixtures.h"

namespace {

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
  const kx::platform::CHandle file(
      ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  if (!file) return false;
  DWORD written = 0;
  const BOOL ok = ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  return ok && written == bytes.size();
}

}  // namespace

TEST(StringExFile, SavesUtf16WithAMarkAndLoadsItBack) {
  kx::test::CTempDir dir;
  const std::wstring path = dir.File(L"text.txt");
  const CStringEx text(L"line \u00E9\u4E2D\r\nnext");
  ASSERT_TRUE(text.SaveToFile(path.c_str()));
  const std::string bytes = kx::test::ReadFileBytes(path);
  ASSERT_EQ(bytes.size(), 2 + 2 * static_cast<size_t>(text.GetLength()));
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFEl\0", 4));

  CStringEx loaded(L"old");
  loaded.LoadFromFile(path.c_str());
  EXPECT_STREQ(loaded.GetString(), text.GetString());
}

TEST(StringExFile, LoadsAFileWithoutMarkFromTheAnsiCodePage) {
  kx::test::CTempDir dir;
  const std::wstring path = dir.File(L"ansi.txt");
  ASSERT_TRUE(WriteBytes(path, "plain text"));
  CStringEx loaded;
  loaded.LoadFromFile(path.c_str());
  EXPECT_STREQ(loaded.GetString(), L"plain text");
}

TEST(StringExFile, KeepsTheTextForAMissingOrEmptyFile) {
  kx::test::CTempDir dir;
  CStringEx text(L"keep");
  text.LoadFromFile(dir.File(L"missing.txt").c_str());
  EXPECT_STREQ(text.GetString(), L"keep");
  ASSERT_TRUE(WriteBytes(dir.File(L"empty.txt"), ""));
  text.LoadFromFile(dir.File(L"empty.txt").c_str());
  EXPECT_STREQ(text.GetString(), L"keep");
  text.LoadFromFile(nullptr);
  EXPECT_STREQ(text.GetString(), L"keep");

  ASSERT_TRUE(WriteBytes(dir.File(L"mark.txt"), "\xFF\xFE"));
  text.LoadFromFile(dir.File(L"mark.txt").c_str());
  EXPECT_STREQ(text.GetString(), L"");
}

TEST(StringExFile, AnEmptyTextSavesOnlyTheMark) {
  kx::test::CTempDir dir;
  const std::wstring path = dir.File(L"empty.txt");
  ASSERT_TRUE(CStringEx().SaveToFile(path.c_str()));
  EXPECT_EQ(kx::test::ReadFileBytes(path), "\xFF\xFE");
}

TEST(StringExFile, SaveFailsWhenTheFileCannotBeCreated) {
  kx::test::CTempDir dir;
  EXPECT_FALSE(CStringEx(L"x").SaveToFile(dir.File(L"no-such-folder\\x.txt").c_str()));
  EXPECT_FALSE(CStringEx(L"x").SaveToFile(nullptr));
  // The file is opened without sharing: a second writer cannot create it meanwhile.
  const std::wstring path = dir.File(L"held.txt");
  const kx::platform::CHandle held(
      ::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  ASSERT_TRUE(held);
  EXPECT_FALSE(CStringEx(L"x").SaveToFile(path.c_str()));
}

TEST(StringExFile, SaveFailsWhenAWriteFails) {
  // A device that opens for writing and refuses every write: the Linux /dev/full behind Wine's Z:.
  const wchar_t* full = L"Z:\\dev\\full";
  // Opened as SaveToFile opens it, so that only the write can fail.
  kx::platform::CHandle probe(::CreateFileW(full, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  if (!probe) GTEST_SKIP() << "no device that refuses writes here";
  DWORD written = 0;
  const BOOL wrote = ::WriteFile(probe.Get(), "x", 1, &written, nullptr);
  probe.Reset();
  if (wrote) GTEST_SKIP() << "the device accepted a write";
  EXPECT_FALSE(CStringEx(L"text").SaveToFile(full));
}
