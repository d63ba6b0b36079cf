#include "foundation/crypto/encrypt_func.h"
#include "foundation/crypto/protection_values.h"
#include "foundation/system/call_process.h"
#include "foundation/text/conversions.h"
#include "foundation/trace/trace.h"

namespace {
constexpr DWORD kUserNameCapacity = 260;
}  // namespace

std::string EncryptFunc::generateSalt() {
  CStringEx strSID;
  std::wstring identity;
  if (CKXCallProcess::GetProcessSID(::GetCurrentProcess(), strSID)) {
    identity = strSID.GetString();
  } else {
    strSID.Empty();
    wchar_t userName[kUserNameCapacity] = {};
    DWORD size = kUserNameCapacity;
    if (::GetUserNameW(userName, &size)) identity = userName;
  }

  kx::crypto::CRevealedText prefix(kx::crypto::kScrambledSaltPrefix);
  std::string result(prefix.c_str());
  std::string identityUtf8 = WideToUtf8(identity.c_str());
  if (!identityUtf8.empty()) {
    result += kx::crypto::kSaltSeparator;
    result += identityUtf8;
  }
  KX_TRACE_DETAIL("EncryptFunc::generateSalt", KX_NAMED("strSID.GetLength()", strSID.GetLength()),
                  KX_NAMED("result.length()", result.length()));
  return result;
}
