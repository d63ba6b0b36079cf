#include "foundation/text/conversions.h"

#include <climits>
#include <cstring>
#include <cwchar>

namespace {

constexpr UINT kAnsi = CP_ACP;
constexpr UINT kUtf8 = CP_UTF8;
// The allocating converters end narrow results in two zero bytes and wide ones in one zero unit.
constexpr size_t kNarrowTerminatorBytes = 2;
constexpr size_t kWideTerminatorUnits = 1;

// Lengths the system calls take are int; a longer text is one the system cannot convert.
int NarrowLength(const char* text) {
  const size_t length = std::strlen(text);
  return length > INT_MAX ? -1 : static_cast<int>(length);
}
int WideLength(const wchar_t* text) {
  const size_t length = std::wcslen(text);
  return length > INT_MAX ? -1 : static_cast<int>(length);
}

// The standard-string conversions take the text with its terminator and keep what lies before the
// first NUL of the result.
std::wstring NarrowToWideString(const char* text, UINT codePage) {
  if (text == nullptr || *text == '\0') return {};
  const int units = ::MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
  if (units <= 0) return {};
  std::wstring result(static_cast<size_t>(units), L'\0');
  if (::MultiByteToWideChar(codePage, 0, text, -1, result.data(), units) <= 0) return {};
  result.resize(std::wcslen(result.c_str()));
  return result;
}

std::string WideToNarrowString(const wchar_t* text, UINT codePage) {
  if (text == nullptr || *text == L'\0') return {};
  const int bytes = ::WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string result(static_cast<size_t>(bytes), '\0');
  if (::WideCharToMultiByte(codePage, 0, text, -1, result.data(), bytes, nullptr, nullptr) <= 0) {
    return {};
  }
  result.resize(std::strlen(result.c_str()));
  return result;
}

std::unique_ptr<char[]> NarrowThroughWide(const char* text, UINT from, UINT to) {
  if (text == nullptr) return nullptr;
  const std::unique_ptr<wchar_t[]> wide = MultiByteToWideAlloc(text, from);
  return WideToMultiByteAlloc(wide.get(), to);
}

template <class Char>
const Char* Park(std::unique_ptr<Char[]> block, std::vector<std::unique_ptr<Char[]>>& list) {
  if (!block) return nullptr;
  list.push_back(std::move(block));
  return list.back().get();
}

}  // namespace

std::unique_ptr<wchar_t[]> MultiByteToWideAlloc(const char* text, UINT codePage) {
  if (text == nullptr) return nullptr;
  const int bytes = NarrowLength(text);
  const int units = bytes > 0 ? ::MultiByteToWideChar(codePage, 0, text, bytes, nullptr, 0) : 0;
  const size_t size = static_cast<size_t>(units > 0 ? units : 0) + kWideTerminatorUnits;
  auto result = std::make_unique<wchar_t[]>(size);  // zero-filled
  if (units > 0) ::MultiByteToWideChar(codePage, 0, text, bytes, result.get(), units);
  return result;
}

std::unique_ptr<char[]> WideToMultiByteAlloc(const wchar_t* text, UINT codePage) {
  if (text == nullptr) return nullptr;
  const int units = WideLength(text);
  const int bytes =
      units > 0 ? ::WideCharToMultiByte(codePage, 0, text, units, nullptr, 0, nullptr, nullptr) : 0;
  const size_t size = static_cast<size_t>(bytes > 0 ? bytes : 0) + kNarrowTerminatorBytes;
  auto result = std::make_unique<char[]>(size);  // zero-filled
  if (bytes > 0) ::WideCharToMultiByte(codePage, 0, text, units, result.get(), bytes, nullptr, nullptr);
  return result;
}

CUtf8ToWide::CUtf8ToWide(const char* text) : CConvertedText(MultiByteToWideAlloc(text, kUtf8)) {}
CWideToUtf8::CWideToUtf8(const wchar_t* text) : CConvertedText(WideToMultiByteAlloc(text, kUtf8)) {}
CAnsiToWide::CAnsiToWide(const char* text) : CConvertedText(MultiByteToWideAlloc(text, kAnsi)) {}
CWideToAnsi::CWideToAnsi(const wchar_t* text) : CConvertedText(WideToMultiByteAlloc(text, kAnsi)) {}
CAnsiToUtf8::CAnsiToUtf8(const char* text) : CConvertedText(NarrowThroughWide(text, kAnsi, kUtf8)) {}
CUtf8ToAnsi::CUtf8ToAnsi(const char* text) : CConvertedText(NarrowThroughWide(text, kUtf8, kAnsi)) {}

const wchar_t* AnsiToWideParked(const char* text, CParkedBuffers& parked) {
  return Park(MultiByteToWideAlloc(text, kAnsi), parked.wide);
}
const wchar_t* Utf8ToWideParked(const char* text, CParkedBuffers& parked) {
  return Park(MultiByteToWideAlloc(text, kUtf8), parked.wide);
}
const char* WideToAnsiParked(const wchar_t* text, CParkedBuffers& parked) {
  return Park(WideToMultiByteAlloc(text, kAnsi), parked.narrow);
}
const char* WideToUtf8Parked(const wchar_t* text, CParkedBuffers& parked) {
  return Park(WideToMultiByteAlloc(text, kUtf8), parked.narrow);
}
const char* AnsiToUtf8Parked(const char* text, CParkedBuffers& parked) {
  return Park(NarrowThroughWide(text, kAnsi, kUtf8), parked.narrow);
}
const char* Utf8ToAnsiParked(const char* text, CParkedBuffers& parked) {
  return Park(NarrowThroughWide(text, kUtf8, kAnsi), parked.narrow);
}

int AnsiToWideRaw(const char* text, int bytes, wchar_t* out, int outUnits) {
  if (text == nullptr) return 0;
  if (out == nullptr || outUnits < 1) return ::MultiByteToWideChar(kAnsi, 0, text, bytes, nullptr, 0);
  return ::MultiByteToWideChar(kAnsi, 0, text, bytes, out, outUnits);
}

int Utf8ToWideRaw(const char* text, int bytes, wchar_t* out, int outUnits) {
  if (text == nullptr) return 0;
  if (out == nullptr || outUnits < 1) return ::MultiByteToWideChar(kUtf8, 0, text, bytes, nullptr, 0);
  return ::MultiByteToWideChar(kUtf8, 0, text, bytes, out, outUnits);
}

int WideToAnsiRaw(const wchar_t* text, int units, char* out, int outBytes) {
  if (text == nullptr) return 0;
  if (out == nullptr || outBytes < 1) {
    return ::WideCharToMultiByte(kAnsi, 0, text, units, nullptr, 0, nullptr, nullptr);
  }
  return ::WideCharToMultiByte(kAnsi, 0, text, units, out, outBytes, nullptr, nullptr);
}

int WideToUtf8Raw(const wchar_t* text, int units, char* out, int outBytes) {
  if (text == nullptr) return 0;
  if (out == nullptr || outBytes < 1) {
    return ::WideCharToMultiByte(kUtf8, 0, text, units, nullptr, 0, nullptr, nullptr);
  }
  return ::WideCharToMultiByte(kUtf8, 0, text, units, out, outBytes, nullptr, nullptr);
}

std::wstring AnsiToWide(const std::string& text) { return NarrowToWideString(text.c_str(), kAnsi); }
std::wstring Utf8ToWide(const char* text) { return NarrowToWideString(text, kUtf8); }
std::wstring Utf8ToWide(std::string text) { return NarrowToWideString(text.c_str(), kUtf8); }
std::string WideToAnsi(const std::wstring& text) { return WideToNarrowString(text.c_str(), kAnsi); }
std::string WideToUtf8(const wchar_t* text) { return WideToNarrowString(text, kUtf8); }
std::string WideToUtf8(std::wstring text) { return WideToNarrowString(text.c_str(), kUtf8); }
