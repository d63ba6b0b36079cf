// Move-only owners of Win32 resources. Each owner closes what it holds in its destructor; nothing
// else in the module calls the matching close function by hand.
#pragma once

#include <windows.h>

#include <utility>

namespace kx::platform {

// Traits: `Type`, `Invalid()` and `Close(Type)`. A resource equal to Invalid() is not closed.
template <class Traits>
class UniqueResource {
 public:
  using Type = typename Traits::Type;

  UniqueResource() noexcept = default;
  explicit UniqueResource(Type value) noexcept : m_value(value) {}
  UniqueResource(const UniqueResource&) = delete;
  UniqueResource& operator=(const UniqueResource&) = delete;
  UniqueResource(UniqueResource&& other) noexcept : m_value(other.Release()) {}
  UniqueResource& operator=(UniqueResource&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  ~UniqueResource() { Reset(); }

  Type Get() const noexcept { return m_value; }
  bool IsValid() const noexcept { return Traits::IsValid(m_value); }
  explicit operator bool() const noexcept { return IsValid(); }

  // Gives up ownership without closing.
  Type Release() noexcept { return std::exchange(m_value, Traits::Invalid()); }

  void Reset(Type value = Traits::Invalid()) noexcept {
    Type old = std::exchange(m_value, value);
    if (Traits::IsValid(old)) Traits::Close(old);
  }

  // For out-parameters: closes what is held and hands out the slot.
  Type* Put() noexcept {
    Reset();
    return &m_value;
  }

 private:
  Type m_value = Traits::Invalid();
};

struct KernelHandleTraits {
  using Type = HANDLE;
  static constexpr Type Invalid() noexcept { return nullptr; }
  // Both NULL and INVALID_HANDLE_VALUE mean "nothing", depending on the creating call.
  static bool IsValid(Type h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Close(Type h) noexcept { ::CloseHandle(h); }
};

struct RegKeyTraits {
  using Type = HKEY;
  static constexpr Type Invalid() noexcept { return nullptr; }
  static bool IsValid(Type h) noexcept { return h != nullptr; }
  static void Close(Type h) noexcept { ::RegCloseKey(h); }
};

struct ModuleTraits {
  using Type = HMODULE;
  static constexpr Type Invalid() noexcept { return nullptr; }
  static bool IsValid(Type h) noexcept { return h != nullptr; }
  static void Close(Type h) noexcept { ::FreeLibrary(h); }
};

struct LocalMemTraits {
  using Type = HLOCAL;
  static constexpr Type Invalid() noexcept { return nullptr; }
  static bool IsValid(Type h) noexcept { return h != nullptr; }
  static void Close(Type h) noexcept { ::LocalFree(h); }
};

struct WindowTraits {
  using Type = HWND;
  static constexpr Type Invalid() noexcept { return nullptr; }
  static bool IsValid(Type h) noexcept { return h != nullptr; }
  static void Close(Type h) noexcept { ::DestroyWindow(h); }
};

// A search of FindFirstFileW; INVALID_HANDLE_VALUE is none.
struct FindHandleTraits {
  using Type = HANDLE;
  static Type Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static bool IsValid(Type h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Close(Type h) noexcept { ::FindClose(h); }
};

// A watch of FindFirstChangeNotificationW; INVALID_HANDLE_VALUE is none.
struct ChangeNotificationTraits {
  using Type = HANDLE;
  static Type Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static bool IsValid(Type h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Close(Type h) noexcept { ::FindCloseChangeNotification(h); }
};

// A view of a file mapping, from MapViewOfFile.
struct MappedViewTraits {
  using Type = void*;
  static constexpr Type Invalid() noexcept { return nullptr; }
  static bool IsValid(Type p) noexcept { return p != nullptr; }
  static void Close(Type p) noexcept { ::UnmapViewOfFile(p); }
};

// Memory that a system call allocated with the COM task allocator, as a T*.
template <class T>
struct CoTaskMemTraits {
  using Type = T*;
  static constexpr Type Invalid() noexcept { return nullptr; }
  static bool IsValid(Type p) noexcept { return p != nullptr; }
  static void Close(Type p) noexcept { ::CoTaskMemFree(p); }
};

using CHandle = UniqueResource<KernelHandleTraits>;
using CRegKeyHandle = UniqueResource<RegKeyTraits>;
using CModuleHandle = UniqueResource<ModuleTraits>;
using CLocalMem = UniqueResource<LocalMemTraits>;
using CWindowHandle = UniqueResource<WindowTraits>;
using CMappedView = UniqueResource<MappedViewTraits>;
using CFindHandle = UniqueResource<FindHandleTraits>;
using CChangeNotification = UniqueResource<ChangeNotificationTraits>;
template <class T>
using CCoTaskMem = UniqueResource<CoTaskMemTraits<T>>;

}  // namespace kx::platform
