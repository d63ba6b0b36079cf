// Reading and writing one protected login value.
#include "foundation/crypto/encrypt_func.h"
#include "foundation/trace/trace.h"
#include "network/credentials/encrypt_login_util.h"
#include "network/credentials/login_values.h"
#include "network/credentials/sibling_module.h"

namespace EncryptLoginUtil {

namespace {

bool UsesSiblingCipher(unsigned int nKind) { return nKind == kPassword || nKind == kSessionTicket; }

}  // namespace

const wchar_t* ValueName(unsigned int nKind) {
  switch (nKind) {
    case kPassword:
      return L"Password";
    case kPasswordV2:
      return L"PasswordV2";
    case kSessionTicket:
      return L"SKToken";
    case kSessionTicketV2:
      return L"SKTokenV2";
    default:
      return nullptr;
  }
}

CStringEx DecryptAndGetData(unsigned int nKind) {
  const wchar_t* regName = ValueName(nKind);
  CStringEx regData;
  if (!regName || !kx::network::ReadLoginText(kx::network::kPluginsKey, regName, regData)) {
    KX_TRACE_ERROR("EncryptLoginUtil::DecryptAndGetData get data from registry failed",
                   KX_NAMED("regName.c_str()", regName ? regName : L""));
    return {};
  }
  KX_TRACE_DETAIL("EncryptLoginUtil::DecryptAndGetData begin", KX_NAMED("regName.c_str()", regName),
                  KX_NAMED("regData.GetLength()", regData.GetLength()));

  CStringEx strPlain;
  const bool bDecrypted = UsesSiblingCipher(nKind) ? DecryptStringFuc(regData, strPlain) == S_OK
                                                   : EncryptFunc::decrypt(regData.GetString(), strPlain);
  if (!bDecrypted) {
    KX_TRACE_ERROR("EncryptLoginUtil::DecryptAndGetData faild", KX_NAMED("regName.c_str()", regName));
    return {};
  }
  KX_TRACE_DETAIL("EncryptLoginUtil::DecryptAndGetData success", KX_NAMED("regName.c_str()", regName));
  return strPlain;
}

bool EncryptAndSaveData(unsigned int nKind, CStringEx strLoginData) {
  const wchar_t* regName = ValueName(nKind);
  KX_TRACE_DETAIL("EncryptLoginUtil::EncryptAndSaveData begin",
                  KX_NAMED("regName.c_str()", regName ? regName : L""),
                  KX_NAMED("loginData.GetLength()", strLoginData.GetLength()));
  if (!regName) return false;

  CStringEx strProtected;
  const bool bEncrypted = UsesSiblingCipher(nKind)
                              ? EncryptStringFuc(strLoginData, strProtected) == S_OK
                              : EncryptFunc::encrypt(strLoginData.GetString(), strProtected);
  if (!bEncrypted || strProtected.GetLength() == 0) {
    KX_TRACE_ERROR("EncryptLoginUtil::EncryptAndSaveData Encrypt fail", KX_NAMED("regName.c_str()", regName));
    return false;
  }
  if (!kx::network::WriteLoginBinary(kx::network::kPluginsKey, regName, strProtected)) return false;
  KX_TRACE_DETAIL("EncryptLoginUtil::EncryptAndSaveData Encrypt Success",
                  KX_NAMED("regName.c_str()", regName));
  return true;
}

}  // namespace EncryptLoginUtil
