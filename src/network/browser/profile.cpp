#include "network/browser/profile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "network/browser/owned_file.h"

namespace {

constexpr std::string_view kPrefKeyword = "user_pref";
constexpr char kCommentOpen[] = "/*";
constexpr char kCommentClose[] = "*/";
constexpr size_t kCommentMarkBytes = 2;
constexpr std::string_view kValueEnd = ");";
// The buffer ends with this many zero bytes, so that the C-string searches below stop inside it.
constexpr size_t kTerminatorBytes = 2;

const char* SkipRun(const char* p, const char* end, char ch) {
  while (p < end && *p == ch) ++p;
  return p;
}

// The first occurrence of text in [begin, end); NULL when there is none.
const char* FindIn(const char* begin, const char* end, std::string_view text) {
  const char* hit = std::search(begin, end, text.begin(), text.end());
  return hit == end ? nullptr : hit;
}

// Overwrites every comment from "/*" through its "*/" with zero bytes; stops at the first "/*"
// without an end. The searches stop at a zero byte, as every search of the reader does.
void BlankComments(char* text) {
  for (char* open = std::strstr(text, kCommentOpen); open;) {
    char* close = std::strstr(open + kCommentMarkBytes, kCommentClose);
    if (!close) return;
    char* after = close + kCommentMarkBytes;
    std::memset(open, 0, static_cast<size_t>(after - open));
    open = std::strstr(after, kCommentOpen);
  }
}

}  // namespace

CProfile::CProfile(const char* lpszPath) {
  if (!lpszPath) return;
  const kx::network::CFilePtr file(std::fopen(lpszPath, "rb"));
  if (!file) return;
  if (_fseeki64(file.get(), 0, SEEK_END) != 0) return;
  const __int64 size = _ftelli64(file.get());
  if (size < 0 || static_cast<unsigned __int64>(size) > SIZE_MAX - kTerminatorBytes) return;
  if (_fseeki64(file.get(), 0, SEEK_SET) != 0) return;
  // A file too large for memory gives an empty profile.
  const std::unique_ptr<char[]> buffer(
      new (std::nothrow) char[static_cast<size_t>(size) + kTerminatorBytes]());
  if (!buffer) return;
  const size_t length = std::fread(buffer.get(), 1, static_cast<size_t>(size), file.get());
  ReadLines(buffer.get(), length);
}

CProfile::~CProfile() = default;

const char* CProfile::GetValue(const char* lpszName) const {
  if (!lpszName) return nullptr;
  for (const Entry& entry : m_entries) {
    if (entry.name == lpszName) return entry.value.c_str();
  }
  return nullptr;
}

void CProfile::ReadLines(char* text, size_t length) {
  BlankComments(text);
  const char* end = text + length;
  // A line runs to its "\n"; the reading ends at the first line without one before a zero byte,
  // so a last line without "\n" is not read.
  for (const char* line = text;;) {
    const char* newline = std::strchr(line, '\n');
    if (!newline) return;
    ReadLine(line, newline);
    line = newline + 1;
    while (line < end && (*line == '\t' || *line == '\n' || *line == '\0')) ++line;
  }
}

void CProfile::ReadLine(const char* begin, const char* end) {
  const char* p = SkipRun(begin, end, ' ');
  if (static_cast<size_t>(end - p) < kPrefKeyword.size() ||
      std::string_view(p, kPrefKeyword.size()) != kPrefKeyword)
    return;
  p += kPrefKeyword.size();
  for (const char ch : {' ', '(', ' ', '"', ' '}) p = SkipRun(p, end, ch);
  const char* nameQuote = std::find(p, end, '"');
  if (nameQuote == end) return;
  const char* nameEnd = nameQuote;
  while (nameEnd > p && nameEnd[-1] == ' ') --nameEnd;
  Entry entry{std::string(p, nameEnd), {}};
  p = nameQuote + 1;
  for (const char ch : {' ', ',', ' '}) p = SkipRun(p, end, ch);
  if (const char* valueEnd = FindIn(p, end, kValueEnd)) {
    if (p < valueEnd && *p == '"') ++p;
    if (valueEnd > p && valueEnd[-1] == '"') --valueEnd;
    entry.value.assign(p, valueEnd);
  }
  m_entries.push_back(std::move(entry));
}
