// The password and the session ticket, each as its pair of protected forms.
#include "foundation/trace/trace.h"
#include "network/credentials/encrypt_login_util.h"
#include "network/credentials/login_values.h"
#include "network/credentials/protected_blob_text.h"
#include "network/credentials/sibling_module.h"

namespace EncryptLoginUtil {

namespace {

using kx::network::kPluginsKey;

struct FormPair {
  unsigned int nOlder;
  unsigned int nNewer;
};
constexpr FormPair kPasswordForms{kPassword, kPasswordV2};
constexpr FormPair kSessionTicketForms{kSessionTicket, kSessionTicketV2};

// The older form's value, which is then also stored in the newer form.
CStringEx GetOlderForm(FormPair forms) {
  CStringEx result = DecryptAndGetData(forms.nOlder);
  // The older value stays: modules that know only the older form still read it.
  if (result.GetLength() > 0) EncryptAndSaveData(forms.nNewer, result);
  return result;
}

CStringEx GetNewestFirst(FormPair forms) {
  CStringEx result = DecryptAndGetData(forms.nNewer);
  if (result.GetLength() > 0) return result;
  return GetOlderForm(forms);
}

bool SaveBoth(FormPair forms, const CStringEx& strPlain) {
  const bool bOlder = EncryptAndSaveData(forms.nOlder, strPlain);
  const bool bNewer = EncryptAndSaveData(forms.nNewer, strPlain);
  if (!bOlder && !bNewer) return false;
  // A form left from before would later be read in place of the new value.
  bool bConsistent = true;
  if (!bOlder) bConsistent = kx::network::RemoveLoginValue(kPluginsKey, ValueName(forms.nOlder));
  if (!bNewer)
    bConsistent = kx::network::RemoveLoginValue(kPluginsKey, ValueName(forms.nNewer)) && bConsistent;
  return bConsistent;
}

// The newer password form when another module stored it in the clear; empty when it is missing or
// is, or may be, protected.
CStringEx FindClearNewerPassword() {
  CStringEx strStored;
  if (!kx::network::ReadLoginText(kPluginsKey, ValueName(kPasswordV2), strStored) ||
      kx::network::IsProtectedBlobText(strStored)) {
    return {};
  }
  return strStored;
}

// The older password form when another module stored it in the clear; empty when it is missing or
// is, or may be, protected.
CStringEx FindClearOlderPassword() {
  CStringEx strStored;
  if (!kx::network::ReadLoginText(kPluginsKey, ValueName(kPassword), strStored) ||
      kx::network::IsProtectedBlobText(strStored)) {
    return {};
  }
  // Only the sibling can tell its own protected form from a clear text.
  CStringEx strPlain;
  if (kx::network::SiblingDecryptString(strStored.GetString(), strPlain) !=
      kx::network::SiblingCall::kRefused) {
    return {};
  }
  return strStored;
}

// A password found in the clear is stored again in both protected forms.
CStringEx ProtectClearPassword(CStringEx strPassword) {
  if (strPassword.GetLength() == 0) return strPassword;
  KX_TRACE_DETAIL("EncryptLoginUtil::GetPassword stored in the clear, protecting it",
                  KX_NAMED("strPassword.GetLength()", strPassword.GetLength()));
  SaveBoth(kPasswordForms, strPassword);
  return strPassword;
}

}  // namespace

CStringEx GetPassword() {
  // Newest first: the newer value, protected or (with OAuth) in the clear, before the older one.
  CStringEx strPassword = DecryptAndGetData(kPasswordV2);
  if (strPassword.GetLength() > 0) return strPassword;
  const bool bOAuth = kx::network::IsOAuthSupported();
  if (bOAuth) {
    strPassword = ProtectClearPassword(FindClearNewerPassword());
    if (strPassword.GetLength() > 0) return strPassword;
  }
  strPassword = GetOlderForm(kPasswordForms);
  if (strPassword.GetLength() > 0 || !bOAuth) return strPassword;
  return ProtectClearPassword(FindClearOlderPassword());
}

CStringEx GetSessionTicket() { return GetNewestFirst(kSessionTicketForms); }

bool SavePassword(CStringEx strPassword) { return SaveBoth(kPasswordForms, strPassword); }

bool SaveSessionTicket(CStringEx strSessionTicket) { return SaveBoth(kSessionTicketForms, strSessionTicket); }

bool ClearPasswordRegistry() {
  KX_TRACE_DETAIL("EncryptLoginUtil::ClearPasswordRegistry");
  for (const wchar_t* name : {L"Password", L"PasswordV2", L"PasswordLen"}) {
    kx::network::RemoveLoginValue(kPluginsKey, name);
  }
  return true;
}

bool ClearSessionTicketRegistry() {
  KX_TRACE_DETAIL("EncryptLoginUtil::ClearSessionTicketRegistry");
  for (const wchar_t* name : {L"SKToken", L"SKTokenV2"}) kx::network::RemoveLoginValue(kPluginsKey, name);
  for (const wchar_t* name : {L"SKCreateTime", L"SKTimeToLive"}) {
    kx::network::RemoveLoginValue(kx::network::kMorvaneKey, name);
  }
  return true;
}

}  // namespace EncryptLoginUtil
