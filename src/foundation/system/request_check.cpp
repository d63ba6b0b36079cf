#include "foundation/system/request_check.h"

#include <string_view>

#include "foundation/trace/trace.h"

namespace {

constexpr std::wstring_view kTicketOpen = L"<sessionTicket>";
constexpr std::wstring_view kTicketClose = L"</sessionTicket>";
constexpr std::wstring_view kTicketEmpty = L"<sessionTicket/>";
constexpr std::wstring_view kUnexaminedPages[] = {L"user.php", L"ipphone.php"};
constexpr std::wstring_view kPasswordParam = L"PWPW=";
constexpr std::wstring_view kTicketParam = L"SK=";

// An element that holds nothing, or that is never closed.
bool HasEmptyTicketElement(std::wstring_view body) {
  if (body.find(kTicketEmpty) != std::wstring_view::npos) return true;
  const size_t open = body.find(kTicketOpen);
  if (open == std::wstring_view::npos) return false;
  const size_t content = open + kTicketOpen.size();
  const size_t close = body.find(kTicketClose, content);
  return close == std::wstring_view::npos || close == content;
}

void CheckUrlBody(std::wstring_view body) {
  size_t start = 0;
  while (start <= body.size()) {
    size_t end = body.find(L'&', start);
    if (end == std::wstring_view::npos) end = body.size();
    std::wstring_view piece = body.substr(start, end - start);
    if (piece.find(kPasswordParam) != std::wstring_view::npos) {
      KX_TRACE_WARNING("CCommItem::IsWrongRequest: This Request have param PWPW!");
    } else if (piece.size() >= kTicketParam.size() &&
               piece.substr(piece.size() - kTicketParam.size()) == kTicketParam) {
      KX_TRACE_WARNING("CCommItem::IsWrongRequest: This Request SK is NULL!");
    }
    start = end + 1;
  }
}

}  // namespace

void CCommItem::IsWrongRequest(const wchar_t* lpszUrl, const wchar_t* lpszBody, BOOL bIsXml) {
  if (!lpszUrl || !lpszBody) return;
  if (bIsXml) {
    if (HasEmptyTicketElement(lpszBody))
      KX_TRACE_WARNING("CCommItem::IsWrongRequest: This XML Request SK is NULL!");
    return;
  }
  const std::wstring_view url(lpszUrl);
  for (std::wstring_view page : kUnexaminedPages) {
    if (url.find(page) != std::wstring_view::npos) return;
  }
  CheckUrlBody(lpszBody);
}
