#include "network/http/reply_tracking_id.h"

#include <vector>

namespace kx::network {
namespace {

constexpr DWORD kFirstBufferUnits = 2049;
constexpr wchar_t kHeaderName[] = L"trackingID";

// A custom query names its header in the buffer that receives the value.
bool QueryInto(HINTERNET hRequest, std::vector<wchar_t>& buffer, DWORD& dwSize) {
  wcscpy_s(buffer.data(), buffer.size(), kHeaderName);
  dwSize = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
  return ::HttpQueryInfoW(hRequest, HTTP_QUERY_CUSTOM, buffer.data(), &dwSize, nullptr) != FALSE;
}

}  // namespace

std::wstring QueryReplyTrackingID(HINTERNET hRequest) {
  std::vector<wchar_t> buffer(kFirstBufferUnits, L'\0');
  DWORD dwSize = 0;
  if (QueryInto(hRequest, buffer, dwSize)) return buffer.data();
  if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER) return kHeaderName;
  // The size asked for is in bytes, without the terminator.
  buffer.assign(dwSize / sizeof(wchar_t) + 1, L'\0');
  return QueryInto(hRequest, buffer, dwSize) ? buffer.data() : kHeaderName;
}

bool IsTrackingIDHeaderName(const std::wstring& text) {
  return ::CompareStringOrdinal(text.c_str(), -1, kHeaderName, -1, TRUE) == CSTR_EQUAL;
}

}  // namespace kx::network
