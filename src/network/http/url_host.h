// CUrlHost: builds a URL or a form-encoded body from a base site URL, a path, a page, one raw
// query "name=value" and named parameters, whose values it percent-encodes as UTF-8. A stack
// object of one thread: filled, read with GetUrl, dropped. GetUrl rewrites the base (normalise
// flag) and trims the path member.
#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "foundation/text/string_ex.h"

class CUrlHost {
 public:
  CUrlHost() = default;
  virtual ~CUrlHost() = default;

  // FALSE for a NULL or empty name; else stores the encoded value under the name (replacing an
  // earlier one). A parameter with an empty value is left out of the joined text.
  BOOL AddParam(const wchar_t* lpszName, const wchar_t* lpszValue);
  BOOL AddParam(const wchar_t* lpszName, int nValue);
  BOOL AddParam(const wchar_t* lpszName, unsigned int nValue);
  BOOL AddParam(const wchar_t* lpszName, long nValue);
  BOOL AddParam(const wchar_t* lpszName, unsigned long nValue);
  BOOL AddParam(const wchar_t* lpszName, __int64 nValue);
  // The raw query: name as it is, "=", the encoded value.
  BOOL SetQuery(const wchar_t* lpszName, const wchar_t* lpszValue);
  BOOL SetHost(const wchar_t* lpszUrl);
  BOOL SetPath(const wchar_t* lpszPath);
  BOOL SetPage(const wchar_t* lpszPage);
  void SetNormalise(int nNormalise) { m_nNormalise = nNormalise; }
  void SetHostOnly(int nHostOnly) { m_nHostOnly = nHostOnly; }
  BOOL GetParts(CStringEx& strHost, CStringEx& strSite) const;
  CStringEx& GetUrl(CStringEx& strOut);

  // The value as UTF-8 bytes: letters, digits and "-_*." stay, a space becomes "+", every other
  // byte "%xx" in lower case.
  static CStringEx EncodeValue(const wchar_t* lpszValue);

 private:
  std::map<std::wstring, std::wstring> m_params;
  CStringEx m_strBase;
  CStringEx m_strQuery;
  CStringEx m_strPath;
  CStringEx m_strPage;
  int m_nNormalise = 1;
  int m_nHostOnly = 0;
  CStringEx m_strSitePart;
  CStringEx m_strHostPart;
};
