// The links' parameter encoding and bounded formatting.
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "siteapi/behavior/link_text.h"
#include "siteapi/behavior/tavro_behavior.h"

namespace {

constexpr std::string_view kSafeChars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890-_*.";
constexpr char kHexDigits[] = "0123456789abcdef";
// The longest link: longer results are cut.
constexpr size_t kMaxLinkChars = 204800;

void AppendEncoded(std::string& out, std::string_view text, std::string_view alsoKept) {
  out.reserve(out.size() + text.size() * 3);
  for (const char c : text) {
    if (!IsUnsafeUrlChar(c) || alsoKept.find(c) != std::string_view::npos) {
      out += c;
    } else if (c == ' ') {
      out += '+';
    } else {
      const auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0x0F];
    }
  }
}

}  // namespace

bool IsUnsafeUrlChar(char c) { return kSafeChars.find(c) == std::string_view::npos; }

std::string FormEncode(const char* text) {
  std::string out;
  if (text) AppendEncoded(out, text, {});
  return out;
}

std::string FormatUrl(const char* format, ...) {
  if (!format) return {};
  std::vector<char> buffer(kMaxLinkChars + 1, '\0');
  va_list args;
  va_start(args, format);
  // vsnprintf writes at most the buffer's size minus one characters and always terminates.
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  va_end(args);
  return std::string(buffer.data());
}

namespace kx::siteapi::behavior {

std::string EncodeServer(const std::string& server) {
  std::string out;
  AppendEncoded(out, server, ":");
  return out;
}

}  // namespace kx::siteapi::behavior
