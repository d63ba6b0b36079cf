// CComBSTR: the owner of one BSTR. Copies are deep; a moved-from or default object holds NULL,
// which COM treats as the empty string.
#pragma once

#include <windows.h>

#include <memory>
#include <utility>

namespace kx::platform {

class CComBSTR {
 public:
  CComBSTR() noexcept = default;
  CComBSTR(const wchar_t* text)
      : m_str(text ? ::SysAllocString(text) : nullptr) {}  // NOLINT: implicit by design
  CComBSTR(const wchar_t* text, UINT units) : m_str(::SysAllocStringLen(text, units)) {}
  CComBSTR(const CComBSTR& other) : m_str(other.Copy()) {}
  CComBSTR(CComBSTR&& other) noexcept : m_str(std::exchange(other.m_str, nullptr)) {}
  CComBSTR& operator=(const CComBSTR& other) {
    if (this != std::addressof(other)) Attach(other.Copy());
    return *this;
  }
  CComBSTR& operator=(CComBSTR&& other) noexcept {
    if (this != std::addressof(other)) Attach(std::exchange(other.m_str, nullptr));
    return *this;
  }
  CComBSTR& operator=(const wchar_t* text) {
    Attach(text ? ::SysAllocString(text) : nullptr);
    return *this;
  }
  ~CComBSTR() { ::SysFreeString(m_str); }

  operator BSTR() const noexcept { return m_str; }  // NOLINT: implicit by design
  BSTR* operator&() noexcept = delete;              // use Put(), which frees first
  BSTR* Put() noexcept {
    Attach(nullptr);
    return &m_str;
  }
  BSTR Get() const noexcept { return m_str; }
  UINT Length() const noexcept { return ::SysStringLen(m_str); }
  bool IsEmpty() const noexcept { return Length() == 0; }
  BSTR Copy() const { return m_str ? ::SysAllocStringLen(m_str, ::SysStringLen(m_str)) : nullptr; }
  void Attach(BSTR text) noexcept {
    if (text == m_str) return;
    ::SysFreeString(m_str);
    m_str = text;
  }
  BSTR Detach() noexcept { return std::exchange(m_str, nullptr); }

 private:
  BSTR m_str = nullptr;
};

}  // namespace kx::platform
