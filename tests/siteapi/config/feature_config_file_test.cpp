// Against the real file in the test prefix's application-data folder, its data-protection service,
// and a second process that shares the file's named mutex.
#include <windows.h>

#include <gtest/gtest.h>
#include <kxsso/settings.h>

#include <string>
#include <thread>
#include <vector>

#include "feature_config_test_support.h"
#include "foundation/crypto/encrypt_func.h"
#include "platform/unique_resource.h"
#include "siteapi/config/feature_config_utils.h"
#include "support/fixtures.h"

namespace {

using kx::test::FeatureConfigFilePath;

bool FileExists(const std::wstring& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void WriteFileBytes(const std::wstring& path, const std::vector<BYTE>& bytes) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  ::CloseHandle(file);
}

std::wstring Load(const wchar_t* url) { return FeatureConfigUtils::LoadFeatureConfig(url).GetString(); }

void Save(const wchar_t* url, const std::wstring& text) {
  FeatureConfigUtils::SaveFeatureConfig(url, CStringEx(text.c_str()));
}

class FeatureConfigFileTest : public testing::Test {
 protected:
  void SetUp() override {
    m_path = FeatureConfigFilePath();
    ASSERT_FALSE(m_path.empty());
    ::DeleteFileW(m_path.c_str());
  }
  void TearDown() override { ::DeleteFileW(m_path.c_str()); }

  std::vector<std::string> StoredKeys() {
    std::vector<std::string> keys;
    for (const auto& [key, entry] : FeatureConfigUtils::UnSerialize(FeatureConfigUtils::LoadData())) {
      keys.push_back(key);
    }
    return keys;
  }

  std::wstring m_path;
};

TEST_F(FeatureConfigFileTest, NoFileLoadsEmptyAndCreatesNone) {
  EXPECT_EQ(Load(L"https://localhost:8443/acme"), L"");
  EXPECT_EQ(FeatureConfigUtils::LoadData(), "");
  EXPECT_FALSE(FileExists(m_path));
  EXPECT_EQ(FeatureConfigUtils::GetFilePath(), m_path);
}

TEST_F(FeatureConfigFileTest, SavedTextIsReadBackAndTheFileIsProtected) {
  const std::wstring text =
      L"<FeatureConfig><Config><EnableWebView2>1</EnableWebView2></Config>"
      L"<Note>caf\u00e9 \u6d4b\u8bd5</Note></FeatureConfig>";
  const int64_t before = static_cast<int64_t>(::time(nullptr));
  Save(L"https://localhost:8443/acme", text);
  EXPECT_EQ(Load(L"https://localhost:8443/acme"), text);

  const std::string bytes = kx::test::ReadFileBytes(m_path);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find("EnableWebView2"), std::string::npos);
  EXPECT_EQ(bytes.find("localhost"), std::string::npos);
  EXPECT_FALSE(FileExists(m_path + L".partial"));

  // The layers other modules rely on: one blob with the file's entropy, then the styled JSON.
  std::string json;
  ASSERT_TRUE(EncryptFunc::decrypt(kx::settings::kFeatureConfigEntropy,
                                   std::vector<BYTE>(bytes.begin(), bytes.end()), json));
  EXPECT_EQ(json.rfind("[\n   {\n      \"site\" : \"localhost:8443\",\n      \"timestamp\" : ", 0), 0u)
      << json;
  const FeatureConfigMap map = FeatureConfigUtils::UnSerialize(json);
  ASSERT_EQ(map.size(), 1u);
  EXPECT_GE(map.begin()->second.timestamp, before);
  EXPECT_LE(map.begin()->second.timestamp, static_cast<int64_t>(::time(nullptr)));
}

TEST_F(FeatureConfigFileTest, AllSitesOfOneHostShareOneEntry) {
  Save(L"https://Meet.Example.com/alpha", L"<first/>");
  Save(L"https://meet.example.COM/beta", L"<second/>");
  EXPECT_EQ(Load(L"meet.example.com/gamma"), L"<second/>");
  EXPECT_EQ(StoredKeys(), std::vector<std::string>{"meet.example.com"});
  EXPECT_EQ(FeatureConfigUtils::GetSiteKey(L"https://Meet.Example.com/alpha"), "meet.example.com");
}

TEST_F(FeatureConfigFileTest, ASiteIsEvictedOnlyToMakeRoomForANewOne) {
  for (const wchar_t* host :
       {L"https://d.example/s", L"https://b.example/s", L"https://a.example/s", L"https://c.example/s"}) {
    Save(host, host);
  }
  EXPECT_EQ(StoredKeys(), (std::vector<std::string>{"a.example", "b.example", "c.example", "d.example"}));

  // A site that is stored already is written anew, and nothing else goes.
  Save(L"https://c.example/other", L"<c again/>");
  EXPECT_EQ(StoredKeys(), (std::vector<std::string>{"a.example", "b.example", "c.example", "d.example"}));
  EXPECT_EQ(Load(L"https://c.example/s"), L"<c again/>");

  // A fifth site takes the place of the byte-wise smallest key.
  Save(L"https://e.example/s", L"<e/>");
  EXPECT_EQ(StoredKeys(), (std::vector<std::string>{"b.example", "c.example", "d.example", "e.example"}));
  EXPECT_EQ(Load(L"https://a.example/s"), L"");
}

TEST_F(FeatureConfigFileTest, AForeignOrDamagedFileLoadsEmptyAndASaveReplacesIt) {
  std::vector<BYTE> otherEntropy;
  ASSERT_TRUE(EncryptFunc::encrypt("another entropy text", "[{\"site\":\"localhost:8443\",\"value\":\"x\"}]",
                                   otherEntropy));
  for (const std::vector<BYTE>& content :
       {otherEntropy, std::vector<BYTE>{'n', 'o', 't', ' ', 'a', ' ', 'b', 'l'}}) {
    WriteFileBytes(m_path, content);
    EXPECT_EQ(Load(L"https://localhost:8443/acme"), L"");
  }
  Save(L"https://other.example/site", L"<only/>");
  EXPECT_EQ(StoredKeys(), std::vector<std::string>{"other.example"});
}

TEST_F(FeatureConfigFileTest, AFailedWriteLeavesTheFormerFile) {
  Save(L"https://localhost:8443/acme", L"<former/>");
  const std::string former = kx::test::ReadFileBytes(m_path);
  {
    // A reader that does not share deletion keeps the file from being replaced.
    kx::platform::CHandle reader(::CreateFileW(m_path.c_str(), GENERIC_READ,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                               nullptr));
    ASSERT_TRUE(reader);
    Save(L"https://localhost:8443/acme", L"<latter/>");
  }
  EXPECT_EQ(kx::test::ReadFileBytes(m_path), former);
  EXPECT_EQ(Load(L"https://localhost:8443/acme"), L"<former/>");
  EXPECT_FALSE(FileExists(m_path + L".partial"));
}

TEST_F(FeatureConfigFileTest, SavesOfTwoProcessesAreNotLost) {
  constexpr int kSaves = 25;
  kx::test::CConfigChild child(L"save https://child.example/a child " + std::to_wstring(kSaves));
  ASSERT_TRUE(child.Started());
  for (int i = 0; i < kSaves; ++i) Save(L"https://parent.example/a", L"parent" + std::to_wstring(i));
  ASSERT_EQ(child.Wait(), 0u);
  EXPECT_EQ(Load(L"https://child.example/a"), L"child" + std::to_wstring(kSaves - 1));
  EXPECT_EQ(Load(L"https://parent.example/a"), L"parent" + std::to_wstring(kSaves - 1));
}

TEST_F(FeatureConfigFileTest, WhileAnotherProcessHoldsTheMutexNothingIsReadOrWritten) {
  Save(L"https://localhost:8443/acme", L"<stored/>");
  const std::string stored = kx::test::ReadFileBytes(m_path);
  kx::platform::CHandle ready(::CreateEventW(nullptr, TRUE, FALSE, L"kxTestConfigChildReady"));
  kx::platform::CHandle done(::CreateEventW(nullptr, TRUE, FALSE, L"kxTestConfigChildDone"));
  kx::test::CConfigChild child(L"hold kxTestConfigChildReady kxTestConfigChildDone");
  ASSERT_TRUE(child.Started());
  ASSERT_EQ(::WaitForSingleObject(ready.Get(), 30000), WAIT_OBJECT_0);

  const kx::test::CTraceFile trace;
  EXPECT_EQ(Load(L"https://localhost:8443/acme"), L"");
  EXPECT_TRUE(trace.Contains("FeatureConfigUtils::LoadData,Wait Mutex failed,"));
  Save(L"https://localhost:8443/acme", L"<not written/>");
  EXPECT_TRUE(trace.Contains("FeatureConfigUtils::SaveFeatureConfig,Wait Mutex failed,"));
  EXPECT_EQ(kx::test::ReadFileBytes(m_path), stored);

  ::SetEvent(done.Get());
  EXPECT_EQ(child.Wait(), 0u);
  EXPECT_EQ(Load(L"https://localhost:8443/acme"), L"<stored/>");
}

TEST_F(FeatureConfigFileTest, WithoutAFileAReadDoesNotWaitForTheMutex) {
  kx::platform::CHandle ready(::CreateEventW(nullptr, TRUE, FALSE, L"kxTestConfigChildReady"));
  kx::platform::CHandle done(::CreateEventW(nullptr, TRUE, FALSE, L"kxTestConfigChildDone"));
  kx::test::CConfigChild child(L"hold kxTestConfigChildReady kxTestConfigChildDone");
  ASSERT_TRUE(child.Started());
  ASSERT_EQ(::WaitForSingleObject(ready.Get(), 30000), WAIT_OBJECT_0);

  const kx::test::CTraceFile trace;
  EXPECT_EQ(Load(L"https://localhost:8443/acme"), L"");
  EXPECT_FALSE(trace.Contains("Wait Mutex failed"));
  // The same lines as the read of an empty file.
  EXPECT_TRUE(trace.Contains("--> FeatureConfigUtils::LoadData"));
  EXPECT_TRUE(trace.Contains("<-- FeatureConfigUtils::LoadData"));
  EXPECT_FALSE(FileExists(m_path));

  ::SetEvent(done.Get());
  EXPECT_EQ(child.Wait(), 0u);
}

TEST_F(FeatureConfigFileTest, AMutexLeftByAnEndedProcessIsTaken) {
  Save(L"https://localhost:8443/acme", L"<stored/>");
  kx::test::CConfigChild child(L"abandon");
  ASSERT_TRUE(child.Started());
  ASSERT_EQ(child.Wait(), 0u);
  EXPECT_EQ(Load(L"https://localhost:8443/acme"), L"<stored/>");
  Save(L"https://localhost:8443/acme", L"<again/>");
  EXPECT_EQ(Load(L"https://localhost:8443/acme"), L"<again/>");
}

// The application-data folder moved to a path that the ANSI code page cannot spell.
class WideProfilePathTest : public testing::Test {
 protected:
  static constexpr wchar_t kShellFolders[] =
      L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

  void SetUp() override {
    wchar_t saved[MAX_PATH] = {};
    DWORD bytes = sizeof(saved);
    m_hadValue = ::RegGetValueW(HKEY_CURRENT_USER, kShellFolders, L"AppData",
                                RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, &m_savedType, saved,
                                &bytes) == ERROR_SUCCESS;
    m_saved = saved;
    m_folder = m_dir.Path() + L"\u6d4b\u8bd5 \u0141\u00f3d\u017a \u03a9";
    ASSERT_TRUE(::CreateDirectoryW(m_folder.c_str(), nullptr));
    ::RegSetKeyValueW(HKEY_CURRENT_USER, kShellFolders, L"AppData", REG_SZ, m_folder.c_str(),
                      static_cast<DWORD>((m_folder.size() + 1) * sizeof(wchar_t)));
  }
  void TearDown() override {
    if (m_hadValue) {
      ::RegSetKeyValueW(HKEY_CURRENT_USER, kShellFolders, L"AppData", m_savedType, m_saved.c_str(),
                        static_cast<DWORD>((m_saved.size() + 1) * sizeof(wchar_t)));
    } else {
      ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kShellFolders, L"AppData");
    }
  }

  kx::test::CTempDir m_dir;
  std::wstring m_folder;
  std::wstring m_saved;
  DWORD m_savedType = REG_EXPAND_SZ;
  bool m_hadValue = false;
};

TEST_F(WideProfilePathTest, TheFileLivesUnderAnyProfileName) {
  if (FeatureConfigFilePath() != m_folder + L"\\Tavro\\Plugins\\featureconfig.dat") {
    GTEST_SKIP() << "the shell does not follow the moved folder here";
  }
  EXPECT_EQ(FeatureConfigUtils::GetFilePath(), FeatureConfigFilePath());
  Save(L"https://localhost:8443/acme", L"<wide/>");
  EXPECT_TRUE(FileExists(FeatureConfigFilePath()));
  EXPECT_EQ(Load(L"https://localhost:8443/acme"), L"<wide/>");
  ::DeleteFileW(FeatureConfigFilePath().c_str());
  ::RemoveDirectoryW((m_folder + L"\\Tavro\\Plugins").c_str());
  ::RemoveDirectoryW((m_folder + L"\\Tavro").c_str());
}

TEST_F(WideProfilePathTest, AReadFollowsTheFolderWhenItMovesWithoutASave) {
  const std::wstring moved = m_folder + L"\\Tavro\\Plugins\\featureconfig.dat";
  if (FeatureConfigFilePath() != moved) GTEST_SKIP() << "the shell does not follow the moved folder here";
  Save(L"https://localhost:8443/acme", L"<moved/>");

  // Back in the former folder, where a save and a read make that the remembered path.
  const auto setFolder = [](DWORD type, const std::wstring& folder) {
    ::RegSetKeyValueW(HKEY_CURRENT_USER, kShellFolders, L"AppData", type, folder.c_str(),
                      static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
  };
  if (m_hadValue) {
    setFolder(m_savedType, m_saved);
  } else {
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kShellFolders, L"AppData");
  }
  const std::wstring former = FeatureConfigFilePath();
  ASSERT_NE(former, moved);
  Save(L"https://localhost:8443/acme", L"<former/>");
  EXPECT_EQ(Load(L"https://localhost:8443/acme"), L"<former/>");

  setFolder(REG_SZ, m_folder);
  EXPECT_EQ(Load(L"https://localhost:8443/acme"), L"<moved/>");

  ::DeleteFileW(former.c_str());
  ::DeleteFileW(moved.c_str());
  ::RemoveDirectoryW((m_folder + L"\\Tavro\\Plugins").c_str());
  ::RemoveDirectoryW((m_folder + L"\\Tavro").c_str());
}

// Reads keep the settings key open; a key deleted and made again must still be read afresh.
TEST_F(WideProfilePathTest, AReadFollowsTheFolderWhenTheSettingsKeyIsMadeAgain) {
  const std::wstring moved = m_folder + L"\\Tavro\\Plugins\\featureconfig.dat";
  if (FeatureConfigFilePath() != moved) GTEST_SKIP() << "the shell does not follow the moved folder here";
  Save(L"https://localhost:8443/acme", L"<moved/>");
  ASSERT_EQ(Load(L"https://localhost:8443/acme"), L"<moved/>");

  // The key again with all its values, the folder back where it was.
  constexpr wchar_t kBackup[] = L"Software\\kxSSO tests\\User Shell Folders";
  HKEY backup = nullptr;
  ASSERT_EQ(
      ::RegCreateKeyExW(HKEY_CURRENT_USER, kBackup, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &backup, nullptr),
      ERROR_SUCCESS);
  kx::platform::CRegKeyHandle backupKey(backup);
  ASSERT_EQ(::RegCopyTreeW(HKEY_CURRENT_USER, kShellFolders, backup), ERROR_SUCCESS);
  ASSERT_EQ(::RegDeleteTreeW(HKEY_CURRENT_USER, kShellFolders), ERROR_SUCCESS);
  HKEY remade = nullptr;
  ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kShellFolders, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &remade, nullptr),
            ERROR_SUCCESS);
  kx::platform::CRegKeyHandle remadeKey(remade);
  ASSERT_EQ(::RegCopyTreeW(backup, nullptr, remade), ERROR_SUCCESS);
  backupKey.Reset();
  ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\kxSSO tests");
  if (m_hadValue) {
    ::RegSetValueExW(remade, L"AppData", 0, m_savedType, reinterpret_cast<const BYTE*>(m_saved.c_str()),
                     static_cast<DWORD>((m_saved.size() + 1) * sizeof(wchar_t)));
  } else {
    ::RegDeleteValueW(remade, L"AppData");
  }
  const std::wstring former = FeatureConfigFilePath();
  ASSERT_NE(former, moved);

  EXPECT_EQ(FeatureConfigUtils::GetFilePath(), former);
  Save(L"https://localhost:8443/acme", L"<former/>");
  EXPECT_TRUE(FileExists(former));
  EXPECT_EQ(Load(L"https://localhost:8443/acme"), L"<former/>");

  ::DeleteFileW(former.c_str());
  ::DeleteFileW(moved.c_str());
  ::RemoveDirectoryW((m_folder + L"\\Tavro\\Plugins").c_str());
  ::RemoveDirectoryW((m_folder + L"\\Tavro").c_str());
}

}  // namespace
