#include "platform/module.h"

#include <atomic>

namespace kx::platform {
namespace {
std::atomic<HINSTANCE> g_instance{nullptr};
}

void CModule::Init(HINSTANCE instance) noexcept { g_instance = instance; }

void CModule::Term() noexcept { g_instance = nullptr; }

HINSTANCE CModule::GetModuleInstance() noexcept {
  HINSTANCE instance = g_instance;
  return instance ? instance : ModuleOfThisCode();
}

HMODULE ModuleOfThisCode() noexcept {
  MEMORY_BASIC_INFORMATION info{};
  if (!::VirtualQuery(reinterpret_cast<const void*>(&ModuleOfThisCode), &info, sizeof(info))) return nullptr;
  return static_cast<HMODULE>(info.AllocationBase);
}

std::wstring ModuleFilePath(HMODULE module) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD got = ::GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (got == 0) return {};
    if (got < path.size()) {
      path.resize(got);
      return path;
    }
    if (path.size() >= 32768) return {};
    path.resize(path.size() * 2);
  }
}

std::wstring ModuleFolder(HMODULE module) {
  std::wstring path = ModuleFilePath(module);
  size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return {};
  path.resize(slash + 1);
  return path;
}

}  // namespace kx::platform

namespace kx::platform {
namespace {
std::atomic<bool> g_processEnding{false};
}
void SetProcessEnding() noexcept { g_processEnding = true; }
bool IsProcessEnding() noexcept { return g_processEnding; }
}  // namespace kx::platform
