// Conversions between UTF-16 and the narrow code pages at the module's borders: UTF-8 (code page
// 65001) for HTTP bodies, JSON and the data-protection service, the system ANSI code page (0) for
// older interfaces. No conversion passes flags or a default character to the system, so characters
// the ANSI code page cannot hold come out as the system's replacement character.
//
// Everything here is reentrant; a holder belongs to the thread that made it.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

// NULL for NULL; otherwise a block of the converted length + 1 units, zero-filled, so always
// terminated (an empty or unconvertible text gives a one-unit empty result).
std::unique_ptr<wchar_t[]> MultiByteToWideAlloc(const char* text, UINT codePage);
// NULL for NULL; otherwise a block of the converted byte length + 2, zero-filled, so it ends in two
// zero bytes (an empty or unconvertible text gives a two-byte empty result).
std::unique_ptr<char[]> WideToMultiByteAlloc(const wchar_t* text, UINT codePage);

// Scoped holders: convert at construction, own the result, hand it out as a pointer that is NULL
// when the source was NULL. Neither copied nor assigned.
template <class Char>
class CConvertedText {
 public:
  CConvertedText(const CConvertedText&) = delete;
  CConvertedText& operator=(const CConvertedText&) = delete;
  operator const Char*() const noexcept { return m_text.get(); }  // NOLINT: used as the text
  const Char* Get() const noexcept { return m_text.get(); }

 protected:
  explicit CConvertedText(std::unique_ptr<Char[]> text) noexcept : m_text(std::move(text)) {}

 private:
  std::unique_ptr<Char[]> m_text;
};

class CUtf8ToWide : public CConvertedText<wchar_t> {
 public:
  explicit CUtf8ToWide(const char* text);
};
class CWideToUtf8 : public CConvertedText<char> {
 public:
  explicit CWideToUtf8(const wchar_t* text);
};
class CAnsiToWide : public CConvertedText<wchar_t> {
 public:
  explicit CAnsiToWide(const char* text);
};
class CWideToAnsi : public CConvertedText<char> {
 public:
  explicit CWideToAnsi(const wchar_t* text);
};
// Through UTF-16; the intermediate block is freed before the constructor returns.
class CAnsiToUtf8 : public CConvertedText<char> {
 public:
  explicit CAnsiToUtf8(const char* text);
};
class CUtf8ToAnsi : public CConvertedText<char> {
 public:
  explicit CUtf8ToAnsi(const char* text);
};

// Buffer parking: each converts like the holders, keeps the new block in the caller's list of its
// kind (narrow or wide) and returns it; the blocks live as long as the lists. NULL, with nothing
// kept, for a NULL source.
struct CParkedBuffers {
  std::vector<std::unique_ptr<char[]>> narrow;
  std::vector<std::unique_ptr<wchar_t[]>> wide;
};
const wchar_t* AnsiToWideParked(const char* text, CParkedBuffers& parked);
const wchar_t* Utf8ToWideParked(const char* text, CParkedBuffers& parked);
const char* WideToAnsiParked(const wchar_t* text, CParkedBuffers& parked);
const char* WideToUtf8Parked(const wchar_t* text, CParkedBuffers& parked);
const char* AnsiToUtf8Parked(const char* text, CParkedBuffers& parked);
const char* Utf8ToAnsiParked(const char* text, CParkedBuffers& parked);

// Thin wrappers of the system calls. 0 for a NULL source; with a NULL out or a capacity below 1
// they return the size needed. bytes / units of -1 convert up to and with the terminator.
int AnsiToWideRaw(const char* text, int bytes, wchar_t* out, int outUnits);
int Utf8ToWideRaw(const char* text, int bytes, wchar_t* out, int outUnits);
int WideToAnsiRaw(const wchar_t* text, int units, char* out, int outBytes);
int WideToUtf8Raw(const wchar_t* text, int units, char* out, int outBytes);

// Standard-string conversions of the text up to its first NUL. A NULL or empty source, or a text
// the system cannot convert, gives an empty result.
std::wstring AnsiToWide(const std::string& text);
std::wstring Utf8ToWide(const char* text);
std::wstring Utf8ToWide(std::string text);
std::string WideToAnsi(const std::wstring& text);
std::string WideToUtf8(const wchar_t* text);
std::string WideToUtf8(std::wstring text);
