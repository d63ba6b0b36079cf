// The context values of telemetry events.
#include "foundation/telemetry/telemetry_helper.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cwctype>
#include <optional>
#include <string>

#include "foundation/system/install_info.h"
#include "foundation/telemetry/app_label.h"
#include "platform/unique_resource.h"
#include "support/fixtures.h"

namespace {

constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";

// Sets (or removes) one per-user plug-in value for its lifetime and puts the old one back.
class CPluginValue {
 public:
  explicit CPluginValue(const wchar_t* name) : m_name(name) {
    DWORD size = 0;
    if (::RegGetValueW(HKEY_CURRENT_USER, kPluginsKey, name, RRF_RT_ANY, &m_type, nullptr, &size) ==
        ERROR_SUCCESS) {
      m_old.emplace(size, 0);
      ::RegGetValueW(HKEY_CURRENT_USER, kPluginsKey, name, RRF_RT_ANY | RRF_NOEXPAND, &m_type, m_old->data(),
                     &size);
    }
    Remove();
  }
  ~CPluginValue() {
    Remove();
    if (m_old)
      ::RegSetKeyValueW(HKEY_CURRENT_USER, kPluginsKey, m_name, m_type, m_old->data(),
                        static_cast<DWORD>(m_old->size()));
  }
  void Set(DWORD value) {
    ::RegSetKeyValueW(HKEY_CURRENT_USER, kPluginsKey, m_name, REG_DWORD, &value, sizeof(value));
  }
  void Set(const std::wstring& value) {
    ::RegSetKeyValueW(HKEY_CURRENT_USER, kPluginsKey, m_name, REG_SZ, value.c_str(),
                      static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  }
  void Remove() { ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kPluginsKey, m_name); }
  std::wstring Text() const {
    wchar_t text[256] = {};
    DWORD size = sizeof(text) - sizeof(wchar_t);
    ::RegGetValueW(HKEY_CURRENT_USER, kPluginsKey, m_name, RRF_RT_REG_SZ, nullptr, text, &size);
    return text;
  }

 private:
  const wchar_t* m_name;
  DWORD m_type = 0;
  std::optional<std::string> m_old;
};

TEST(TelemetryHelper, HostProgramsGiveTheirLabelsIgnoringCase) {
  const struct {
    const wchar_t* image;
    const wchar_t* label;
  } cases[] = {
      {L"OUTLOOK.EXE", L"Outlook"},
      {L"winword.exe", L"Word"},
      {L"Word.exe", L"Word"},
      {L"powerpnt.exe", L"PPT"},
      {L"EXPLORER.EXE", L"WinRM"},
      {L"kxupdate.exe", L"KXUpdate"},
      {L"KXIM.EXE", L"KXApp"},
      {L"msn2011.exe", L"MSN2011"},
      {L"aim6.exe", L"AIM"},
      {L"taskhostw.exe", L"taskhostw.exe"},
      {L"Outlook.exe.bak", L"Outlook.exe.bak"},
      {L"UnknownApp", L"UnknownApp"},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(kx::telemetry::AppLabelOfImage(c.image), c.label) << c.image;
}

// Run in a copy of this program under another name (see below): writes its label to the file
// named by KX_APP_LABEL_FILE. Skipped without it.
TEST(TelemetryHelperChild, WritesTheLabelOfItsOwnImage) {
  wchar_t file[MAX_PATH] = {};
  if (!::GetEnvironmentVariableW(L"KX_APP_LABEL_FILE", file, MAX_PATH)) GTEST_SKIP();
  const std::wstring label = CKXTelemetryHelper::getCurrentApp();
  const kx::platform::CHandle out(
      ::CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(out);
  DWORD written = 0;
  ::WriteFile(out.Get(), label.data(), static_cast<DWORD>(label.size() * sizeof(wchar_t)), &written, nullptr);
}

TEST(TelemetryHelper, TheCurrentAppIsTheLabelOfTheHostImage) {
  EXPECT_EQ(CKXTelemetryHelper::getCurrentApp(), L"kx_tests_telemetry.exe");

  // The same program as a host of the table: its label replaces the file name.
  kx::test::CTempDir dir;
  wchar_t self[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring host = dir.File(L"WINWORD.EXE");
  ASSERT_TRUE(::CopyFileW(self, host.c_str(), FALSE));
  const std::wstring labelFile = dir.File(L"label.txt");
  ::SetEnvironmentVariableW(L"KX_APP_LABEL_FILE", labelFile.c_str());
  std::wstring command = L"\"" + host + L"\" --gtest_filter=TelemetryHelperChild.*";
  STARTUPINFOW startup = {sizeof(startup)};
  PROCESS_INFORMATION process = {};
  const BOOL started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                        &startup, &process);
  ::SetEnvironmentVariableW(L"KX_APP_LABEL_FILE", nullptr);
  ASSERT_TRUE(started);
  const kx::platform::CHandle thread(process.hThread);
  const kx::platform::CHandle child(process.hProcess);
  DWORD code = 1;
  EXPECT_EQ(::WaitForSingleObject(child.Get(), 60000), WAIT_OBJECT_0);
  ::GetExitCodeProcess(child.Get(), &code);
  EXPECT_EQ(code, 0u);
  const std::string bytes = kx::test::ReadFileBytes(labelFile);
  EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t)),
            L"Word");
}

TEST(TelemetryHelper, Sha256GivesLowerCaseHex) {
  const std::string abc = "abc";
  const auto* bytes = reinterpret_cast<const BYTE*>(abc.data());
  EXPECT_EQ(CKXTelemetryHelper::sha256Hex(bytes, abc.size()),
            L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(CKXTelemetryHelper::sha256Hex(bytes, 0), L"");
  EXPECT_EQ(CKXTelemetryHelper::sha256Hex(nullptr, 3), L"");

  std::string text = "abc";
  EXPECT_TRUE(CKXTelemetryHelper::sha256HexInPlace(text));
  EXPECT_EQ(text, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  std::string empty;
  EXPECT_FALSE(CKXTelemetryHelper::sha256HexInPlace(empty));
  EXPECT_TRUE(empty.empty());

  BYTE digest[32] = {};
  EXPECT_FALSE(CKXTelemetryHelper::sha256(bytes, abc.size(), digest, 31));
  EXPECT_FALSE(CKXTelemetryHelper::sha256(nullptr, 3, digest, sizeof(digest)));
  EXPECT_TRUE(CKXTelemetryHelper::sha256(bytes, abc.size(), digest, sizeof(digest)));
  EXPECT_EQ(digest[0], 0xBA);
  EXPECT_EQ(digest[31], 0xAD);
}

TEST(TelemetryHelper, AMissingMachineIdIsMadeOnceAndStored) {
  CPluginValue stored(L"MachineId");
  const std::wstring id = CKXTelemetryHelper::getMachineId();
  ASSERT_EQ(id.size(), 64u);
  for (wchar_t c : id) EXPECT_TRUE(std::iswdigit(c) || (c >= L'a' && c <= L'f')) << id;
  EXPECT_EQ(stored.Text(), id);
  // Cached for the process: a changed value is not read again.
  stored.Set(std::wstring(L"other"));
  EXPECT_EQ(CKXTelemetryHelper::getMachineId(), id);
}

TEST(TelemetryHelper, SiteValuesComeFromThePerUserPluginKey) {
  CPluginValue authType(L"SiteAuthType");
  EXPECT_EQ(CKXTelemetryHelper::getSiteAuthType(), L"Unknown");
  const struct {
    DWORD value;
    const wchar_t* label;
  } types[] = {{1, L"ZJ"}, {2, L"SSO"}, {3, L"NonSSO"}, {0, L"Unknown"}, {4, L"Unknown"}};
  for (const auto& t : types) {
    authType.Set(t.value);
    EXPECT_EQ(CKXTelemetryHelper::getSiteAuthType(), t.label) << t.value;
  }

  CPluginValue userId(L"UserID");
  EXPECT_EQ(CKXTelemetryHelper::getUserID(), 0u);
  userId.Set(DWORD{4711});
  EXPECT_EQ(CKXTelemetryHelper::getUserID(), 4711u);

  CPluginValue notes(L"NotesVersion");
  CPluginValue page(L"PageRelease");
  EXPECT_EQ(CKXTelemetryHelper::getNotesVersion(), L"");
  notes.Set(std::wstring(L"9.0.1"));
  page.Set(std::wstring(L"WBS40"));
  EXPECT_EQ(CKXTelemetryHelper::getNotesVersion(), L"9.0.1");
  EXPECT_EQ(CKXTelemetryHelper::getPageRelease(), L"WBS40");
}

TEST(TelemetryHelper, TheProductVersionUsesDotsForDashes) {
  CStringEx fromFile;
  if (KXCommonClass::GetVersionFromKXXml(fromFile)) GTEST_SKIP() << "the prefix has an installed KX.xml";
  CPluginValue build(L"BuildNumber");
  build.Set(std::wstring(L"44.2.0-10017"));
  EXPECT_EQ(CKXTelemetryHelper::getProductVersion(), L"44.2.0.10017");
}

TEST(TelemetryHelper, LabelsOfAudioAndServiceTypes) {
  const struct {
    int type;
    const wchar_t* label;
  } audio[] = {{0, L"None"}, {1, L"Unknown"},  {2, L"Tavro"}, {3, L"Other"}, {6, L"VOIP"}, {7, L"PCN"},
               {9, L"PCN"},  {10, L"Unknown"}, {11, L"TSP"},  {13, L"TSP"},  {14, L"HA"},  {-1, L"Unknown"}};
  for (const auto& a : audio) EXPECT_EQ(CKXTelemetryHelper::getAudioTypeName(a.type), a.label) << a.type;

  EXPECT_EQ(CKXTelemetryHelper::getServiceTypeName(1, false), L"MTG");
  EXPECT_EQ(CKXTelemetryHelper::getServiceTypeName(6, true), L"MTG");
  EXPECT_EQ(CKXTelemetryHelper::getServiceTypeName(6, false), L"WBN");
  EXPECT_EQ(CKXTelemetryHelper::getServiceTypeName(7, false), L"TRN");
  EXPECT_EQ(CKXTelemetryHelper::getServiceTypeName(9, false), L"SUP");
  EXPECT_EQ(CKXTelemetryHelper::getServiceTypeName(12, false), L"EVT");
  EXPECT_EQ(CKXTelemetryHelper::getServiceTypeName(2, false), L"Unknown");
}

TEST(TelemetryHelper, SystemVersionTexts) {
  const std::wstring os = CKXTelemetryHelper::getOSVersion();
  EXPECT_EQ(os.rfind(L"Windows ", 0), 0u) << os;
  EXPECT_EQ(os.find(L" WOW64"), std::wstring::npos) << "a 64-bit process is not under WOW64";
  EXPECT_FALSE(CKXTelemetryHelper::isWow64());
  EXPECT_EQ(CKXTelemetryHelper::getIEVersion().rfind(L"IE ", 0), 0u);
}

}  // namespace
