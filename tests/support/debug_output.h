// Captures what this process writes to the debugger output (OutputDebugString), as the tests'
// window on the module's diagnostic lines. Capture starts with the object and ends with it.
#pragma once

#include <string>

namespace kx::test {

class CDebugOutputCapture {
 public:
  CDebugOutputCapture();
  ~CDebugOutputCapture();
  CDebugOutputCapture(const CDebugOutputCapture&) = delete;
  CDebugOutputCapture& operator=(const CDebugOutputCapture&) = delete;

  // Everything written since construction, as narrow text, in order.
  std::string Text() const;
  bool Contains(const std::string& text) const { return Text().find(text) != std::string::npos; }
  size_t Count(const std::string& text) const;
  void Clear();
};

}  // namespace kx::test
