// CInternetHandle: the owner of one internet-client handle (root, connection or request).
#pragma once

#include <windows.h>

#include <wininet.h>

#include "platform/unique_resource.h"

namespace kx::network {

struct InternetHandleTraits {
  using Type = HINTERNET;
  static Type Invalid() noexcept { return nullptr; }
  static bool IsValid(Type h) noexcept { return h != nullptr; }
  static void Close(Type h) noexcept { ::InternetCloseHandle(h); }
};

using CInternetHandle = kx::platform::UniqueResource<InternetHandleTraits>;

}  // namespace kx::network
