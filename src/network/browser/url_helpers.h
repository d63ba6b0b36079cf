// URL texts: GUID texts, the form encoding and its decoding, the shell's segment escape, and two
// small text helpers. Stateless and reentrant; any thread.
//
// Functions that hand back a text through `wchar_t** out` allocate it with new[]; the caller frees
// it with delete[]. Unless a function says otherwise it first deletes what *out held and sets it to
// NULL, so *out must be NULL or such a text. A NULL out is a failure without any other effect.
#pragma once

#include <windows.h>

#include "foundation/text/string_ex.h"

// A new GUID as "{XXXXXXXX-XXXX-xxxx-XXXX-XXXXXXXXXXXX}": the third group in lower-case hexadecimal
// digits, all others upper-case. Empty when no GUID can be made.
CStringEx CreateGuidString();

// The form encoding of the text's UTF-8 bytes: ASCII letters and digits stay, a blank becomes "+",
// every other byte "%" and two lower-case hexadecimal digits. FALSE for a NULL text (*out is then
// NULL) or when memory runs out.
BOOL UrlEncodeUtf8(wchar_t** out, const wchar_t* text);

// The reverse on the low byte of each character: "%" with two hexadecimal digits gives that byte,
// "+" a blank, anything else its own low byte (a "%" without two digits after it too); the bytes
// are read as UTF-8. Returns out when the whole result and its terminator fit in outChars
// characters; NULL otherwise, and for a NULL or empty text, a NULL out or outChars below 1.
wchar_t* UrlDecodeUtf8(const wchar_t* text, wchar_t* out, int outChars);

// The shell's UrlEscapeW with URL_ESCAPE_SEGMENT_ONLY, URL_ESCAPE_PERCENT and
// URL_DONT_ESCAPE_EXTRA_INFO, into a new buffer of 2 x (length + 1) characters. Where the shell
// lacks UrlEscapeW the text is copied unchanged (TRUE). On a failed escape (a result too long for
// the buffer included) the buffer stays in *out and the result is FALSE.
BOOL EscapeUrlSegment(wchar_t** out, const wchar_t* text);

// Does NOT free *out: the caller frees an earlier text first. *out receives the text with every ch
// replaced by "+" (a blank) or by "%" and two lower-case hexadecimal digits. FALSE, *out untouched,
// for a NULL text, for an ASCII letter or digit, and for a character above 0xFF, which has no
// two-digit form.
BOOL EscapeChar(wchar_t** out, const wchar_t* text, wchar_t ch);

// printf-style formatting into a new buffer sized by the formatted length. The variadic arguments
// are wide texts, ended by a NULL argument. FALSE for a NULL format, a format the runtime rejects,
// or when memory runs out.
BOOL FormatNewString(wchar_t** out, const wchar_t* format, ...);

// The first occurrence of sub in text, ignoring case (towlower), as a pointer into text; NULL when
// there is none or either is NULL.
const wchar_t* StrStrNoCase(const wchar_t* text, const wchar_t* sub);
