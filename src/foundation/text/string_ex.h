// CStringEx: the module's UTF-16 string with value semantics.
//
// The length is the number of units before the first NUL, at most 2^31 - 2. A default-constructed
// string holds no buffer ("NULL buffer"); it measures and compares as empty, but AllocSysString
// gives NULL for it and GetBuffer(-1) gives NULL. Every operation is NULL-safe: an invalid index or
// a NULL argument gives the result the operation documents (-1, 0, the unchanged length or an
// empty string) and never fails. Out of memory raises std::bad_alloc.
//
// An object belongs to one thread at a time. The identifier hook of LoadString is process-wide and
// is set before strings are loaded.
//
// <shlwapi.h> defines macros named StrChr, StrStr, StrCmp, StrNCmp and PathAppend. This header
// includes it once and removes those macros, so that the members below keep their names in every
// file; code that wants the shell functions calls them by their W names.
#pragma once

#include <windows.h>

#include <shlwapi.h>

#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

#undef StrChr
#undef StrRChr
#undef StrStr
#undef StrCmp
#undef StrNCmp
#undef StrICmp
#undef PathAppend

class CStringEx {
 public:
  CStringEx() noexcept;
  CStringEx(const CStringEx& other);
  CStringEx(CStringEx&& other) noexcept;  // leaves other with a NULL buffer
  CStringEx(const wchar_t* text);         // NOLINT(google-explicit-constructor): a value type
  CStringEx(const char* text);            // NOLINT(google-explicit-constructor): ANSI code page
  virtual ~CStringEx();

  CStringEx& operator=(const CStringEx& other);
  CStringEx& operator=(CStringEx&& other) noexcept;
  CStringEx& operator=(const wchar_t* text);
  CStringEx& operator=(const char* text);

  // NULL empties the string (NULL buffer). Assigning the object's own text, or a part of it, is
  // safe. Clears the GetBuffer lock.
  void SetString(const wchar_t* text);
  void SetString(const char* text);  // from the ANSI code page
  // From UTF-8. FALSE, and no change, for NULL or a text that converts to no characters.
  BOOL SetUtf8(const char* text);
  // Frees the buffer (NULL buffer) and clears the GetBuffer lock.
  void Empty();

  int GetLength() const;
  // Never NULL: a NULL buffer is first replaced by an empty one (also through a const reference).
  const wchar_t* GetString() const;
  operator LPCTSTR() const;  // NOLINT(google-explicit-constructor)
  // 0 outside 0..length-1.
  wchar_t GetAt(int index) const;
  // Writes only inside 0..length-1 and returns ch, else returns 0. Writing NUL shortens the text.
  wchar_t SetAt(int index, wchar_t ch);
  // NULL for a NULL buffer, else a copy the caller frees with SysFreeString. Out of memory throws
  // _com_error(E_OUTOFMEMORY).
  BSTR AllocSysString() const;
  // A copy of length + 1 units; the caller frees it with delete[].
  wchar_t* CopyToNewBuffer() const;

  // -1, 0 or 1, unit by unit as unsigned values. A NULL argument is less than any text and equal
  // to an empty one; a NULL buffer equals NULL and "".
  int Compare(const wchar_t* text) const;
  // The same after towlower of each unit.
  int CompareNoCase(const wchar_t* text) const;
  bool operator==(const CStringEx& other) const;
  bool operator!=(const CStringEx& other) const;
  bool operator==(const wchar_t* text) const;
  bool operator!=(const wchar_t* text) const;

  // Index of the first hit at or after start (a negative start counts as 0); -1 when none, when
  // start is not below the length, or for a NULL argument.
  int Find(wchar_t ch, int start = 0) const;
  int Find(const wchar_t* sub, int start = 0) const;
  int ReverseFind(wchar_t ch) const;
  // An empty sub gives the length; -1 for an empty string, NULL, or a sub longer than the text.
  int ReverseFind(const wchar_t* sub) const;
  // Overlapping hits count. -1 for NULL, 0 for an empty string or an empty sub.
  int Count(const wchar_t* sub) const;

  // start below 0 counts as 0; count below 0 or past the end runs to the end. A start above the
  // length gives a NULL-buffer string, a start equal to it "".
  CStringEx Mid(int start, int count = -1) const;
  CStringEx Left(int count) const;
  CStringEx Right(int count) const;  // count above the length: the whole text; below 0: empty
  // Appends every piece between separators, empty ones too, and the piece after the last one.
  // FALSE, appending nothing, for an empty string.
  BOOL Split(wchar_t separator, std::vector<CStringEx>& pieces) const;
  // out = the text; n times, while separator occurs, out = what follows the first unit of its
  // first separator; then out is cut at its first separator, or emptied when there is none.
  void GetToken(CStringEx& out, int n, const wchar_t* separator) const;
  // A copy without the trailing repetitions of ch or text.
  CStringEx StripTrailing(wchar_t ch) const;
  CStringEx StripTrailing(const wchar_t* text) const;

  // Appending is amortised: a loop of += is linear. A NUL character appends nothing; appending
  // the object to itself doubles it.
  CStringEx& operator+=(const CStringEx& other);
  CStringEx& operator+=(const wchar_t* text);
  CStringEx& operator+=(wchar_t ch);
  // Stores a new[] block holding a + b (NULL counts as ""), which the caller frees with delete[],
  // in *out, and frees what *out held (delete[]); *out becomes NULL when both are empty. a and b
  // may point into the block that *out held.
  static void Concat(const wchar_t* a, const wchar_t* b, wchar_t** out);
  // index is clamped to 0..length. Returns the new length; NULL changes nothing.
  int Insert(int index, const wchar_t* text);
  int Insert(int index, wchar_t ch);
  // Removes count units at index (to the end when fewer remain). An index outside 0..length or a
  // negative count changes nothing. Returns the new length.
  int Delete(int index, int count = 1);
  // Returns the number of units changed.
  int Replace(wchar_t oldCh, wchar_t newCh);
  // Every ch becomes text; returns the number of replacements.
  int Replace(wchar_t ch, const wchar_t* text);
  // Returns 0 and changes nothing when either is NULL, oldText is empty or absent, or both are
  // equal. An empty newText deletes each hit (searching again from the start after each) and
  // returns the number deleted; otherwise hits are replaced left to right without overlap and
  // the result is the number of replacements PLUS ONE, which callers rely on.
  int Replace(const wchar_t* oldText, const wchar_t* newText);
  // Runtime-library case mapping (in the default locale only A-Z and a-z change) and reversal.
  void MakeLower();
  void MakeUpper();
  void MakeReverse();
  // Repeats removing leading ' ', "\r\n", '\r', '\n' and '\t' until nothing changes.
  void TrimLeft();
  void TrimLeft(wchar_t ch);
  void TrimLeft(const wchar_t* text);  // while the text starts with it; NULL or "" does nothing
  // Removes the trailing units that iswspace classifies as white space (a wider set than
  // TrimLeft()).
  void TrimRight();
  void TrimRight(wchar_t ch);
  // While the text ends with it; NULL, "" or a text of 0xA00000 units or more does nothing.
  void TrimRight(const wchar_t* text);
  // Keeps the first count units: TRUE when the length is not above count or after cutting;
  // FALSE, and no change, when count is below 1.
  BOOL Truncate(int count);
  // Every CR LF, lone CR and lone LF becomes CR LF.
  void NormalizeLineBreaks();
  // TRUE for an empty text or one made only of CR LF pairs and blanks.
  BOOL IsBlank() const;

  // A buffer of at least count units plus a NUL for a Win32 call to write into, holding the text
  // so far; NULL while another GetBuffer is outstanding. A negative count keeps the buffer as it
  // is (NULL for a NULL-buffer string). The length is undefined until ReleaseBuffer, after which it
  // is the position of the first NUL the writer left. newLength is not used.
  wchar_t* GetBuffer(int count);
  void ReleaseBuffer(int newLength = -1);

  // printf-style, with the runtime library's wide conventions (%s wide, %S and %hs narrow, %I64d).
  // The whole output is kept; arguments may be this object's own text. Nothing changes for a NULL
  // format, a format the runtime rejects, or while a GetBuffer is outstanding.
  void Format(const wchar_t* format, ...);
  // The same with the format loaded by LoadString(module, id); nothing changes when it is empty.
  void Format(HINSTANCE module, UINT id, ...);
  // A length estimate for the output of format with args (at least 4). It reads args as the
  // conversions say; only the conversions of the runtime's printf without positional arguments
  // and without the 'w', 'z', 'j' and 't' size prefixes are understood.
  static int EstimateFormatLength(const wchar_t* format, va_list args);

  // Entry id of the string table of module (after the hook, when one is set). Empties the string
  // first; TRUE when the loaded text is not empty.
  BOOL LoadString(HINSTANCE module, UINT id);
  using LoadStringIdHook = UINT (*)(UINT);
  static void SetLoadStringIdHook(LoadStringIdHook hook);

  // The whole file: UTF-16 after an FF FE mark, else ANSI. An empty, unreadable or missing file
  // leaves the text unchanged.
  void LoadFromFile(const wchar_t* path);
  // Creates or overwrites the file with FF FE and the text's units. FALSE when the file cannot be
  // created or written in full.
  BOOL SaveToFile(const wchar_t* path) const;

  // Line operations; lines end in CR LF, lone CR or lone LF.
  // The first line that follows leading line breaks; the whole text as given when no line break
  // follows it.
  void GetFirstLine(CStringEx& out) const;
  // The last non-empty line without trailing white space; the whole text as given when the text
  // has no line break before its trailing ones.
  void GetLastLine(CStringEx& out) const;
  // GetLastLine, or the last minChars units of the text when that line is shorter.
  void GetLastLine(CStringEx& out, int minChars) const;
  // The first count lines (by GetFirstLine), each followed by CR LF.
  void GetFirstLines(CStringEx& out, int count) const;
  // Index of the first line that equals line once its trailing white space is removed; -1 when
  // there is none, for NULL, or for a NULL buffer.
  int FindLine(const wchar_t* line) const;
  // 0 for an empty text; 1 when there is no CR LF or the first line is blank; else the number of
  // line breaks plus one.
  int GetLineCount() const;

  // path = path without its trailing '/' then '\' run, '\', part without its leading '/' then '\'
  // run. A NULL part changes nothing.
  static void PathAppend(CStringEx& path, const wchar_t* part);

  // Static functions on plain texts; each takes NULL safely.
  static wchar_t* StrChr(const wchar_t* text, wchar_t ch);
  static wchar_t* StrRChr(const wchar_t* text, wchar_t ch);
  // An empty sub matches at text.
  static wchar_t* StrStr(const wchar_t* text, const wchar_t* sub);
  // -1, 0 or 1, unit by unit as unsigned values, a proper prefix first; -1 when either is NULL.
  static int StrCmp(const wchar_t* a, const wchar_t* b);
  static int StrNCmp(const wchar_t* a, const wchar_t* b, size_t count);
  static int StrICmp(const wchar_t* a, const wchar_t* b);  // after towlower of each unit

 private:
  explicit CStringEx(std::wstring_view text);  // holding a buffer, even for ""
  // The text: m_text, or while a GetBuffer is outstanding what lies before its first NUL.
  std::wstring_view View() const noexcept;
  // Ends an outstanding writer's view: m_text is cut at its first NUL (the lock stays).
  void Settle();
  // Replaces the text (holding a buffer); text may lie inside the object's own buffer.
  void Assign(std::wstring_view text);
  void FormatV(const wchar_t* format, va_list args);
  bool HoldsBuffer() const noexcept { return m_bHasBuffer; }

  // Without a lock m_text holds no NUL; m_text is empty when m_bHasBuffer is false.
  std::wstring m_text;
  mutable bool m_bHasBuffer = false;  // GetString() creates the empty buffer
  int m_bLocked = 0;                  // 1 from a successful GetBuffer until ReleaseBuffer
};
