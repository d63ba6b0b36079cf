// While it lives, windows made on the calling thread whose class name begins with the given text
// fail to be created, as they do when the desktop heap is exhausted: a thread CBT hook refuses
// them. Other windows are made as usual. One object per thread at a time.
#pragma once

#include <windows.h>

#include <string>

namespace kx::test {

class CRefuseWindowClass {
 public:
  explicit CRefuseWindowClass(std::wstring classNamePrefix);
  ~CRefuseWindowClass();
  CRefuseWindowClass(const CRefuseWindowClass&) = delete;
  CRefuseWindowClass& operator=(const CRefuseWindowClass&) = delete;

  bool IsActive() const { return m_hHook != nullptr; }
  // How many windows were refused so far.
  int Refused() const;

 private:
  HHOOK m_hHook = nullptr;
};

}  // namespace kx::test
