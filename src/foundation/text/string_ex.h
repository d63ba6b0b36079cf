// CStringEx: the module's UTF-16 string with value semantics.
//
// The length is the number of units before the first NUL. A default-constructed string holds no
// buffer ("NULL buffer"); it measures and compares as empty, except where Compare says otherwise.
// Every operation is NULL-safe. An object belongs to one thread at a time.
#pragma once

#include <oleauto.h>
#include <windows.h>

#include <cstdarg>
#include <string>
#include <vector>

class CStringEx {
 public:
  CStringEx();
  CStringEx(const CStringEx& other);
  CStringEx(CStringEx&& other) noexcept;
  CStringEx(const wchar_t* text);  // NOLINT(google-explicit-constructor): used as a value type
  CStringEx(const char* text);     // NOLINT(google-explicit-constructor): from the ANSI code page
  virtual ~CStringEx();

  CStringEx& operator=(const CStringEx& other);
  CStringEx& operator=(CStringEx&& other) noexcept;
  CStringEx& operator=(const wchar_t* text);
  CStringEx& operator=(const char* text);

  void SetString(const wchar_t* text);
  void SetString(const char* text);
  BOOL SetUtf8(const char* text);
  void Empty();

  int GetLength() const;
  // Never NULL: a NULL buffer is first replaced by an empty one (also through a const reference).
  const wchar_t* GetString() const;
  operator LPCTSTR() const;  // NOLINT(google-explicit-constructor)
  wchar_t GetAt(int index) const;
  wchar_t SetAt(int index, wchar_t ch);
  BSTR AllocSysString() const;
  wchar_t* CopyToNewBuffer() const;  // free with delete[]

  // -1, 0 or 1.
  int Compare(const wchar_t* text) const;
  int CompareNoCase(const wchar_t* text) const;
  bool operator==(const CStringEx& other) const;
  bool operator!=(const CStringEx& other) const;
  bool operator==(const wchar_t* text) const;
  bool operator!=(const wchar_t* text) const;

  int Find(wchar_t ch, int start = 0) const;
  int Find(const wchar_t* sub, int start = 0) const;
  int ReverseFind(wchar_t ch) const;
  int ReverseFind(const wchar_t* sub) const;
  int Count(const wchar_t* sub) const;

  CStringEx Mid(int start, int count = -1) const;
  CStringEx Left(int count) const;
  CStringEx Right(int count) const;
  BOOL Split(wchar_t separator, std::vector<CStringEx>& pieces) const;
  void GetToken(CStringEx& out, int n, const wchar_t* separator) const;
  CStringEx StripTrailing(wchar_t ch) const;
  CStringEx StripTrailing(const wchar_t* text) const;

  CStringEx& operator+=(const CStringEx& other);
  CStringEx& operator+=(const wchar_t* text);
  CStringEx& operator+=(wchar_t ch);
  // Frees *out, then stores a new[] block holding a + b; *out stays NULL when both are empty.
  static void Concat(const wchar_t* a, const wchar_t* b, wchar_t** out);
  int Insert(int index, const wchar_t* text);
  int Insert(int index, wchar_t ch);
  int Delete(int index, int count = 1);
  int Replace(wchar_t oldCh, wchar_t newCh);
  int Replace(wchar_t ch, const wchar_t* text);
  int Replace(const wchar_t* oldText, const wchar_t* newText);
  void MakeLower();
  void MakeUpper();
  void MakeReverse();
  void TrimLeft();
  void TrimLeft(wchar_t ch);
  void TrimLeft(const wchar_t* text);
  void TrimRight();
  void TrimRight(wchar_t ch);
  void TrimRight(const wchar_t* text);
  BOOL Truncate(int count);
  void NormalizeLineBreaks();
  BOOL IsBlank() const;

  // NULL while another GetBuffer is outstanding. The writer may write count units and a NUL.
  wchar_t* GetBuffer(int count);
  void ReleaseBuffer(int newLength = -1);

  void Format(const wchar_t* format, ...);
  void Format(HINSTANCE module, UINT id, ...);
  static int EstimateFormatLength(const wchar_t* format, va_list args);

  BOOL LoadString(HINSTANCE module, UINT id);
  using LoadStringIdHook = UINT (*)(UINT);
  static void SetLoadStringIdHook(LoadStringIdHook hook);

  void LoadFromFile(const wchar_t* path);
  BOOL SaveToFile(const wchar_t* path) const;

  void GetFirstLine(CStringEx& out) const;
  void GetLastLine(CStringEx& out) const;
  void GetLastLine(CStringEx& out, int minChars) const;
  void GetFirstLines(CStringEx& out, int count) const;
  int FindLine(const wchar_t* line) const;
  int GetLineCount() const;

  // Joins a path and a part with exactly one backslash.
  static void PathAppend(CStringEx& path, const wchar_t* part);

  static wchar_t* StrChr(const wchar_t* text, wchar_t ch);
  static wchar_t* StrRChr(const wchar_t* text, wchar_t ch);
  static wchar_t* StrStr(const wchar_t* text, const wchar_t* sub);
  static int StrCmp(const wchar_t* a, const wchar_t* b);
  static int StrNCmp(const wchar_t* a, const wchar_t* b, size_t count);
  static int StrICmp(const wchar_t* a, const wchar_t* b);

 private:
  // Storage is private to the implementation (see string_ex.cpp).
  mutable std::wstring m_text;  // the units, with no terminator of its own beyond c_str()'s
  mutable bool m_bHasBuffer = false;
  int m_bLocked = 0;
};
