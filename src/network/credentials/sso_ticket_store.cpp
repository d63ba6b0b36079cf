#include "network/credentials/sso_ticket_store.h"

#include "foundation/crypto/encrypt_func.h"
#include "foundation/trace/trace.h"
#include "network/credentials/login_values.h"
#include "network/credentials/sibling_module.h"

namespace {

using kx::network::kLogonKey;

constexpr wchar_t kNewestTicketValue[] = L"XMLTICKETCRYPTV2";
constexpr wchar_t kNewTicketValue[] = L"XMLTICKETCRYPT";
constexpr wchar_t kClearTicketValue[] = L"XMLTICKET";

}  // namespace

BOOL getSSOTicket(CStringEx& strTicket) {
  CStringEx strTmp;
  CStringEx str;
  if (kx::network::ReadLoginText(kLogonKey, kNewestTicketValue, strTmp)) {
    KX_TRACE_DETAIL("getSSOTicket REG_NEWEST_SSO_TICKET_KEY::decrypt begin",
                    KX_NAMED("strTmp.GetLength()", strTmp.GetLength()));
    if (EncryptFunc::decrypt(strTmp.GetString(), str)) {
      KX_TRACE_DETAIL("getSSOTicket REG_NEWEST_SSO_TICKET_KEY::decrypt success",
                      KX_NAMED("str.GetLength()", str.GetLength()));
      strTicket = str;
      return TRUE;
    }
    KX_TRACE_ERROR("getSSOTicket REG_NEWEST_SSO_TICKET_KEY::decrypt failed");
  }

  if (kx::network::ReadLoginText(kLogonKey, kNewTicketValue, strTmp)) {
    KX_TRACE_DETAIL("getSSOTicket REG_NEW_SSO_TICKET_KEY::decrypt begin",
                    KX_NAMED("strTmp.GetLength()", strTmp.GetLength()));
    if (DecryptStringFuc(strTmp, str) == S_OK) {
      KX_TRACE_DETAIL("getSSOTicket REG_NEW_SSO_TICKET_KEY::decrypt success",
                      KX_NAMED("str.GetLength()", str.GetLength()));
      setSSOTicket(str);
      strTicket = str;
      return TRUE;
    }
    KX_TRACE_ERROR("getSSOTicket REG_NEW_SSO_TICKET_KEY::decrypt failed");
  }

  if (kx::network::ReadLoginText(kLogonKey, kClearTicketValue, strTmp)) {
    // Migrated through the common save, so that it leaves the clear form even without the sibling.
    setSSOTicket(strTmp);
    strTicket = strTmp;
    return TRUE;
  }
  return FALSE;
}

BOOL setSSOTicket(const CStringEx& strTicket) {
  CStringEx strEncrypt;
  bool bNewest = false;
  if (EncryptFunc::encrypt(strTicket.GetString(), strEncrypt)) {
    KX_TRACE_DETAIL("setSSOTicket EncryptFunc::encrypt success",
                    KX_NAMED("strEncrypt.GetLength()", strEncrypt.GetLength()));
    bNewest = kx::network::WriteLoginString(kLogonKey, kNewestTicketValue, strEncrypt);
  } else {
    KX_TRACE_ERROR("setSSOTicket EncryptFunc::encrypt failed");
  }

  bool bNew = false;
  if (EncryptStringFuc(strTicket, strEncrypt) == S_OK) {
    KX_TRACE_DETAIL("setSSOTicket EncryptStringFuc::encrypt success",
                    KX_NAMED("strEncrypt.GetLength()", strEncrypt.GetLength()));
    bNew = kx::network::WriteLoginString(kLogonKey, kNewTicketValue, strEncrypt);
  } else {
    KX_TRACE_ERROR("setSSOTicket EncryptStringFuc failed");
  }

  if (!bNewest && !bNew) return FALSE;
  // A form left from before would later be read in place of this ticket.
  bool bConsistent = true;
  if (!bNewest) bConsistent = kx::network::RemoveLoginValue(kLogonKey, kNewestTicketValue);
  if (!bNew) bConsistent = kx::network::RemoveLoginValue(kLogonKey, kNewTicketValue) && bConsistent;
  kx::network::RemoveLoginValue(kLogonKey, kClearTicketValue);
  return bConsistent ? TRUE : FALSE;
}
