#include "foundation/system/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/system/plugin_values.h"
#include "platform/unique_resource.h"
#include "registry_fixture.h"

namespace {

using kx::test::CSavedValue;
using kx::test::CTestKey;

constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";

// Stores the text as REG_SZ without a terminator. The system adds the terminator to a string that
// is followed by one in memory, so a non-zero unit follows the text here.
void SetBare(const CTestKey& key, const wchar_t* name, const std::wstring& text) {
  const std::wstring guarded = text + L'#';
  key.SetRaw(name, REG_SZ, guarded.c_str(), static_cast<DWORD>(text.size() * sizeof(wchar_t)));
  ASSERT_EQ(GetRegValueSize(HKEY_CURRENT_USER, key.c_str(), name, 0),
            static_cast<int>(text.size() * sizeof(wchar_t)))
      << "stored without a terminator";
}

TEST(Registry, SetRegStringCreatesTheKeyAndWritesTheTerminator) {
  CTestKey key(HKEY_CURRENT_USER, kPluginsKey);
  ASSERT_FALSE(key.Exists());
  ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, key.c_str(), L"Text", L"abc", 0, REG_SZ));
  EXPECT_TRUE(key.Exists());
  EXPECT_EQ(GetRegValueSize(HKEY_CURRENT_USER, key.c_str(), L"Text", 0), 8);
  EXPECT_EQ(GetRegValueType(HKEY_CURRENT_USER, key.c_str(), L"Text", 0), static_cast<DWORD>(REG_SZ));
  CStringEx value;
  ASSERT_TRUE(GetRegString(HKEY_CURRENT_USER, key.c_str(), L"Text", value, 0));
  EXPECT_STREQ(value.GetString(), L"abc");

  ASSERT_TRUE(
      SetRegString(HKEY_CURRENT_USER, key.c_str(), L"Expand", CStringEx(L"%TEMP%"), 0, REG_EXPAND_SZ));
  EXPECT_EQ(GetRegValueType(HKEY_CURRENT_USER, key.c_str(), L"Expand", 0), static_cast<DWORD>(REG_EXPAND_SZ));
}

TEST(Registry, NumbersAndBinaryRoundTrip) {
  CTestKey key(HKEY_CURRENT_USER, kPluginsKey);
  ASSERT_TRUE(SetRegDWORD(HKEY_CURRENT_USER, key.c_str(), L"Number", 0xDEADBEEF, 0));
  DWORD number = 0;
  ASSERT_TRUE(GetRegDWORD(HKEY_CURRENT_USER, key.c_str(), L"Number", &number, 0));
  EXPECT_EQ(number, 0xDEADBEEFu);
  EXPECT_TRUE(GetRegDWORD(HKEY_CURRENT_USER, key.c_str(), L"Number", nullptr, 0));
  EXPECT_FALSE(GetRegDWORD(HKEY_CURRENT_USER, key.c_str(), L"Missing", nullptr, 0));

  const BYTE data[] = {1, 2, 3, 0, 5};
  ASSERT_TRUE(SetRegBinary(HKEY_CURRENT_USER, key.c_str(), L"Blob", data, sizeof(data), 0));
  BYTE read[8];
  std::memset(read, 0xCC, sizeof(read));
  ASSERT_TRUE(GetRegBinary(HKEY_CURRENT_USER, key.c_str(), L"Blob", read, sizeof(read), 0));
  EXPECT_EQ(std::memcmp(read, data, sizeof(data)), 0);
  EXPECT_EQ(read[5], 0);  // the rest of the buffer is zero-filled
  EXPECT_FALSE(GetRegBinary(HKEY_CURRENT_USER, key.c_str(), L"Blob", read, 2, 0));
}

// Every reader refuses every type but its own, and leaves its output zero-filled or empty.
TEST(Registry, ValuesOfTheWrongTypeFailAndLeaveOutputsEmpty) {
  CTestKey key(HKEY_CURRENT_USER, kPluginsKey);
  const wchar_t text[] = L"12345678";
  const wchar_t multi[] = L"a\0b\0";
  const DWORD number = 42;
  const BYTE blob[] = {'x', 0, 'y', 0, 0, 0};
  key.SetRaw(L"sz", REG_SZ, text, sizeof(text));
  key.SetRaw(L"expand", REG_EXPAND_SZ, text, sizeof(text));
  key.SetRaw(L"multi", REG_MULTI_SZ, multi, sizeof(multi));
  key.SetRaw(L"dword", REG_DWORD, &number, sizeof(number));
  key.SetRaw(L"binary", REG_BINARY, blob, sizeof(blob));
  key.SetRaw(L"qword", REG_QWORD, text, 8);

  struct Row {
    const wchar_t* name;
    bool isString, isDword, isBinary;
  };
  const Row rows[] = {
      {L"sz", true, false, false},       {L"expand", false, false, false}, {L"multi", false, false, false},
      {L"dword", false, true, false},    {L"binary", false, false, true},  {L"qword", false, false, false},
      {L"missing", false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "value " << CStringEx(row.name).GetString());
    CStringEx value(L"left over");
    EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, key.c_str(), row.name, value, 0), row.isString);
    if (!row.isString) EXPECT_EQ(value.GetLength(), 0);

    wchar_t buffer[16];
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    EXPECT_EQ(GetRegStringBuf(HKEY_CURRENT_USER, key.c_str(), row.name, buffer, 16, 0), row.isString);
    if (!row.isString) EXPECT_EQ(std::wstring(buffer, 16), std::wstring(16, L'\0'));

    DWORD dw = 7;
    EXPECT_EQ(GetRegDWORD(HKEY_CURRENT_USER, key.c_str(), row.name, &dw, 0), row.isDword);
    EXPECT_EQ(dw, row.isDword ? number : 0u);

    BYTE bytes[16];
    std::memset(bytes, 0xCC, sizeof(bytes));
    EXPECT_EQ(GetRegBinary(HKEY_CURRENT_USER, key.c_str(), row.name, bytes, sizeof(bytes), 0), row.isBinary);
    if (!row.isBinary) EXPECT_EQ(std::vector<BYTE>(bytes, bytes + 16), std::vector<BYTE>(16, 0));
  }
}

// Stored strings need not carry their terminator; a reader's buffer is terminated all the same.
TEST(Registry, GetRegStringBufAlwaysTerminates) {
  CTestKey key(HKEY_CURRENT_USER, kPluginsKey);
  SetBare(key, L"bare", L"abcd");
  key.SetRaw(L"odd", REG_SZ, L"abc", 5);  // half a unit at the end
  key.SetRaw(L"terminated", REG_SZ, L"abc", 4 * sizeof(wchar_t));

  struct Row {
    const wchar_t* name;
    int units;
    BOOL ok;
    const wchar_t* text;
  };
  const Row rows[] = {
      {L"bare", 5, TRUE, L"abcd"},      {L"bare", 4, FALSE, L""},       {L"bare", 2, FALSE, L""},
      {L"terminated", 4, TRUE, L"abc"}, {L"terminated", 3, FALSE, L""}, {L"odd", 4, TRUE, L"abc"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << CStringEx(row.name).GetString() << " in " << row.units);
    std::vector<wchar_t> buffer(static_cast<size_t>(row.units) + 1, L'#');  // one guard unit
    EXPECT_EQ(GetRegStringBuf(HKEY_CURRENT_USER, key.c_str(), row.name, buffer.data(), row.units, 0), row.ok);
    EXPECT_EQ(buffer[static_cast<size_t>(row.units) - 1], L'\0') << "the last unit is a terminator";
    EXPECT_EQ(buffer.back(), L'#') << "nothing is written past the buffer";
    if (row.ok) EXPECT_STREQ(buffer.data(), row.text);
  }
  CStringEx value;
  ASSERT_TRUE(GetRegString(HKEY_CURRENT_USER, key.c_str(), L"bare", value, 0));
  EXPECT_STREQ(value.GetString(), L"abcd");
}

TEST(Registry, GetRegStringReadsLongValuesWhole) {
  CTestKey key(HKEY_CURRENT_USER, kPluginsKey);
  // The first read takes 4096 units. Around that size, with and without a stored terminator: a
  // text that fits with its terminator, one that fills the buffer without it, one that needs a
  // second read; and far beyond it.
  const size_t lengths[] = {4094, 4095, 4096, 4097, 10000};
  for (const size_t length : lengths) {
    std::wstring text(length, L'x');
    for (size_t i = 0; i < length; ++i) text[i] = static_cast<wchar_t>(L'a' + i % 26);
    for (const bool terminated : {true, false}) {
      SCOPED_TRACE(testing::Message() << length << (terminated ? " terminated" : " bare"));
      if (terminated) {
        key.SetRaw(L"long", REG_SZ, text.c_str(), static_cast<DWORD>((length + 1) * sizeof(wchar_t)));
      } else {
        SetBare(key, L"long", text);
      }
      CStringEx value;
      ASSERT_TRUE(GetRegString(HKEY_CURRENT_USER, key.c_str(), L"long", value, 0));
      EXPECT_EQ(std::wstring(value.GetString()), text);
    }
  }
  const std::wstring expand(3000, L'e');
  key.SetRaw(L"expand", REG_EXPAND_SZ, expand.c_str(),
             static_cast<DWORD>((expand.size() + 1) * sizeof(wchar_t)));
  CStringEx value(L"stale");
  EXPECT_FALSE(GetRegString(HKEY_CURRENT_USER, key.c_str(), L"expand", value, 0));
  EXPECT_STREQ(value.GetString(), L"");
}

TEST(Registry, MissingValuesAndNullArgumentsFail) {
  CTestKey key(HKEY_CURRENT_USER, kPluginsKey);
  EXPECT_EQ(GetRegValueSize(HKEY_CURRENT_USER, key.c_str(), L"none", 0), -1);
  EXPECT_EQ(GetRegValueType(HKEY_CURRENT_USER, key.c_str(), L"none", 0), 0u);
  CStringEx value(L"x");
  EXPECT_FALSE(GetRegString(HKEY_CURRENT_USER, key.c_str(), L"none", value, 0));
  EXPECT_EQ(value.GetLength(), 0);

  wchar_t buffer[4] = {L'#', L'#', L'#', L'#'};
  EXPECT_FALSE(SetRegString(nullptr, key.c_str(), L"v", L"x", 0, REG_SZ));
  EXPECT_FALSE(SetRegString(HKEY_CURRENT_USER, nullptr, L"v", L"x", 0, REG_SZ));
  EXPECT_FALSE(SetRegString(HKEY_CURRENT_USER, key.c_str(), nullptr, L"x", 0, REG_SZ));
  EXPECT_FALSE(
      SetRegString(HKEY_CURRENT_USER, key.c_str(), L"v", static_cast<const wchar_t*>(nullptr), 0, REG_SZ));
  EXPECT_FALSE(SetRegDWORD(HKEY_CURRENT_USER, key.c_str(), nullptr, 1, 0));
  EXPECT_FALSE(SetRegBinary(HKEY_CURRENT_USER, key.c_str(), L"v", nullptr, 4, 0));
  EXPECT_FALSE(key.Exists()) << "no failed call touched the registry";
  EXPECT_FALSE(GetRegStringBuf(HKEY_CURRENT_USER, key.c_str(), L"v", nullptr, 4, 0));
  EXPECT_FALSE(GetRegStringBuf(HKEY_CURRENT_USER, key.c_str(), nullptr, buffer, 4, 0));
  EXPECT_FALSE(GetRegDWORD(nullptr, key.c_str(), L"v", nullptr, 0));
  EXPECT_FALSE(GetRegBinary(HKEY_CURRENT_USER, key.c_str(), L"v", nullptr, 4, 0));
  EXPECT_EQ(CreateRegKey(HKEY_CURRENT_USER, nullptr, 0), nullptr);
  EXPECT_FALSE(IsRegKeyExist(HKEY_CURRENT_USER, nullptr, 0));
  EXPECT_FALSE(DeleteRegValue(HKEY_CURRENT_USER, key.c_str(), nullptr, 0));
  EXPECT_FALSE(DeleteRegTree(nullptr, key.c_str(), 0));
}

TEST(Registry, KeysAreCreatedEnumeratedAndDeletedWithTheirSubtree) {
  CTestKey key(HKEY_CURRENT_USER, kPluginsKey);
  EXPECT_FALSE(IsRegKeyExist(HKEY_CURRENT_USER, key.c_str(), 0));
  for (const wchar_t* sub : {L"\\one", L"\\two\\deep\\deeper", L"\\three"}) {
    const kx::platform::CRegKeyHandle hKey(CreateRegKey(HKEY_CURRENT_USER, (key.Path() + sub).c_str(), 0));
    ASSERT_TRUE(hKey);
  }
  ASSERT_TRUE(SetRegDWORD(HKEY_CURRENT_USER, key.c_str(), L"first", 1, 0));
  ASSERT_TRUE(SetRegDWORD(HKEY_CURRENT_USER, key.c_str(), L"second", 2, 0));
  EXPECT_TRUE(IsRegKeyExist(HKEY_CURRENT_USER, key.c_str(), 0));

  std::vector<CStringEx> subkeys;
  ASSERT_TRUE(EnumRegSubKeys(HKEY_CURRENT_USER, key.c_str(), subkeys, FALSE));
  ASSERT_EQ(subkeys.size(), 3u);
  EXPECT_STREQ(subkeys[0].GetString(), L"one");
  EXPECT_STREQ(subkeys[1].GetString(), L"three");
  EXPECT_STREQ(subkeys[2].GetString(), L"two");
  std::vector<CStringEx> values;
  ASSERT_TRUE(EnumRegValues(HKEY_CURRENT_USER, key.c_str(), values, 0));
  ASSERT_EQ(values.size(), 2u);

  EXPECT_TRUE(DeleteRegValue(HKEY_CURRENT_USER, key.c_str(), L"first", 0));
  EXPECT_FALSE(DeleteRegValue(HKEY_CURRENT_USER, key.c_str(), L"first", 0));
  EXPECT_TRUE(DeleteRegTree(HKEY_CURRENT_USER, key.c_str(), 0));
  EXPECT_FALSE(key.Exists());
  EXPECT_FALSE(DeleteRegTree(HKEY_CURRENT_USER, key.c_str(), 0));
  std::vector<CStringEx> none;
  EXPECT_FALSE(EnumRegSubKeys(HKEY_CURRENT_USER, key.c_str(), none, FALSE));
}

// The extra flags choose the registry view of a machine key.
TEST(Registry, ExtraFlagsChooseTheView) {
  CTestKey key(HKEY_LOCAL_MACHINE, kPluginsKey, KEY_WOW64_32KEY);
  ASSERT_TRUE(SetRegDWORD(HKEY_LOCAL_MACHINE, key.c_str(), L"msitype", 2, KEY_WOW64_32KEY));
  EXPECT_TRUE(GetRegDWORD(HKEY_LOCAL_MACHINE, key.c_str(), L"msitype", nullptr, KEY_WOW64_32KEY));
  EXPECT_FALSE(GetRegDWORD(HKEY_LOCAL_MACHINE, key.c_str(), L"msitype", nullptr, KEY_WOW64_64KEY));
  EXPECT_TRUE(IsRegKeyExist(HKEY_LOCAL_MACHINE, key.c_str(), KEY_WOW64_32KEY));
  EXPECT_FALSE(IsRegKeyExist(HKEY_LOCAL_MACHINE, key.c_str(), KEY_WOW64_64KEY));
  EXPECT_TRUE(DeleteRegTree(HKEY_LOCAL_MACHINE, key.c_str(), KEY_WOW64_32KEY));
  EXPECT_FALSE(key.Exists());
}

TEST(Registry, NamedPluginValuesLiveUnderThePluginsKey) {
  struct Text {
    const wchar_t* name;
    BOOL (*set)(const CStringEx&);
    BOOL (*get)(CStringEx&);
  };
  const Text texts[] = {{L"MTAUploadInfo", SetMTAUploadInfo, GetMTAUploadInfo},
                        {L"MTAUploadURL", SetMTAUploadURL, GetMTAUploadURL},
                        {L"TelemetryInfo", SetTelemetryInfo, GetTelemetryInfo},
                        {L"UserEmail", SetUserEmail, GetUserEmail}};
  for (const Text& text : texts) {
    CSavedValue saved(HKEY_CURRENT_USER, kPluginsKey, text.name);
    ASSERT_TRUE(text.set(CStringEx(L"value of ") += text.name));
    CStringEx direct;
    ASSERT_TRUE(GetRegString(HKEY_CURRENT_USER, kPluginsKey, text.name, direct, 0));
    CStringEx read;
    ASSERT_TRUE(text.get(read));
    EXPECT_EQ(read, direct);
    EXPECT_EQ(read, CStringEx(L"value of ") += text.name);
  }
  struct Number {
    const wchar_t* name;
    BOOL (*set)(DWORD);
    BOOL (*get)(DWORD*);
  };
  const Number numbers[] = {{L"UserID", SetUserID, GetUserID}, {L"VirtualEnv", SetVirtualEnv, GetVirtualEnv}};
  for (const Number& number : numbers) {
    CSavedValue saved(HKEY_CURRENT_USER, kPluginsKey, number.name);
    ASSERT_TRUE(number.set(31337));
    DWORD direct = 0;
    ASSERT_TRUE(GetRegDWORD(HKEY_CURRENT_USER, kPluginsKey, number.name, &direct, 0));
    EXPECT_EQ(direct, 31337u);
    DWORD read = 0;
    ASSERT_TRUE(number.get(&read));
    EXPECT_EQ(read, 31337u);
  }
}

}  // namespace
