#include <cinttypes>
#include <cstdio>

#include "foundation/trace/trace.h"

namespace {

// Sized by the formatted length: a double with a large precision runs to hundreds of digits.
std::string Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list measure;
  va_copy(measure, args);
  int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  std::string result;
  if (length > 0) {
    result.resize(static_cast<size_t>(length) + 1);
    int written = std::vsnprintf(result.data(), result.size(), format, args);
    result.resize(written > 0 ? std::min(static_cast<size_t>(written), static_cast<size_t>(length)) : 0);
  }
  va_end(args);
  return result;
}

std::string WideToAnsiText(const wchar_t* text) {
  if (!text || !*text) return {};
  int bytes = ::WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 1) return {};
  std::string result(static_cast<size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, text, -1, result.data(), bytes, nullptr, nullptr);
  result.resize(static_cast<size_t>(bytes - 1));
  return result;
}

}  // namespace

CVarAdapter::CVarAdapter(int value) : m_strText(std::to_string(value)) {}
CVarAdapter::CVarAdapter(long value) : m_strText(std::to_string(value)) {}
CVarAdapter::CVarAdapter(unsigned int value) : m_strText(std::to_string(value)) {}
CVarAdapter::CVarAdapter(unsigned long value) : m_strText(std::to_string(value)) {}
CVarAdapter::CVarAdapter(__int64 value) : m_strText(std::to_string(value)) {}
CVarAdapter::CVarAdapter(unsigned __int64 value) : m_strText(std::to_string(value)) {}
CVarAdapter::CVarAdapter(char value) : m_strText(1, value) {}
CVarAdapter::CVarAdapter(bool value) : m_strText(value ? "TRUE" : "FALSE") {}
CVarAdapter::CVarAdapter(const void* value)
    : m_strText(Printf("0x%016" PRIX64, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(value)))) {}
CVarAdapter::CVarAdapter(double value, int precision) : m_strText(Printf("%#.*f", precision, value)) {}
CVarAdapter::CVarAdapter(const char* text) : m_strText(text ? text : "") {}
CVarAdapter::CVarAdapter(const wchar_t* text) : m_strText(WideToAnsiText(text)) {}
CVarAdapter::CVarAdapter(const GUID& guid)
    : m_strText(Printf("%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", guid.Data1, guid.Data2,
                       guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4],
                       guid.Data4[5], guid.Data4[6], guid.Data4[7])) {}
CVarAdapter::~CVarAdapter() = default;
