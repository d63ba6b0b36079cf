// The process-wide user profile: which hive stands for HKEY_CURRENT_USER, and the console user's
// token that loaded it.
#include <windows.h>
// The profile declarations need the base types first.
#include <userenv.h>

#include <memory>
#include <mutex>
#include <type_traits>

#include "foundation/system/console_token.h"
#include "foundation/system/dll_handle.h"
#include "foundation/system/token_user.h"
#include "foundation/system/user_context.h"
#include "platform/module.h"
#include "platform/unique_resource.h"

namespace {

using kx::platform::CHandle;
using kx::platform::CModuleHandle;
using kx::platform::GetProc;

using LoadUserProfileFn = BOOL(WINAPI*)(HANDLE, PROFILEINFOW*);
using UnloadUserProfileFn = BOOL(WINAPI*)(HANDLE, HANDLE);
using ImpersonateLoggedOnUserFn = BOOL(WINAPI*)(HANDLE);
using RevertToSelfFn = BOOL(WINAPI*)();

// Unloads a hive that LoadUserProfileW loaded for the token.
struct CProfileUnloader {
  UnloadUserProfileFn unload = nullptr;
  HANDLE token = nullptr;
  void operator()(HKEY hive) const noexcept {
    if (unload && token) unload(token, hive);
  }
};
using CLoadedHive = std::unique_ptr<std::remove_pointer_t<HKEY>, CProfileUnloader>;

class CUserProfile {
 public:
  CUserProfile() = default;
  CUserProfile(const CUserProfile&) = delete;
  CUserProfile& operator=(const CUserProfile&) = delete;

  virtual ~CUserProfile() {
    if (kx::platform::IsProcessEnding()) {
      // The system unloads everything with the process; other threads may hold the loader's locks.
      m_loadedHive.get_deleter().unload = nullptr;
      m_userenv.Release();
    }
  }

  HKEY UserRootKey() {
    std::lock_guard guard(m_lock);
    if (!m_hUserRoot) m_hUserRoot = LoadRootKey();
    return m_hUserRoot;
  }

  HANDLE LogonUserToken() {
    std::lock_guard guard(m_lock);
    return FindTokenLocked();
  }

 private:
  HANDLE FindTokenLocked() {
    if (m_token) return m_token.Get();
    kx::system::ConsoleTokenFailure failure = kx::system::ConsoleTokenFailure::kNone;
    m_token = kx::system::FindConsoleUserToken(&failure);
    if (const char* text = kx::system::ConsoleTokenFailureText(failure)) ::OutputDebugStringA(text);
    return m_token.Get();
  }

  HKEY LoadRootKey() {
    if (IsInteractiveProcess()) return HKEY_CURRENT_USER;
    HMODULE hUserenv = UserenvLibrary().Get();
    auto loadProfile = GetProc<LoadUserProfileFn>(hUserenv, "LoadUserProfileW");
    auto impersonate = GetProc<ImpersonateLoggedOnUserFn>(Advapi32Library().Get(), "ImpersonateLoggedOnUser");
    auto revert = GetProc<RevertToSelfFn>(Advapi32Library().Get(), "RevertToSelf");
    if (!loadProfile || !impersonate || !revert) return HKEY_CURRENT_USER;
    HANDLE hToken = FindTokenLocked();
    if (!hToken) return HKEY_CURRENT_USER;
    if (impersonate(hToken)) revert();

    std::wstring strUser = kx::system::ProcessUserName();
    PROFILEINFOW profile{};
    profile.dwSize = sizeof(profile);
    profile.dwFlags = PI_NOUI;
    profile.lpUserName = strUser.data();
    if (!loadProfile(hToken, &profile) || !profile.hProfile) return HKEY_CURRENT_USER;
    // The hive is unloaded through the same library when the globals go; keep it loaded till then.
    m_userenv.Reset(LoadSystemLibrary(L"userenv.dll"));
    m_loadedHive = CLoadedHive(
        static_cast<HKEY>(profile.hProfile),
        CProfileUnloader{GetProc<UnloadUserProfileFn>(m_userenv.Get(), "UnloadUserProfile"), hToken});
    return m_loadedHive.get();
  }

  std::mutex m_lock;
  // Not closed: HKEY_CURRENT_USER, or the hive that m_loadedHive owns.
  HKEY m_hUserRoot = nullptr;
  // Declared in this order so that the hive is unloaded first, while its library and its token are
  // still there.
  CHandle m_token;
  CModuleHandle m_userenv;
  CLoadedHive m_loadedHive;
};

CUserProfile& Profile() {
  static CUserProfile profile;
  return profile;
}

}  // namespace

HKEY GetUserRootKey() { return Profile().UserRootKey(); }

HANDLE GetCurrentLogonUserToken() { return Profile().LogonUserToken(); }
