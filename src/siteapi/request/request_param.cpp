#include "siteapi/request/request_param.h"

CRequestParam::CRequestParam() : m_ullCreateTick(::GetTickCount64()) {}

CRequestParam::~CRequestParam() = default;

BOOL CRequestParam::Release() {
  if (m_nRef > 0) --m_nRef;
  if (m_nRef == 0) delete this;
  return TRUE;
}

BOOL CRequestParam::IsStale() const { return ::GetTickCount64() - m_ullCreateTick > kStaleAfterMs; }

void CRequestParam::AddSubError(const SubErrorItem& item) {
  m_vecSubErrors.push_back(std::make_unique<SubErrorItem>(item));
}

void CRequestParam::ResetReply() {
  m_nResult = 0;
  m_nErrorCode = 0;
  m_strReason.clear();
  m_nStatus = 0;
  m_nValue = 0;
  m_vecSubErrors.clear();
}
