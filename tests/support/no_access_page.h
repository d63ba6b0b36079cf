// A reserved page that is never committed: touching it raises an access violation, as touching
// the code or data of a module that has gone would. The page is released with the object.
#pragma once

#include <windows.h>

#include <memory>

namespace kx::test {

class CNoAccessPage {
 public:
  CNoAccessPage() : m_page(::VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_NOACCESS)) {}
  void* Get() const { return m_page.get(); }

 private:
  struct CRelease {
    void operator()(void* page) const { ::VirtualFree(page, 0, MEM_RELEASE); }
  };
  std::unique_ptr<void, CRelease> m_page;
};

}  // namespace kx::test
