// The owner of memory that the terminal-services functions hand out, freed with WTSFreeMemory.
#pragma once

#include <windows.h>
// The session declarations need the base types first.
#include <wtsapi32.h>

#include "platform/unique_resource.h"

namespace kx::system {

template <class T>
struct WtsMemoryTraits {
  using Type = T*;
  static constexpr Type Invalid() noexcept { return nullptr; }
  static bool IsValid(Type p) noexcept { return p != nullptr; }
  static void Close(Type p) noexcept { ::WTSFreeMemory(p); }
};

template <class T>
using CWtsMemory = kx::platform::UniqueResource<WtsMemoryTraits<T>>;

}  // namespace kx::system
