#include "foundation/system/token_user.h"
#include "foundation/system/user_context.h"
#include "platform/unique_resource.h"

BOOL IsInteractiveProcess() {
  kx::platform::CHandle token;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.Put())) return TRUE;
  DWORD cbSize = 0;
  ::GetTokenInformation(token.Get(), TokenGroups, nullptr, 0, &cbSize);
  if (cbSize == 0) return TRUE;
  std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[cbSize]());
  if (!block || !::GetTokenInformation(token.Get(), TokenGroups, block.get(), cbSize, &cbSize)) return TRUE;

  BYTE interactive[SECURITY_MAX_SID_SIZE] = {};
  DWORD cbSid = sizeof(interactive);
  if (!::CreateWellKnownSid(WinInteractiveSid, nullptr, interactive, &cbSid)) return TRUE;
  const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(block.get());
  for (DWORD i = 0; i < groups->GroupCount; ++i) {
    if (::EqualSid(groups->Groups[i].Sid, interactive)) return TRUE;
  }
  return FALSE;
}
