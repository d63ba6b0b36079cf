#include "support/debug_output.h"

#include <windows.h>

#include <mutex>

namespace kx::test {
namespace {

constexpr DWORD kPrintA = 0x40010006;  // DBG_PRINTEXCEPTION_C
constexpr DWORD kPrintW = 0x4001000A;  // DBG_PRINTEXCEPTION_WIDE_C

std::mutex g_lock;
std::string g_text;
int g_captures = 0;
PVOID g_handler = nullptr;

LONG CALLBACK OnException(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD* record = info->ExceptionRecord;
  if (record->NumberParameters < 2) return EXCEPTION_CONTINUE_SEARCH;
  if (record->ExceptionCode == kPrintA) {
    const char* text = reinterpret_cast<const char*>(record->ExceptionInformation[1]);
    std::lock_guard<std::mutex> lock(g_lock);
    if (g_captures > 0 && text) g_text += text;
  } else if (record->ExceptionCode == kPrintW) {
    // Windows raises the wide form first and, when nobody handles it, the narrow form as well.
    // Only the narrow one is recorded, so that each line appears once.
  }
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

CDebugOutputCapture::CDebugOutputCapture() {
  std::lock_guard<std::mutex> lock(g_lock);
  if (g_captures++ == 0) {
    g_text.clear();
    if (!g_handler) g_handler = ::AddVectoredExceptionHandler(1, OnException);
  }
}

CDebugOutputCapture::~CDebugOutputCapture() {
  std::lock_guard<std::mutex> lock(g_lock);
  --g_captures;
}

std::string CDebugOutputCapture::Text() const {
  std::lock_guard<std::mutex> lock(g_lock);
  return g_text;
}

size_t CDebugOutputCapture::Count(const std::string& text) const {
  std::string all = Text();
  size_t count = 0;
  for (size_t at = all.find(text); !text.empty() && at != std::string::npos; at = all.find(text, at + 1))
    ++count;
  return count;
}

void CDebugOutputCapture::Clear() {
  std::lock_guard<std::mutex> lock(g_lock);
  g_text.clear();
}

}  // namespace kx::test
