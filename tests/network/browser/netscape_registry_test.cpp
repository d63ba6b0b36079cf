// CProxyInfo's reader of Netscape registry files, on files that the test writes: well-formed ones
// and ones with offsets outside the file, cycles and other damage.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

#include "network/browser/proxy_info.h"
#include "support/fixtures.h"

namespace {

using kx::test::CTempDir;
using kx::test::CTraceFile;

constexpr uint32_t kMagic = 0x76644441;
constexpr uint16_t kKeyType = 0x00;
constexpr uint16_t kTextEntryType = 0x11;
constexpr uint16_t kNumberEntryType = 0x12;
constexpr uint16_t kDeletedFlag = 0x80;
// Field offsets of a node.
constexpr uint32_t kLocation = 0;
constexpr uint32_t kNameOffset = 4;
constexpr uint32_t kNameLength = 8;
constexpr uint32_t kType = 10;
constexpr uint32_t kNext = 12;
constexpr uint32_t kDown = 16;
constexpr uint32_t kEntries = 20;
constexpr uint32_t kValueLength = 24;

// A registry file under construction: a header, then names, values and nodes as they are added.
class CRegFile {
 public:
  CRegFile() : m_bytes(16, '\0') { Header(kMagic, 1, 0); }

  void Header(uint32_t magic, uint16_t major, uint32_t root) {
    Put32(0, magic);
    Put16(4, major);
    Put16(6, 2);
    Put32(12, root);
  }
  uint32_t Key(const std::string& name) { return Node(name, kKeyType); }
  uint32_t TextEntry(const std::string& name, const std::string& value) {
    const uint32_t data = Append(value + '\0');
    const uint32_t node = Node(name, kTextEntryType);
    Put32(node + kDown, static_cast<uint32_t>(value.size() + 1));
    Put32(node + kEntries, data);
    Put32(node + kValueLength, static_cast<uint32_t>(value.size() + 1));
    return node;
  }
  uint32_t Node(const std::string& name, uint16_t type) {
    const uint32_t nameOffset = Append(name + '\0');
    const uint32_t node = Append(std::string(32, '\0'));
    Put32(node + kLocation, node);
    Put32(node + kNameOffset, nameOffset);
    Put16(node + kNameLength, static_cast<uint16_t>(name.size() + 1));
    Put16(node + kType, type);
    return node;
  }
  void Put32(uint32_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) m_bytes[at + i] = static_cast<char>(value >> (8 * i));
  }
  void Put16(uint32_t at, uint16_t value) {
    m_bytes[at] = static_cast<char>(value);
    m_bytes[at + 1] = static_cast<char>(value >> 8);
  }
  void Truncate(size_t size) { m_bytes.resize(size); }
  uint32_t Size() const { return static_cast<uint32_t>(m_bytes.size()); }

  std::wstring Write(const CTempDir& dir) const {
    static int counter = 0;
    const std::wstring path = dir.File(L"registry" + std::to_wstring(counter++) + L".dat");
    std::ofstream(path.c_str(), std::ios::binary) << m_bytes;
    return path;
  }

 private:
  uint32_t Append(const std::string& bytes) {
    const auto at = static_cast<uint32_t>(m_bytes.size());
    m_bytes += bytes;
    return at;
  }

  std::string m_bytes;
};

// The nodes of the standard file: the four standard keys below the root, Users\bob with its
// entries and its sub-key device, Users\alice, and Common\Netscape.
struct StandardNodes {
  uint32_t root, users, common, versions, arenas, bob, alice, host, count, old, netscape, device;
};

CRegFile StandardFile(StandardNodes& n) {
  CRegFile file;
  n.root = file.Key("/");
  n.users = file.Key("Users");
  n.common = file.Key("Common");
  n.versions = file.Key("Version Registry");
  n.arenas = file.Key("Private Arenas");
  n.bob = file.Key("bob");
  n.alice = file.Key("alice");
  n.host = file.TextEntry("ProxyHost", "proxy.example");
  n.count = file.Node("Count", kNumberEntryType);
  n.old = file.TextEntry("Old", "gone");
  n.netscape = file.Key("Netscape");
  n.device = file.Key("device");
  file.Header(kMagic, 1, n.root);
  file.Put32(n.root + kDown, n.users);
  file.Put32(n.users + kNext, n.common);
  file.Put32(n.common + kNext, n.versions);
  file.Put32(n.versions + kNext, n.arenas);
  file.Put32(n.users + kDown, n.bob);
  file.Put32(n.bob + kNext, n.alice);
  file.Put32(n.bob + kEntries, n.host);
  file.Put32(n.host + kNext, n.count);
  file.Put32(n.count + kNext, n.old);
  file.Put16(n.old + kType, kTextEntryType | kDeletedFlag);
  file.Put32(n.common + kDown, n.netscape);
  file.Put32(n.bob + kDown, n.device);
  return file;
}

TEST(NetscapeRegistry, FindsKeysOneLevelDownAndTheirTextEntries) {
  const CTempDir dir;
  StandardNodes n{};
  CProxyInfo info;
  UINT key = 0;
  EXPECT_FALSE(info.GetKey(CProxyInfo::kRegKeyUsers, "bob", key));  // no file open yet
  ASSERT_TRUE(info.OpenRegFile(StandardFile(n).Write(dir).c_str()));

  const struct {
    UINT parent;
    const char* name;
    uint32_t found;  // 0: FALSE
  } keys[] = {
      {CProxyInfo::kRegKeyUsers, "bob", n.bob},
      {CProxyInfo::kRegKeyUsers, "alice", n.alice},
      {CProxyInfo::kRegKeyCommon, "Netscape", n.netscape},
      {CProxyInfo::kRegKeyRoot, "Private Arenas", n.arenas},
      {n.bob, "device", n.device},  // a node offset (128 and above) as the parent
      {CProxyInfo::kRegKeyUsers, "Bob", 0},
      {CProxyInfo::kRegKeyUsers, "bo", 0},
      {CProxyInfo::kRegKeyRoot, "Users/bob", 0},
      {CProxyInfo::kRegKeyVersionRegistry, "bob", 0},
      {CProxyInfo::kRegKeyPrivateArenas, "bob", 0},
      {3, "bob", 0},
      {5, "bob", 0},
      {127, "bob", 0},
  };
  for (const auto& k : keys) {
    key = 0;
    EXPECT_EQ(info.GetKey(k.parent, k.name, key) != FALSE, k.found != 0) << k.parent << " " << k.name;
    if (k.found) EXPECT_EQ(key, k.found) << k.name;
  }

  CStringEx value;
  ASSERT_TRUE(info.GetKey(static_cast<UINT>(n.bob), "ProxyHost", value));
  EXPECT_EQ(std::wstring(value.GetString()), L"proxy.example");
  value = L"kept";
  EXPECT_FALSE(info.GetKey(static_cast<UINT>(n.bob), "Count", value));  // not a text entry
  EXPECT_FALSE(info.GetKey(static_cast<UINT>(n.bob), "Old", value));    // deleted
  EXPECT_FALSE(info.GetKey(static_cast<UINT>(n.alice), "ProxyHost", value));
  EXPECT_EQ(std::wstring(value.GetString()), L"kept");

  const CTraceFile trace;
  EXPECT_FALSE(info.GetKey(CProxyInfo::kRegKeyUsers, nullptr, key));
  EXPECT_FALSE(info.GetKey(static_cast<UINT>(n.bob), nullptr, value));
  EXPECT_TRUE(trace.Contains("CProxyInfo::GetKey: input para is NULL!\n")) << trace.Text();
}

TEST(NetscapeRegistry, RefusesFilesThatAreNotRegistries) {
  const CTempDir dir;
  const struct {
    const char* name;
    std::function<void(CRegFile&, const StandardNodes&)> damage;
  } cases[] = {
      {"wrong magic", [](CRegFile& f, const StandardNodes& n) { f.Header(0x76644442, 1, n.root); }},
      {"major version 2", [](CRegFile& f, const StandardNodes& n) { f.Header(kMagic, 2, n.root); }},
      {"missing standard key", [](CRegFile& f, const StandardNodes& n) { f.Put32(n.versions + kNext, 0); }},
      {"short header", [](CRegFile& f, const StandardNodes&) { f.Truncate(10); }},
      {"root outside the file", [](CRegFile& f, const StandardNodes& n) { f.Header(kMagic, 1, 0xFFFFFFF0); }},
      {"root not at its location",
       [](CRegFile& f, const StandardNodes& n) { f.Header(kMagic, 1, n.root + 1); }},
  };
  for (const auto& c : cases) {
    StandardNodes n{};
    CRegFile file = StandardFile(n);
    c.damage(file, n);
    CProxyInfo info;
    EXPECT_FALSE(info.OpenRegFile(file.Write(dir).c_str())) << c.name;
    UINT key = 0;
    EXPECT_FALSE(info.GetKey(CProxyInfo::kRegKeyUsers, "bob", key)) << c.name << ": the file stays closed";
  }
  CProxyInfo info;
  EXPECT_FALSE(info.OpenRegFile(dir.File(L"missing.dat").c_str()));
  const CTraceFile trace;
  EXPECT_FALSE(info.OpenRegFile(nullptr));
  EXPECT_TRUE(trace.Contains("CProxyInfo::OpenRegFile: input para is NULL!\n")) << trace.Text();
}

TEST(NetscapeRegistry, DamagedNodesNeitherCrashNorHang) {
  const CTempDir dir;
  // Each damage is followed by one key lookup below Users and one entry lookup of bob.
  const struct {
    const char* name;
    std::function<void(CRegFile&, const StandardNodes&)> damage;
    const char* key;
    bool keyFound;
    const char* entry;
    const wchar_t* value;  // NULL: FALSE
  } cases[] = {
      {"key chain loops on itself",
       [](CRegFile& f, const StandardNodes& n) { f.Put32(n.alice + kNext, n.alice); }, "carol", false,
       "ProxyHost", L"proxy.example"},
      {"key chain of two loops", [](CRegFile& f, const StandardNodes& n) { f.Put32(n.alice + kNext, n.bob); },
       "carol", false, "ProxyHost", L"proxy.example"},
      {"entry chain loops", [](CRegFile& f, const StandardNodes& n) { f.Put32(n.count + kNext, n.host); },
       "alice", true, "Missing", nullptr},
      {"next node outside the file",
       [](CRegFile& f, const StandardNodes& n) { f.Put32(n.bob + kNext, 0xFFFFFFF0); }, "alice", false,
       "ProxyHost", L"proxy.example"},
      {"next node across the end",
       [](CRegFile& f, const StandardNodes& n) { f.Put32(n.bob + kNext, f.Size() - 8); }, "alice", false,
       "ProxyHost", L"proxy.example"},
      {"name outside the file",
       [](CRegFile& f, const StandardNodes& n) { f.Put32(n.bob + kNameOffset, 0xFFFFFFFF); }, "bob", false,
       "ProxyHost", L"proxy.example"},
      {"name longer than 512 bytes",
       [](CRegFile& f, const StandardNodes& n) { f.Put16(n.bob + kNameLength, 0xFFFF); }, "bob", false,
       "ProxyHost", L"proxy.example"},
      {"node not at its location",
       [](CRegFile& f, const StandardNodes& n) { f.Put32(n.bob + kLocation, n.alice); }, "alice", false,
       "ProxyHost", nullptr},
      {"value outside the file",
       [](CRegFile& f, const StandardNodes& n) { f.Put32(n.host + kEntries, 0xFFFFFFFE); }, "bob", true,
       "ProxyHost", nullptr},
      {"value of length 0", [](CRegFile& f, const StandardNodes& n) { f.Put32(n.host + kValueLength, 0); },
       "bob", true, "ProxyHost", nullptr},
      {"value beyond its buffer",
       [](CRegFile& f, const StandardNodes& n) { f.Put32(n.host + kValueLength, 4096); }, "bob", true,
       "ProxyHost", nullptr},
      {"value without terminator",
       [](CRegFile& f, const StandardNodes& n) { f.Put32(n.host + kValueLength, 5); }, "bob", true,
       "ProxyHost", L"proxy"},
  };
  for (const auto& c : cases) {
    StandardNodes n{};
    CRegFile file = StandardFile(n);
    c.damage(file, n);
    CProxyInfo info;
    ASSERT_TRUE(info.OpenRegFile(file.Write(dir).c_str())) << c.name;
    UINT key = 0;
    EXPECT_EQ(info.GetKey(CProxyInfo::kRegKeyUsers, c.key, key) != FALSE, c.keyFound) << c.name;
    CStringEx value = L"before";
    const BOOL read = info.GetKey(static_cast<UINT>(n.bob), c.entry, value);
    EXPECT_EQ(read != FALSE, c.value != nullptr) << c.name;
    if (c.value) EXPECT_EQ(std::wstring(value.GetString()), c.value) << c.name;
  }
}

}  // namespace
