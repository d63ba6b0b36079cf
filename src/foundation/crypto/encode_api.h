// CEncodeApi: the module's text transformations beyond plain code-page conversions: splitting and
// normalising meeting-site URLs, the URL interface's fixed percent-escaping, Base64 over UTF-8,
// hexadecimal forms, XML escaping, masking of credentials in log text, byte-wise percent-encoding
// and a protected text form.
//
// All operations are static and reentrant; they may run on any thread. "In place" operations
// replace the caller's text. Failures leave the text as it was or give an empty result; nothing
// throws except an out-of-memory raised by the allocator.
//
// A site URL is a text as a host gives it: an optional "https://" or "http://" (either case), the
// server, and optionally "/" and a site name, which is all of the path after the first slash.
#pragma once

#include <windows.h>

#include <string>

#include "foundation/text/string_ex.h"

class CEncodeApi {
 public:
  virtual ~CEncodeApi() = default;

  // --- Site URLs (site_url.cpp, url_normalize.cpp) ---

  // Both outputs are always assigned. The server is the host part; a URL without a path whose
  // server has a dot takes the server's first label as its site name. TRUE only when both are
  // non-empty. The outputs may be the input.
  static BOOL ParseSiteUrl(const CStringEx& strUrl, CStringEx& strServer, CStringEx& strSiteName);
  static BOOL ParseSiteUrl(const std::wstring& strUrl, std::wstring& strServer, std::wstring& strSiteName);
  // In place: "https://" + server + "/" + site name when ParseSiteUrl succeeds; else unchanged.
  static BOOL GetHttpsSiteUrl(CStringEx& strUrl);
  // Personal-site hosts ("name.my...."): the site name is the first two labels joined by ".".
  static BOOL GetMySiteName(CStringEx strHost, CStringEx& strSiteName);
  // In place: trimmed of blanks and stray "\", "/", "." and given the scheme "https://". FALSE and
  // unchanged for a text without a dot or shorter than 3 characters.
  static BOOL NormalizeHttpsUrl(CStringEx& strUrl);
  // TRUE when the URL has a path after its host.
  static BOOL HasUrlPath(const CStringEx& strUrl);
  // The https site URL of the host's server and the given site name (of the host itself when the
  // site name is empty). FALSE only for an empty host.
  static BOOL MakeHttpsSiteUrl(CStringEx strHost, const CStringEx& strSiteName, CStringEx& strOut);
  // site name + "_" + suffix when ParseSiteUrl succeeds; else out unchanged.
  static void MakeSiteNameKey(CStringEx strUrl, const CStringEx& strSuffix, CStringEx& strOut);
  // TRUE when both URLs have the same non-empty server, ignoring case. Site names do not count.
  static BOOL IsSameServer(LPCWSTR lpszUrl1, LPCWSTR lpszUrl2);
  // In place: "https://" and the host; the path is dropped. Unchanged when there is no host.
  static void GetHttpsHostUrl(CStringEx& strUrl);
  // In place: base + "/" + part, with the slashes, backslashes and blanks between them reduced to
  // that one slash. A NULL part counts as empty.
  static void JoinUrlPath(CStringEx& strBase, LPCWSTR lpszPart);

  // --- Escaping (url_escape.cpp, xml_escape.cpp, log_mask.cpp, percent_encode.cpp) ---

  // In place, the URL interface's fixed list: "%" first, line breaks, then blank and
  // `!"#$&'(),:;<=>?@[\]^{|}~+/ become upper-case "%XX". Other characters, non-ASCII ones too,
  // pass unchanged (the text is not converted to UTF-8).
  static void UrlEscape(CStringEx& strText);
  // In place, the reverse for the same list, upper-case escapes only; "%0A", "%0D" and "+" stay.
  // An escaped percent sign is decoded once.
  static void UrlUnescape(CStringEx& strText);
  // In place: & < > " ' become entities.
  static void XmlEscape(CStringEx& strText);
  // The one way for a URL, body, header block, envelope or reply into a log or dump: "****"
  // replaces the value after every "&PWPW=", "&PNPW=", "&QPW=", "&NPW=" and "&PW=" (up to the next
  // "&"); after the parameters "SK=", "sk=", "session_ticket=", "refresh_token=", "password=",
  // "TK=", "JTK=", "MPW=" and "PPW=" (up to "&", a line break, a blank, a quote or "<"); inside
  // "<password>", "<use:ticket>", "<sessionTicket>", "<tavroAccessToken>" and "<ticket>"; after
  // "Bearer " (to the line's end); and of the "access_token" and "refresh_token" members of a JSON
  // reply. Then converted to the code page and back through the ANSI code page, so that what the
  // code page lacks is lost. NULL gives an empty text.
  static CStringEx MaskLogText(UINT nCodePage, LPCWSTR lpszText);
  // "%XX" for every byte of the NUL-terminated text. Empty for NULL and for texts of 10 MiB or more.
  static CStringEx PercentEncodeBytes(const char* lpszText);
  // The text in the code page, then PercentEncodeBytes.
  static CStringEx PercentEncodeText(UINT nCodePage, LPCWSTR lpszText);
  static void PercentEncodeText(UINT nCodePage, CStringEx& strText);

  // --- Base64 (base64_text.cpp) ---

  // In place: Base64 of the UTF-8 text followed by two zero bytes ("abc" gives "YWJjAAA="), the form
  // the site expects. Unchanged when the text cannot be converted.
  static void Base64EncodeUtf8(CStringEx& strText);
  // In place: the decoded bytes up to their first zero byte, read as UTF-8.
  static void Base64DecodeUtf8(CStringEx& strText);
  // Standard Base64 without line breaks; empty for NULL data or a length below 1.
  static std::string Base64EncodeBytes(const BYTE* pData, int nLength);
  // Decodes into pOut when pOut and pnLength are given and *pnLength is at least the text's
  // length; *pnLength becomes the number of bytes. Otherwise does nothing.
  static void Base64DecodeToBuffer(const std::string& strText, BYTE* pOut, int* pnLength);

  // --- Hexadecimal (hex.cpp) ---

  // Two upper-case digits per byte, high nibble first.
  static std::string BytesToHex(const BYTE* pData, int nLength);
  // Two lower-case digits in a buffer of the calling thread that the next call overwrites.
  static const char* ByteToHex(BYTE value);
  // *ppOut = a new[] block (freed by the caller with delete[]) of the bytes of each pair of digits;
  // returns their number and empties strHex. A text with a character that is not a hexadecimal
  // digit gives 0 and NULL. An odd last digit is ignored.
  static int HexToBytes(std::string& strHex, BYTE** ppOut);
  // The hexadecimal number at the start of the text (as "%X" reads it); 0 when there is none.
  static int HexToInt(const char* lpszHex);

  // --- Protected text (protected_text.cpp) ---

  // The data protected for the current user, as Base64 of its upper-case hexadecimal text; empties
  // the data. On failure returns an empty text and leaves the data.
  static std::string ProtectToText(std::string& strData);
  // The reverse; empty on failure. Always empties the text.
  static std::string UnprotectFromText(std::string& strText);
};
