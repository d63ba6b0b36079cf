#include "foundation/system/path_api.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/module.h"
#include "registry_fixture.h"
#include "support/debug_output.h"
#include "support/fixtures.h"

namespace {

using kx::test::CSavedValue;
using kx::test::CTempDir;
using kx::test::CTestKey;

constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";
constexpr wchar_t kLocalServerKey[] =
    L"Wow6432Node\\CLSID\\{A12A21B3-CFDA-497E-98C0-CE60D4D108C8}\\LocalServer32";

bool FolderExists(const std::wstring& path) {
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(PathApi, UserPluginsPathNamesAFileInTheUsersPluginFolder) {
  wchar_t out[MAX_PATH] = {};
  const int folderLength = CPathApi::GetUserPluginsPath(L"proxy.dat", out, MAX_PATH);
  ASSERT_GT(folderLength, 0);
  const std::wstring path(out);
  const std::wstring folder = path.substr(0, static_cast<size_t>(folderLength));
  EXPECT_EQ(path.substr(static_cast<size_t>(folderLength)), L"\\proxy.dat");
  CStringEx appData;
  ASSERT_TRUE(CPathApi::GetAppDataPath(appData));
  EXPECT_EQ(folder, std::wstring(appData.GetString()) + L"\\Tavro\\Plugins");
  EXPECT_TRUE(FolderExists(folder));
  EXPECT_TRUE(FolderExists(folder.substr(0, folder.size() - 8)));

  wchar_t small[8] = {L'#'};
  EXPECT_EQ(CPathApi::GetUserPluginsPath(L"proxy.dat", small, 8), 0);
  EXPECT_EQ(small[0], L'\0');
  EXPECT_EQ(CPathApi::GetUserPluginsPath(nullptr, out, MAX_PATH), 0);
  EXPECT_EQ(CPathApi::GetUserPluginsPath(L"x", nullptr, MAX_PATH), 0);
}

TEST(PathApi, FolderTreesAreCreatedFromTheDriveDown) {
  CTempDir dir;
  std::wstring target = dir.Path() + L"a\\b\\c";
  wchar_t buffer[MAX_PATH] = {};
  target.copy(buffer, target.size());
  ASSERT_TRUE(CPathApi::CreateDirectoryTree(buffer, MAX_PATH));
  EXPECT_EQ(std::wstring(buffer), target + L"\\");
  EXPECT_TRUE(FolderExists(target));
  EXPECT_TRUE(CPathApi::CreateDirectoryTree(buffer, MAX_PATH)) << "an existing folder is no error";
  EXPECT_TRUE(CPathApi::IsDirectory(buffer));
  EXPECT_TRUE(CPathApi::IsDirectory(target.c_str()));

  std::wstring tight = dir.Path() + L"d";
  std::vector<wchar_t> exact(tight.begin(), tight.end());
  exact.push_back(L'\0');
  EXPECT_FALSE(CPathApi::CreateDirectoryTree(exact.data(), static_cast<int>(exact.size())))
      << "no room for the backslash";
  EXPECT_FALSE(FolderExists(tight));
  wchar_t root[] = L"C:\\";
  EXPECT_TRUE(CPathApi::CreateDirectoryTree(root, 4));
}

TEST(PathApi, DirectoriesAndWritableFolders) {
  CTempDir dir;
  const std::wstring file = dir.File(L"plain.txt");
  ASSERT_TRUE(kx::test::CopyFileTo(kx::platform::ModuleFilePath(nullptr), file));
  EXPECT_TRUE(CPathApi::IsDirectory(dir.Path().c_str()));
  EXPECT_TRUE(CPathApi::IsDirectory(L"C:\\"));
  EXPECT_FALSE(CPathApi::IsDirectory(file.c_str()));
  EXPECT_FALSE(CPathApi::IsDirectory(dir.File(L"missing").c_str()));
  EXPECT_FALSE(CPathApi::IsDirectory(nullptr));

  std::wstring folder = dir.Path();
  folder.pop_back();  // the backslash is added when missing
  EXPECT_TRUE(CPathApi::IsFolderWritable(folder.c_str()));
  EXPECT_EQ(::GetFileAttributesW(dir.File(L"_TestTempFileXYZ.tmp").c_str()), INVALID_FILE_ATTRIBUTES)
      << "the probe file is gone";
  EXPECT_FALSE(CPathApi::IsFolderWritable(dir.File(L"missing").c_str()));
}

TEST(PathApi, RemoveFileSpecDropsTheLastElement) {
  const std::pair<const wchar_t*, const wchar_t*> rows[] = {
      {L"C:\\a\\b.txt", L"C:\\a"},
      {L"C:\\a\\", L"C:\\a"},
      {L"C:\\b.txt", L"C:\\"},
      {L"\\b", L"\\"},
      {L"b.txt", L""},
      {L"a/b", L"a"},
      {L"", L""},
  };
  for (const auto& [input, expected] : rows) {
    CStringEx path(input);
    CPathApi::RemoveFileSpec(path);
    EXPECT_STREQ(path.GetString(), expected) << "from " << CStringEx(input).GetString();
  }
}

TEST(PathApi, SystemFolders) {
  wchar_t windows[MAX_PATH] = {};
  ::GetWindowsDirectoryW(windows, MAX_PATH);
  CStringEx path;
  ASSERT_TRUE(CPathApi::GetWindowsTempPath(path));
  EXPECT_EQ(std::wstring(path.GetString()), std::wstring(windows) + L"\\Temp");
  ASSERT_TRUE(CPathApi::GetDownloadedProgramFilesPath(path));
  EXPECT_EQ(std::wstring(path.GetString()), std::wstring(windows) + L"\\Downloaded Program Files");
  EXPECT_TRUE(CPathApi::IsVistaOrLater());
  ASSERT_TRUE(CPathApi::GetProgramDataPath(path));
  EXPECT_EQ(std::wstring(path.GetString()), std::wstring(windows, 3) + L"ProgramData");
  CPathApi::GetSystemPath(path);
  wchar_t system[MAX_PATH] = {};
  ::GetSystemDirectoryW(system, MAX_PATH);
  EXPECT_STREQ(path.GetString(), system);
}

TEST(PathApi, ResourceFilesLieBesideTheModule) {
  CStringEx path;
  CPathApi::GetResFilePath(nullptr, L"kxres.dll", path);
  EXPECT_EQ(std::wstring(path.GetString()), kx::platform::ModuleFolder(nullptr) + L"kxres.dll");
  kx::test::CDebugOutputCapture debug;
  CPathApi::GetResFilePath(nullptr, nullptr, path);
  EXPECT_EQ(std::wstring(path.GetString()), kx::platform::ModuleFolder(nullptr) + L"kxres.dll");
  EXPECT_TRUE(debug.Contains("CPathApi::GetResFilePath: Invalid Input!"));
}

// The suite's folder: the stored plug-in path, else the folder of its registered local server, else
// nothing at all.
TEST(PathApi, TheSuitesRootPathComesFromTheRegistryOrNotAtAll) {
  CSavedValue machine(HKEY_LOCAL_MACHINE, kPluginsKey, L"Path", KEY_WOW64_32KEY);
  CSavedValue user(HKEY_CURRENT_USER, kPluginsKey, L"Path");
  CSavedValue server(HKEY_CLASSES_ROOT, kLocalServerKey, L"");
  machine.Remove();
  user.Remove();
  server.Remove();

  CStringEx path(L"left over");
  EXPECT_FALSE(CPathApi::GetKXRootPath(path));
  EXPECT_EQ(path.GetLength(), 0);

  server.SetString(L"\"C:\\Program Files\\Tavro\\server.exe\"");
  {
    kx::test::CDebugOutputCapture debug;
    ASSERT_TRUE(CPathApi::GetKXRootPath(path));
    EXPECT_STREQ(path.GetString(), L"C:\\Program Files\\Tavro");
    EXPECT_TRUE(debug.Contains("CPathApi::GetKXRootPath, This case shouldn't be excuted!"));
  }
  user.SetString(L"C:\\User\\Plugins");
  ASSERT_TRUE(CPathApi::GetKXRootPath(path));
  EXPECT_STREQ(path.GetString(), L"C:\\User\\Plugins");
  machine.SetString(L"C:\\Machine\\Plugins");
  ASSERT_TRUE(CPathApi::GetKXRootPath(path));
  EXPECT_STREQ(path.GetString(), L"C:\\Machine\\Plugins");
}

TEST(PathApi, MsiInstallOnTheMachineIsAnyStoredType) {
  CSavedValue machine(HKEY_LOCAL_MACHINE, kPluginsKey, L"msitype", KEY_WOW64_32KEY);
  machine.Remove();
  EXPECT_FALSE(CPathApi::IsMsiInstallLM());
  machine.SetDword(0);
  EXPECT_TRUE(CPathApi::IsMsiInstallLM());
}

}  // namespace
