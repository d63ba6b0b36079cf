// Mutated contents of the two stores that the suite's modules share: the feature-configuration
// file in the user's application-data folder and the data-cache block in the session's shared
// memory. The test writes them as another module, an older build or damage could leave them, and
// the module's readers read them back.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/text/conversions.h"
#include "fuzz/engine/fuzz_engine.h"
#include "siteapi/cache/data_cache_mgr.h"
#include "siteapi/cache/data_cache_storage.h"
#include "siteapi/config/feature_config_file.h"
#include "siteapi/config/feature_config_flags.h"
#include "siteapi/config/feature_config_utils.h"
#include "support/fixtures.h"

namespace kx::fuzz {
namespace {

// The names that the module asks for are its own, never outside data.
const char* const kToggles[] = {"EnableWebView2", "IsSupportDesktopOAuth", "Payload", "payload"};

bool SameMap(const FeatureConfigMap& a, const FeatureConfigMap& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
    if (i->first != j->first || i->second.value != j->second.value ||
        i->second.timestamp != j->second.timestamp)
      return false;
  }
  return true;
}

bool HasSurrogateOrNul(const std::wstring& text) {
  for (const wchar_t ch : text) {
    if (ch == 0 || (ch >= 0xD800 && ch <= 0xDFFF)) return true;
  }
  return false;
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw CCheckFailure("the feature-configuration file cannot be written");
  DWORD written = 0;
  ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  ::CloseHandle(file);
}

// The first byte chooses what the rest becomes:
//   0  the file's JSON text, stored protected as the modules store it
//   1  the file's bytes as they are
//   2  one site's feature-configuration reply, saved and read through the module's own calls
//   3  a valid file, its bytes then XORed with the rest's (a zero byte keeps a byte)
void RunFeatureConfig(const std::string& input) {
  const std::wstring path = FeatureConfigUtils::GetFilePath();
  KX_FUZZ_CHECK(!path.empty(), "no feature-configuration path");
  ::DeleteFileW(path.c_str());
  if (input.empty()) return;
  const int mode = static_cast<unsigned char>(input[0]) % 4;
  const std::string rest = input.substr(1);

  // Whatever a document reads as, it writes back so that it reads the same.
  const FeatureConfigMap map = FeatureConfigUtils::UnSerialize(rest);
  if (IsUtf8(rest))
    KX_FUZZ_CHECK(SameMap(FeatureConfigUtils::UnSerialize(FeatureConfigUtils::Serialize(map)), map),
                  "feature-configuration JSON round trip");

  if (mode == 0) {
    if (!kx::siteapi::WriteFeatureConfigFileLocked(rest)) return;
    KX_FUZZ_CHECK(FeatureConfigUtils::LoadData() == rest, "the file read back another text");
    for (const auto& [site, entry] : map) {
      const std::wstring url = L"https://" + Utf8ToWide(site.c_str()) + L"/site";
      const CStringEx loaded = FeatureConfigUtils::LoadFeatureConfig(url.c_str());
      if (FeatureConfigUtils::GetSiteKey(url.c_str()) == site && entry.value.find('\0') == std::string::npos)
        KX_FUZZ_CHECK(Utf8ToWide(entry.value.c_str()) == loaded.GetString(),
                      "a stored site read back otherwise");
      for (const char* toggle : kToggles) FeatureConfigFlags::getValue(loaded, toggle, true);
    }
    FeatureConfigUtils::SaveFeatureConfig(L"https://acme.tavro.example/acme", L"<FeatureConfig/>");
  } else if (mode == 1) {
    WriteBytes(path, rest);
    KX_FUZZ_CHECK(FeatureConfigUtils::LoadData().empty(), "an unprotected file was read");
    KX_FUZZ_CHECK(FeatureConfigUtils::LoadFeatureConfig(L"https://localhost:8443/acme").GetLength() == 0,
                  "an unprotected file gave a configuration");
  } else if (mode == 3) {
    kx::siteapi::WriteFeatureConfigFileLocked(kx::fuzz::SeedFile("feature_config_file/two_sites.json"));
    std::string bytes = kx::test::ReadFileBytes(path);
    for (size_t i = 0; i < std::min(bytes.size(), rest.size()); ++i) bytes[i] ^= rest[i];
    WriteBytes(path, bytes);
    FeatureConfigUtils::LoadFeatureConfig(L"https://localhost:8443/acme");
  } else {
    const std::wstring reply = WideText(rest);
    for (const char* toggle : kToggles) {
      const bool yes = FeatureConfigFlags::getValue(CStringEx(reply.c_str()), toggle, true);
      const bool no = FeatureConfigFlags::getValue(CStringEx(reply.c_str()), toggle, false);
      if (reply.empty()) KX_FUZZ_CHECK(yes && !no, "an empty text did not give the default");
    }
    FeatureConfigUtils::SaveFeatureConfig(L"https://localhost:8443/acme", CStringEx(reply.c_str()));
    const CStringEx loaded = FeatureConfigUtils::LoadFeatureConfig(L"https://LOCALHOST:8443/other");
    if (!HasSurrogateOrNul(reply))
      KX_FUZZ_CHECK(reply == loaded.GetString(), "a saved configuration changed");
  }
}

CTarget FeatureConfigTarget() {
  CTarget target;
  target.name = "feature_config_file";
  target.tokens = {"\"site\"",
                   "\"timestamp\"",
                   "\"value\"",
                   "<Config>",
                   "</Config>",
                   "<EnableWebView2>",
                   "</EnableWebView2>",
                   "<FeaturePayLoads>",
                   "</FeaturePayLoads>",
                   "eyJQYXlsb2FkIjp0cnVlfQ==",
                   "true",
                   "TRUE",
                   "1",
                   "0",
                   "-9223372036854775808",
                   "1e400"};
  target.nests = {{"[", "]"}, {"{\"value\":", "}"}, {"<Config>", "</Config>"}};
  target.maxSize = 32 * 1024;
  target.run = RunFeatureConfig;
  for (const std::string& file : SeedFiles("feature_config_file")) {
    // Each seed file serves every mode.
    for (const char mode : {'\0', '\1', '\2'}) target.seeds.push_back(std::string(1, mode) + file);
  }
  target.seeds.push_back(std::string("\3\0\0\0\0\0\0\0\0\x01", 10));
  return target;
}

TEST(Fuzz, FeatureConfigFile) {
  ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  RunTarget(FeatureConfigTarget());
  ::DeleteFileW(FeatureConfigUtils::GetFilePath().c_str());
  ::CoUninitialize();
}

bool SameMap(const DataCacheMap& a, const DataCacheMap& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
    if (i->first != j->first || i->second.value != j->second.value ||
        i->second.expiryTime != j->second.expiryTime)
      return false;
  }
  return true;
}

// The session's block, mapped as another module maps it.
class CBlockView {
 public:
  CBlockView() {
    m_mapping = ::OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, kDataCacheStorageName);
    if (m_mapping) m_view = ::MapViewOfFile(m_mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
  }
  ~CBlockView() {
    if (m_view) ::UnmapViewOfFile(m_view);
    if (m_mapping) ::CloseHandle(m_mapping);
  }
  CBlockView(const CBlockView&) = delete;
  CBlockView& operator=(const CBlockView&) = delete;
  char* Bytes() const { return static_cast<char*>(m_view); }

 private:
  HANDLE m_mapping = nullptr;
  void* m_view = nullptr;
};

// The first byte chooses what the rest becomes:
//   0  the cache's JSON text, stored protected by the module's storage
//   1  the block's bytes from offset 0, length field and record as they are
//   2  a valid record, its bytes then XORed with the rest's from the record's start (a zero byte
//      keeps a byte), so that the blob's fields are damaged a little
void RunDataCache(DataCacheStorage& storage, const CBlockView& block, const std::string& input) {
  std::memset(block.Bytes(), 0, 4096);
  if (input.empty()) return;
  const int mode = static_cast<unsigned char>(input[0]) % 3;
  const std::string rest = input.substr(1);

  const DataCacheMap map = DataCacheImpl::UnSerialize(rest);
  if (IsUtf8(rest))
    KX_FUZZ_CHECK(SameMap(DataCacheImpl::UnSerialize(DataCacheImpl::Serialize(map)), map),
                  "data-cache JSON round trip");

  if (mode == 0) {
    KX_FUZZ_CHECK(storage.setData(rest) || rest.empty(), "the storage refused a text that fits");
    std::string back = "unchanged";
    if (!rest.empty())
      KX_FUZZ_CHECK(storage.getData(back) && back == rest, "the block read back another text");
  } else if (mode == 1) {
    std::memcpy(block.Bytes(), rest.data(), rest.size());
    std::string back = "unchanged";
    const bool read = storage.getData(back);
    KX_FUZZ_CHECK(!read && back == "unchanged", "an unprotected record was read");
  } else {
    storage.setData("[{\"key\":\"k\",\"timestamp\":4102444800,\"value\":\"v\"}]");
    char* record = block.Bytes() + kDataCacheLengthFieldSize;
    const size_t count = std::min<size_t>(rest.size(), 4096 - kDataCacheLengthFieldSize);
    for (size_t i = 0; i < count; ++i) record[i] ^= rest[i];
    std::string back;
    storage.getData(back);
  }
  // The process-wide cache over the same block.
  const auto cache = DataCacheImpl::getInstance();
  std::wstring value = L"unchanged";
  for (const auto& [key, entry] : map) cache->getData(Utf8ToWide(key.c_str()), value);
  cache->getData(L"k", value);
  cache->setData(L"fuzz", L"value", 1);
  std::wstring mine;
  KX_FUZZ_CHECK(cache->getData(L"fuzz", mine) && mine == L"value", "a fresh entry did not read back");
}

CTarget DataCacheTarget(DataCacheStorage& storage, const CBlockView& block) {
  CTarget target;
  target.name = "shared_data_cache";
  target.tokens = {"\"key\"",
                   "\"timestamp\"",
                   "\"value\"",
                   "4102444800",
                   "-9223372036854775808",
                   "1e400",
                   std::string("\xFF\xFF\x3F\x00", 4),
                   std::string("\x00\x00\x40\x00", 4),
                   std::string("\x01\x00\x00\x00\xD0\x8C\x9D\xDF", 8)};
  target.nests = {{"[", "]"}, {"{\"value\":", "}"}};
  target.maxSize = 4000;
  target.run = [&storage, &block](const std::string& input) { RunDataCache(storage, block, input); };
  for (const std::string& file : SeedFiles("shared_data_cache")) {
    for (const char mode : {'\0', '\1', '\2'}) target.seeds.push_back(std::string(1, mode) + file);
  }
  target.seeds.push_back(std::string("\2\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x80", 26));
  return target;
}

TEST(Fuzz, SharedDataCache) {
  DataCacheStorage storage;
  ASSERT_TRUE(storage.hasView());
  const CBlockView block;
  ASSERT_NE(block.Bytes(), nullptr);
  RunTarget(DataCacheTarget(storage, block));
  DataCacheImpl::getInstance()->clear();
}

}  // namespace
}  // namespace kx::fuzz
