// CProxyInfo: the Netscape registry file reader.
//
// The file is a tree of 32-byte nodes named by their file offsets. Every read is checked against
// the file's real length, and every walk along a chain of next-node offsets stops at a node it has
// already met, so a damaged file can neither send a read outside the buffers nor loop.
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "foundation/trace/trace.h"
#include "network/browser/proxy_info.h"

namespace {

constexpr uint32_t kRegFileMagic = 0x76644441;
constexpr uint16_t kFirstUnreadableMajorVersion = 2;
constexpr size_t kHeaderBytes = 16;
constexpr size_t kNodeBytes = 32;
constexpr uint16_t kMaxNameBytes = 512;
constexpr uint16_t kTypeDeleted = 0x80;
constexpr uint16_t kTypeTextEntry = 0x11;
constexpr uint32_t kMaxValueBytes = 2048;

// One node as stored. A key uses `down` for its first sub-key and `entries` for its first entry;
// an entry uses `down` for the length of its value buffer, `entries` for the offset of its value
// data and `valueLength` for the data's length.
struct RegNode {
  uint32_t location;
  uint32_t nameOffset;
  uint16_t nameLength;
  uint16_t type;
  uint32_t next;
  uint32_t down;
  uint32_t entries;
  uint32_t valueLength;
  uint32_t parent;
};

uint32_t U32(const unsigned char* bytes) {
  return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
         (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}
uint16_t U16(const unsigned char* bytes) { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }

// Reads exactly `bytes` bytes at offset; false when any of them lies outside the file.
bool ReadAt(FILE* file, int64_t fileLength, uint64_t offset, void* out, size_t bytes) {
  if (!file || offset > static_cast<uint64_t>(fileLength) ||
      bytes > static_cast<uint64_t>(fileLength) - offset)
    return false;
  if (_fseeki64(file, static_cast<__int64>(offset), SEEK_SET) != 0) return false;
  return std::fread(out, 1, bytes, file) == bytes;
}

// The node at offset when it is readable: inside the file, naming its own offset, not deleted.
std::optional<RegNode> ReadNode(FILE* file, int64_t fileLength, uint32_t offset) {
  unsigned char raw[kNodeBytes];
  if (offset == 0 || !ReadAt(file, fileLength, offset, raw, sizeof(raw))) return std::nullopt;
  const RegNode node{U32(raw),      U32(raw + 4),  U16(raw + 8),  U16(raw + 10), U32(raw + 12),
                     U32(raw + 16), U32(raw + 20), U32(raw + 24), U32(raw + 28)};
  if (node.location != offset || (node.type & kTypeDeleted) != 0) return std::nullopt;
  return node;
}

// The node's name up to its terminator; nothing when it is longer than 512 bytes or outside the
// file.
std::optional<std::string> ReadName(FILE* file, int64_t fileLength, const RegNode& node) {
  if (node.nameLength > kMaxNameBytes) return std::nullopt;
  char name[kMaxNameBytes];
  if (!ReadAt(file, fileLength, node.nameOffset, name, node.nameLength)) return std::nullopt;
  return std::string(name, ::strnlen(name, node.nameLength));
}

// Walks one level from `first` along the next-node offsets; the node named exactly `name`. An
// unreadable node or a node met before ends the walk without a match.
std::optional<RegNode> FindAtLevel(FILE* file, int64_t fileLength, uint32_t first, std::string_view name) {
  std::unordered_set<uint32_t> seen;
  for (uint32_t offset = first; offset != 0;) {
    if (!seen.insert(offset).second) return std::nullopt;
    const std::optional<RegNode> node = ReadNode(file, fileLength, offset);
    if (!node) return std::nullopt;
    const std::optional<std::string> nodeName = ReadName(file, fileLength, *node);
    if (!nodeName) return std::nullopt;
    if (*nodeName == name) return node;
    offset = node->next;
  }
  return std::nullopt;
}

}  // namespace

void CProxyInfo::CloseRegFile() noexcept {
  m_pRegFile.reset();
  m_nRegFileLength = 0;
  m_header = {};
  m_nUsersKey = m_nCommonKey = m_nVersionRegistryKey = m_nPrivateArenasKey = 0;
}

BOOL CProxyInfo::OpenRegFile(const wchar_t* lpszPath) {
  if (!lpszPath) {
    KX_TRACE_DETAIL("CProxyInfo::OpenRegFile: input para is NULL!\n");
    return FALSE;
  }
  CloseRegFile();
  kx::network::CFilePtr file = kx::network::OpenAnsiPath(lpszPath, "rb");
  if (!file) return FALSE;
  if (_fseeki64(file.get(), 0, SEEK_END) != 0) return FALSE;
  const int64_t length = _ftelli64(file.get());
  if (length < 0) return FALSE;

  unsigned char raw[kHeaderBytes];
  if (!ReadAt(file.get(), length, 0, raw, sizeof(raw))) return FALSE;
  const RegFileHeader header{U32(raw), U16(raw + 4), U16(raw + 6), U32(raw + 8), U32(raw + 12)};
  if (header.magic != kRegFileMagic || header.majorVersion >= kFirstUnreadableMajorVersion) return FALSE;

  const std::optional<RegNode> root = ReadNode(file.get(), length, header.rootOffset);
  if (!root) return FALSE;
  uint32_t keys[4] = {};
  const char* const names[4] = {"Users", "Common", "Version Registry", "Private Arenas"};
  for (size_t i = 0; i < 4; ++i) {
    const std::optional<RegNode> key = FindAtLevel(file.get(), length, root->down, names[i]);
    if (!key) return FALSE;
    keys[i] = key->location;
  }
  m_pRegFile = std::move(file);
  m_nRegFileLength = length;
  m_header = header;
  m_nUsersKey = keys[0];
  m_nCommonKey = keys[1];
  m_nVersionRegistryKey = keys[2];
  m_nPrivateArenasKey = keys[3];
  return TRUE;
}

uint32_t CProxyInfo::TranslateKey(UINT rootKey) const noexcept {
  switch (rootKey) {
    case kRegKeyUsers:
      return m_nUsersKey;
    case kRegKeyCommon:
      return m_nCommonKey;
    case kRegKeyPrivateArenas:
      return m_nPrivateArenasKey;
    case kRegKeyRoot:
      return m_header.rootOffset;
    case kRegKeyVersionRegistry:
      return m_nVersionRegistryKey;
    default:
      return rootKey >= kRegKeyFirstOffset ? rootKey : 0;
  }
}

BOOL CProxyInfo::GetKey(UINT rootKey, const char* lpszName, UINT& nKey) {
  if (!lpszName) {
    KX_TRACE_DETAIL("CProxyInfo::GetKey: input para is NULL!\n");
    return FALSE;
  }
  if (!m_pRegFile) return FALSE;
  const std::optional<RegNode> parent = ReadNode(m_pRegFile.get(), m_nRegFileLength, TranslateKey(rootKey));
  if (!parent) return FALSE;
  const std::optional<RegNode> key = FindAtLevel(m_pRegFile.get(), m_nRegFileLength, parent->down, lpszName);
  if (!key) return FALSE;
  nKey = key->location;
  return TRUE;
}

BOOL CProxyInfo::GetKey(UINT nKey, const char* lpszName, CStringEx& strValue) {
  if (!lpszName) {
    KX_TRACE_DETAIL("CProxyInfo::GetKey: input para is NULL!\n");
    return FALSE;
  }
  if (!m_pRegFile) return FALSE;
  const std::optional<RegNode> key = ReadNode(m_pRegFile.get(), m_nRegFileLength, nKey);
  if (!key) return FALSE;
  const std::optional<RegNode> entry =
      FindAtLevel(m_pRegFile.get(), m_nRegFileLength, key->entries, lpszName);
  if (!entry || entry->type != kTypeTextEntry) return FALSE;
  // The data includes its terminator; a length of 0 or beyond the buffer is a damaged entry.
  char data[kMaxValueBytes];
  if (entry->valueLength == 0 || entry->valueLength > kMaxValueBytes ||
      !ReadAt(m_pRegFile.get(), m_nRegFileLength, entry->entries, data, entry->valueLength)) {
    strValue.Empty();
    return FALSE;
  }
  const std::string text(data, ::strnlen(data, entry->valueLength));
  strValue = text.c_str();
  return TRUE;
}
