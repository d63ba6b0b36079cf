/*
 * Turns raw fuzz bytes into the forms the targets work on: UTF-16 texts, UTF-8 bytes, registry
 * values and seed files from the source tree. WideOf accepts every input, so no mutation is lost
 * to a decoding error; WideText and RegistryValueOf build on it. BytesOf goes the other way, but a
 * byte that WideOf took singly does not come back as that byte. The functions keep no state
 * between calls.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "fuzz/engine/fuzz_engine.h"
#include "platform/unique_resource.h"
#include "support/fixtures.h"

namespace kx::fuzz {
namespace {

bool IsContinuation(unsigned char ch) { return (ch & 0xC0) == 0x80; }

std::wstring SeedFolder() { return kx::test::SourceDir() + L"\\tests\\fuzz\\seeds\\"; }

}  // namespace

// Well-formed sequences become their character; any other byte becomes one unit of the same value.
// FF therefore gives U+00FF instead of an error.
std::wstring WideOf(const std::string& bytes) {
  std::wstring text;
  text.reserve(bytes.size());
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  for (size_t i = 0; i < n;) {
    const unsigned char lead = p[i];
    // C0 and C1 are no leads here, since they could only spell values below 0x80 in two bytes. The
    // bounds test must stay ahead of the read of p[i + 1]. C3 A9 gives (3 << 6) | 0x29 = 0xE9.
    if (lead >= 0xC2 && lead <= 0xDF && i + 1 < n && IsContinuation(p[i + 1])) {
      text += static_cast<wchar_t>(((lead & 0x1F) << 6) | (p[i + 1] & 0x3F));
      i += 2;
    } else if (lead >= 0xE0 && lead <= 0xEF && i + 2 < n && IsContinuation(p[i + 1]) &&
               IsContinuation(p[i + 2]) && (lead != 0xE0 || p[i + 1] >= 0xA0)) {
      // Surrogate forms (ED A0..BF) pass as the single unit they stand for.
      text += static_cast<wchar_t>(((lead & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F));
      i += 3;
    } else if (lead >= 0xF0 && lead <= 0xF4 && i + 3 < n && IsContinuation(p[i + 1]) &&
               IsContinuation(p[i + 2]) && IsContinuation(p[i + 3])) {
      const uint32_t cp =
          ((lead & 0x07) << 18) | ((p[i + 1] & 0x3F) << 12) | ((p[i + 2] & 0x3F) << 6) | (p[i + 3] & 0x3F);
      // The lead test alone does not bound the value: F0 80 80 80 gives 0 and F4 90 80 80 gives
      // 0x110000. Neither fits a surrogate pair.
      if (cp >= 0x10000 && cp <= 0x10FFFF) {
        text += static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10));
        text += static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
      } else {
        text += static_cast<wchar_t>(lead);
      }
      // A refused sequence gives up its lead only, so the bytes after it are looked at again as
      // possible leads.
      i += cp >= 0x10000 && cp <= 0x10FFFF ? 4 : 1;
    } else {
      text += static_cast<wchar_t>(lead);
      ++i;
    }
  }
  return text;
}

// Ends the text where a reader of c_str() would stop, so that a target can compare the whole
// string with what came back.
std::wstring WideText(const std::string& bytes) {
  std::wstring text = WideOf(bytes);
  const size_t nul = text.find(L'\0');
  if (nul != std::wstring::npos) text.resize(nul);
  return text;
}

// An empty text needs its own case because MultiByteToWideChar fails on a length of zero.
bool IsUtf8(const std::string& bytes) {
  return bytes.empty() || ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                                                static_cast<int>(bytes.size()), nullptr, 0) > 0;
}

// An unpaired surrogate takes the three-byte form, D800 becoming ED A0 80, which WideOf reads back
// as the same unit.
std::string BytesOf(const std::wstring& text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    if (cp < 0x80) {
      bytes += static_cast<char>(cp);
    } else if (cp < 0x800) {
      bytes += static_cast<char>(0xC0 | (cp >> 6));
      bytes += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      bytes += static_cast<char>(0xE0 | (cp >> 12));
      bytes += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      bytes += static_cast<char>(0xF0 | (cp >> 18));
      bytes += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      bytes += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return bytes;
}

// The first byte steers and the rest is the data. Byte 0x02 gives index 1, REG_BINARY, with UTF-16
// units; 0x03 gives the same type with raw bytes. Empty input gives an empty REG_SZ.
CRegistryValue RegistryValueOf(const std::string& bytes) {
  static const DWORD kTypes[] = {REG_SZ,       REG_BINARY, REG_DWORD, REG_EXPAND_SZ,
                                 REG_MULTI_SZ, REG_QWORD,  REG_NONE};
  CRegistryValue value;
  const unsigned selector = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]);
  value.type = kTypes[(selector >> 1) % std::size(kTypes)];
  // The login values keep texts as REG_BINARY UTF-16 units as well.
  const bool isText = value.type == REG_SZ || value.type == REG_EXPAND_SZ || value.type == REG_MULTI_SZ ||
                      value.type == REG_BINARY;
  value.utf16 = isText && (selector & 1) == 0;
  value.text = bytes.empty() ? bytes : bytes.substr(1);
  if (value.utf16) {
    const std::wstring units = WideOf(value.text);
    // The size is in bytes and no terminator is added, so readers also meet unterminated texts.
    value.data.assign(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(wchar_t));
  } else {
    value.data = value.text;
  }
  return value;
}

std::vector<std::string> SeedFiles(const std::string& folder) {
  const std::wstring dir = SeedFolder() + std::wstring(folder.begin(), folder.end()) + L"\\";
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  const kx::platform::CFindHandle search(::FindFirstFileW((dir + L"*").c_str(), &found));
  if (search) {
    do {
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.emplace_back(found.cFileName);
    } while (::FindNextFileW(search.Get(), &found));
  }
  // The search promises no order; sorting keeps the seeds in the same order on every file system.
  std::sort(names.begin(), names.end());
  std::vector<std::string> files;
  for (const std::wstring& name : names) files.push_back(kx::test::ReadFileBytes(dir + name));
  return files;
}

std::string SeedFile(const std::string& relativePath) {
  std::wstring path = SeedFolder() + std::wstring(relativePath.begin(), relativePath.end());
  std::replace(path.begin(), path.end(), L'/', L'\\');
  std::string bytes = kx::test::ReadFileBytes(path);
  // An empty result marks the test as failed but does not stop it; the caller still gets the empty
  // string.
  EXPECT_FALSE(bytes.empty()) << "missing seed " << relativePath;
  return bytes;
}

}  // namespace kx::fuzz
