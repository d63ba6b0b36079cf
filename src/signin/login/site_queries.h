// The site queries behind the support and site-type exports: the URL-interface client that asks
// whether a site supports single sign-on, and the XML-interface client that asks for its site type.
// The manager and the login logic reach them only through these interfaces; until a client is
// installed, the support query fails at once (result 101 to the waiting requests) and the site-type
// query fails before a reply (no callback).
//
// All on the host's user-interface thread.
#pragma once

#include <windows.h>

#include <memory>

class ISSOSupportQuery {
 public:
  virtual ~ISSOSupportQuery() = default;
  // Sends the federated-SSO configuration query for host and site name; the reply arrives as
  // WM_URLRESPONSE at hReplyWindow. FALSE when it could not be started.
  virtual BOOL GetSSOFlag(HWND hReplyWindow, LPCWSTR lpszServer, LPCWSTR lpszSiteName) = 0;
  // Detaches every running request; no reply message follows for them.
  virtual void CancelAllHttpGet() = 0;
};

class ISiteTypeQuery {
 public:
  virtual ~ISiteTypeQuery() = default;
  // Sends the site-type query; the reply arrives as WM_XMLRESPONSE at hReplyWindow. FALSE when it
  // could not be started.
  virtual BOOL CheckSiteType(HWND hReplyWindow, LPCWSTR lpszServer, LPCWSTR lpszSiteName) = 0;
};
