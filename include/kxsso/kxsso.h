// kxsso.h: all that a plug-in host needs to use kxSSO.dll, the sign-in module of the meeting
// service's desktop plug-ins. It obtains a single-sign-on ticket for the user's meeting site, OAuth
// tokens from the site or from an outside identity provider, and facts about the site.
//
// The header holds only C types and pure-virtual interfaces, so that a host built with any C++
// compiler for 64-bit Windows can use it. It includes <windows.h> and nothing else.
//
// LOADING
//   Load the module by its full path with LoadLibraryExW(path, NULL, LOAD_WITH_ALTERED_SEARCH_PATH),
//   so that the libraries that sit beside it (VDKDll64.dll, kxres.dll) come from its own folder, and
//   find the exports with GetProcAddress by name; the PFN_ types below are their types. Ordinals
//   1 to 8 are given with each export. Before FreeLibrary, call KXSSOUnit on the thread that used
//   the module.
//
// THREADS
//   Call every export on one thread, the host's user-interface thread, which runs an ordinary
//   message loop (GetMessage, TranslateMessage, DispatchMessage). The first export call that starts
//   work makes a hidden window on that thread whose 100 ms timer drives the requests, and the login
//   dialogs are windows of that thread too; requests advance only while the thread dispatches
//   messages. The module is not safe to call from any other thread.
//   When that window or its timer cannot be made (the desktop heap is exhausted, say), each
//   export that starts work answers at once with its failure result, before it returns:
//   KXSSO_RESULT_NETWORK_ERROR to OnGetSSOTicket, OnIsSupportSSO, OnCheckZJTicket and
//   OnGetThirdPartyOAuthToken, and FALSE from KXCheckSiteType; nothing is queued. The next
//   export call tries to make the window again.
//
//   Every callback is made on that thread: from its message loop, or inside an export call:
//   - a valid cached ticket reaches OnGetSSOTicket before KXGetSSOTicket returns, and reaches
//     OnCheckZJTicket before KXCheckZJTicket returns;
//   - KXSSOCancel calls OnGetSSOTicket or OnIsSupportSSO with KXSSO_RESULT_CANCELLED before it
//     returns;
//   - where the site uses the WebView2 browser, creating its login dialog pumps the thread's
//     messages for up to 10 s until the browser is ready: inside KXCheckZJTicket and
//     KXGetThirdPartyOAuthToken, or inside a timer message of the module for queued ticket
//     requests. The host's own windows and timers receive messages meanwhile; a WM_QUIT met there
//     is posted again, so the host's own loop still ends.
//   A callback may call any export, also the one whose result it receives. The module takes the
//   answered requests out of its queue before the first callback, so a request queued from inside
//   a callback waits for a later result.
//
// ONE CALLBACK PER REQUEST
//   No export waits for its result (beyond the WebView2 start above); the result comes as one call
//   on the host's callback object. Every request that an export accepts ends in exactly one
//   callback, with these exceptions:
//   - a duplicate ticket or support request (see KXGetSSOTicket) gets no callback of its own;
//   - KXSSOUnit ends a running login without any callback (queued requests stay, see there);
//   - a KXCheckSiteType call while another runs, and a site-type query ended by KXSSOUnit.
//   An identity-service or identity-provider login that a later such call displaces is answered
//   with KXSSO_RESULT_CANCELLED or KXSSO_RESULT_THIRD_PARTY_CLOSED; the browser kind of a site
//   changes only between logins.
//
// LIFETIMES
//   Callback objects: the module keeps plain pointers (no reference counting, no copies). Keep an
//   ISSOTicketSink alive until each of its requests has had its callback, was cancelled with
//   KXSSOCancel, or the module was unloaded. The module keeps the ISSOCheckSink of a running
//   site-type query, the last ISSOCheckSink of KXCheckZJTicket and the last IThirdPartyTokenSink,
//   whose requests cannot be cancelled: keep those objects alive until their callback came or
//   KXSSOUnit returned.
//   Texts passed to an export are read during the call; the module copies what it keeps.
//   Texts and records passed to a callback are valid during the callback only; copy what you keep.
//   lpData is handed back unchanged with the result; the module never reads through it.
//   hParent (the owner of the login dialog) may be NULL. The dialog is kept between logins and
//   belongs to the window of the login that runs in it, whichever request made it. When that
//   window, or the dialog itself, is destroyed while its login runs, the login counts as closed by
//   the user. A queued ticket request whose window is destroyed before its turn is answered the
//   same way, without a login; requests of the same site made with another window wait for a
//   login of their own.
//
// SECRETS
//   Ticket XML, access tokens and OAuth data are credentials of the user: never log or show them.
//   OAuth data is a Base64 text of a JSON record that holds the refresh token.
//
// No export throws a C++ exception.

#ifndef KXSSO_KXSSO_H
#define KXSSO_KXSSO_H

#include <windows.h>

#if !defined(_WIN64)
#error "kxSSO.dll is a 64-bit module: build the host for 64-bit Windows."
#endif

// Result codes: the dwResult of every callback.
enum KXSSOResult {
  // The ticket or tokens arrived (from the cache or from a completed login), or the site supports
  // single sign-on.
  KXSSO_RESULT_SUCCESS = 1,
  // A login page failed to load or lacked its result, a navigation failed, no login dialog could
  // be made (kxres.dll missing), the support query got no reply (unreachable, connection failed,
  // timed out, no access token), or the module's hidden window could not be made.
  KXSSO_RESULT_NETWORK_ERROR = 101,
  // The site does not support single sign-on (support query only).
  KXSSO_RESULT_NOT_SUPPORTED = 104,
  // The request was cancelled with KXSSOCancel, or the user closed a ticket or identity-service
  // login dialog.
  KXSSO_RESULT_CANCELLED = 106,
  // The login page answered HTTP 401.
  KXSSO_RESULT_UNAUTHORIZED = 107,
  // The user closed an identity-provider login dialog (KXGetThirdPartyOAuthToken only).
  KXSSO_RESULT_THIRD_PARTY_CLOSED = 108,
  // Site-type query only: the reply was read, and siteType holds the answer.
  KXSSO_RESULT_SITE_TYPE_READ = 0,
  // Site-type query only: no usable reply (not XML, empty, or none); siteType is
  // KXSSO_SITE_TYPE_NONE.
  KXSSO_RESULT_SITE_TYPE_UNREADABLE = 150
};

// Site types: the siteType of ISSOCheckSink::OnCheckSiteType.
enum KXSSOSiteType {
  // The reply was unreadable, or it named no site type.
  KXSSO_SITE_TYPE_NONE = 0,
  // The site signs its users in through the identity service (KXCheckZJTicket).
  KXSSO_SITE_TYPE_IDENTITY_SERVICE = 1,
  // The site supports single sign-on (KXGetSSOTicket).
  KXSSO_SITE_TYPE_SSO = 2,
  // The site has no single sign-on.
  KXSSO_SITE_TYPE_NON_SSO = 3,
  // The site answered, but not with success.
  KXSSO_SITE_TYPE_UNSUCCESSFUL = 100
};

// Request types: the nType of KXSSOCancel.
enum KXSSORequestType {
  KXSSO_REQUEST_TICKET = 1,  // KXGetSSOTicket
  KXSSO_REQUEST_SUPPORT = 2  // KXIsSupportSSO
};

// Outside identity providers: the nClientType of KXGetThirdPartyOAuthToken.
enum KXSSOClientType { KXSSO_CLIENT_GOOGLE = 0, KXSSO_CLIENT_OFFICE365 = 1, KXSSO_CLIENT_FACEBOOK = 2 };

// The identity provider's result, passed to IThirdPartyTokenSink::OnGetThirdPartyOAuthToken.
// No member is ever NULL (a missing value is an empty text); all are valid during the callback only.
struct ThirdPartyTokenInfo {
  LPCWSTR userName;
  LPCWSTR siteFullUrl;
  LPCWSTR accessToken;  // secret
  LPCWSTR oauthData;    // secret: Base64 of the token record, refresh token included
};

// The host's callback object for KXGetSSOTicket and KXIsSupportSSO. The slots are in this order.
class ISSOTicketSink {
 public:
  // The answer to KXGetSSOTicket. dwResult: KXSSO_RESULT_SUCCESS with ticketXml, the ticket
  // document (secret); else KXSSO_RESULT_NETWORK_ERROR, KXSSO_RESULT_CANCELLED or
  // KXSSO_RESULT_UNAUTHORIZED with ticketXml NULL. lpData: as given to KXGetSSOTicket.
  virtual void OnGetSSOTicket(DWORD dwResult, LPCWSTR ticketXml, void* lpData) = 0;

  // The answer to KXIsSupportSSO. dwResult: KXSSO_RESULT_SUCCESS or KXSSO_RESULT_NOT_SUPPORTED
  // with response, the site's reply text, or NULL when the site answered with an HTTP error;
  // KXSSO_RESULT_NETWORK_ERROR or KXSSO_RESULT_CANCELLED with response NULL (see KXIsSupportSSO).
  // lpData: as given to KXIsSupportSSO.
  virtual void OnIsSupportSSO(DWORD dwResult, LPCWSTR response, void* lpData) = 0;
};

// The host's callback object for KXCheckSiteType and KXCheckZJTicket. The slots are in this order.
class ISSOCheckSink {
 public:
  // The answer to KXCheckSiteType. dwResult: KXSSO_RESULT_SITE_TYPE_READ with siteType one of
  // KXSSOSiteType, or KXSSO_RESULT_SITE_TYPE_UNREADABLE with siteType KXSSO_SITE_TYPE_NONE.
  virtual void OnCheckSiteType(DWORD dwResult, int siteType) = 0;

  // The answer to KXCheckZJTicket. dwResult: KXSSO_RESULT_SUCCESS with the texts filled;
  // KXSSO_RESULT_NETWORK_ERROR, KXSSO_RESULT_CANCELLED or KXSSO_RESULT_UNAUTHORIZED with the texts
  // empty. No text is ever NULL. ticket, accessToken and oauthData are secret.
  virtual void OnCheckZJTicket(DWORD dwResult, LPCWSTR ticket, LPCWSTR userName, LPCWSTR accessToken,
                               LPCWSTR oauthData) = 0;
};

// The host's callback object for KXGetThirdPartyOAuthToken.
class IThirdPartyTokenSink {
 public:
  // dwResult: KXSSO_RESULT_SUCCESS with the provider's tokens in info; KXSSO_RESULT_THIRD_PARTY_CLOSED,
  // KXSSO_RESULT_NETWORK_ERROR or KXSSO_RESULT_UNAUTHORIZED with empty members. info is never NULL.
  virtual void OnGetThirdPartyOAuthToken(DWORD dwResult, const ThirdPartyTokenInfo* info) = 0;
};

extern "C" {

// Ordinal 1. Asks for the single-sign-on ticket of the site at lpszSiteURL
// ("https://host/sitename"); the answer is pSink->OnGetSSOTicket. Returns TRUE.
// A valid cached ticket of the site is delivered before the call returns (also with bForce) unless
// bUseOAuth is set or a login is running. Otherwise the request is queued; on a later timer tick
// the module uses the cached ticket (unless bForce is set) or opens its login dialog, hidden until
// a page needs the user. bUseOAuth asks the site for OAuth tokens with the ticket and never uses
// the cache. A ticket, cached or new, answers every queued ticket request for the same host and
// site name; requests for other sites stay queued for their own turn. A request that asked for
// OAuth is answered with success only by an OAuth login. A NULL or unusable URL (one whose host
// would change the URL's meaning, such as "good.example@evil.example") is answered with 101 and
// does not hold up the queue.
// Duplicate: when a ticket request of the same pSink is queued whose URL begins with lpszSiteURL
// and names the same host and site, nothing is queued and this call's lpData is dropped; the
// queued request's one callback answers both calls.
BOOL WINAPI KXGetSSOTicket(ISSOTicketSink* pSink, HWND hParent, LPCWSTR lpszSiteURL, BOOL bForce,
                           BOOL bUseOAuth, void* lpData);

// Ordinal 2. Asks the site whether it supports single sign-on; the answer is pSink->OnIsSupportSSO.
// Returns TRUE. The request is queued and sent on a later timer tick, one query at a time; the reply
// answers every queued support request for the same host and site name, and requests for other
// sites wait for their own query. A NULL URL, or one without a usable host, is answered with 101.
// The result codes:
//   KXSSO_RESULT_SUCCESS        the site's reply says "SUCCESS" and supportsso 1 (response: the reply);
//   KXSSO_RESULT_NOT_SUPPORTED  any other reply (response: the reply), or an HTTP error status such
//                               as 404 or 500 (response NULL);
//   KXSSO_RESULT_NETWORK_ERROR  the site could not be reached, the connection failed, the query
//                               timed out (60 s) or the access token that it needed could not be
//                               had (response NULL);
//   KXSSO_RESULT_CANCELLED      KXSSOCancel (pSink, KXSSO_REQUEST_SUPPORT).
// A site that answers 401 or 407 makes the system show its sign-in prompt, owned by the module's
// hidden window, before the query ends. Duplicates as for KXGetSSOTicket.
BOOL WINAPI KXIsSupportSSO(ISSOTicketSink* pSink, HWND hParent, LPCWSTR lpszSiteURL, void* lpData);

// Ordinal 3. Closes any login dialog (its login ends without a callback), drops the running
// support and site-type queries without a callback, stops the timer and destroys the module's
// hidden window. Queued ticket and support requests are kept, without callbacks, and go on (a
// support query is sent again) when a later export call re-creates the window; cancel them first
// if their sinks go away. Returns TRUE.
// After KXSSOUnit no callback comes until the next export call, also while replies or a token
// refresh are still under way, so the host may free the module then. Once the module has sent a
// site query it stays loaded until the process ends, because its request windows and workers live
// on; FreeLibrary then releases only the host's reference.
BOOL WINAPI KXSSOUnit(void);

// Ordinal 4. Cancels the queued requests of pSink of type nType (KXSSORequestType): each gets its
// callback with KXSSO_RESULT_CANCELLED before this call returns, and a login running for it is
// stopped. Returns TRUE when at least one request matched; FALSE for any other type, which changes
// nothing. Identity-service and identity-provider logins cannot be cancelled.
BOOL WINAPI KXSSOCancel(ISSOTicketSink* pSink, int nType);

// Ordinal 5. Sets the title of the login dialogs of the operating system's HTML browser control
// made from now on (the WebView2 dialog keeps its own). The text is copied. Returns FALSE, keeping
// the previous title, when caption is NULL; else TRUE.
BOOL WINAPI KXSSOSetDlgCaption(LPCWSTR caption);

// Ordinal 6. Asks the site what type of site it is; the answer is pSink->OnCheckSiteType.
// Returns FALSE when lpszSiteUrl is NULL or names no host or no site name, or when the module's
// hidden window cannot be made (see THREADS): no callback comes.
// Returns TRUE when the query was sent; its one answer goes to this pSink.
// One query runs at a time: a call while one is under way returns TRUE, is not sent, and gets no
// answer of its own (pSink is not kept); the running query answers its own caller only. Ask again
// once the answer came, also from inside OnCheckSiteType. The answer:
//   KXSSO_RESULT_SITE_TYPE_READ        the reply was XML; siteType is the site's type, 0 when the reply
//                                      names none, or KXSSO_SITE_TYPE_UNSUCCESSFUL when its result is
//                                      not "SUCCESS";
//   KXSSO_RESULT_SITE_TYPE_UNREADABLE  no usable reply: not XML, an empty reply after an HTTP error,
//                                      or none because the site could not be reached or the query
//                                      timed out (60 s); siteType is KXSSO_SITE_TYPE_NONE.
// The type answered is also stored for the other modules of the suite. The sink of KXCheckZJTicket
// is kept apart: each caller gets its own answer. KXSSOUnit ends a running query without an answer.
BOOL WINAPI KXCheckSiteType(ISSOCheckSink* pSink, LPCWSTR lpszSiteUrl);

// Ordinal 7. Signs the user in through the identity service, lpszEmail (may be NULL) filled in on
// its login page; the answer is pSink->OnCheckZJTicket. A valid cached ticket is delivered before
// the call returns unless bUseOAuth is set; otherwise the login dialog is made and navigated inside
// this call. Nothing is queued; pSink replaces the sink of the previous KXCheckZJTicket (that of a
// running KXCheckSiteType is kept apart).
void WINAPI KXCheckZJTicket(ISSOCheckSink* pSink, HWND hParent, LPCWSTR lpszSiteUrl, LPCWSTR lpszEmail,
                            BOOL bUseOAuth);

// Ordinal 8. Signs the user in with an outside identity provider, nClientType one of
// KXSSOClientType; the answer is pSink->OnGetThirdPartyOAuthToken. The login dialog is made and
// navigated inside this call; lpszSiteUrl only chooses the browser kind for the site. Nothing is
// queued; pSink replaces the sink of the previous call.
void WINAPI KXGetThirdPartyOAuthToken(IThirdPartyTokenSink* pSink, HWND hParent, int nClientType,
                                      LPCWSTR lpszSiteUrl);

}  // extern "C"

// The exports' types, for GetProcAddress.
typedef BOOL(WINAPI* PFN_KXGetSSOTicket)(ISSOTicketSink* pSink, HWND hParent, LPCWSTR lpszSiteURL,
                                         BOOL bForce, BOOL bUseOAuth, void* lpData);
typedef BOOL(WINAPI* PFN_KXIsSupportSSO)(ISSOTicketSink* pSink, HWND hParent, LPCWSTR lpszSiteURL,
                                         void* lpData);
typedef BOOL(WINAPI* PFN_KXSSOUnit)(void);
typedef BOOL(WINAPI* PFN_KXSSOCancel)(ISSOTicketSink* pSink, int nType);
typedef BOOL(WINAPI* PFN_KXSSOSetDlgCaption)(LPCWSTR caption);
typedef BOOL(WINAPI* PFN_KXCheckSiteType)(ISSOCheckSink* pSink, LPCWSTR lpszSiteUrl);
typedef void(WINAPI* PFN_KXCheckZJTicket)(ISSOCheckSink* pSink, HWND hParent, LPCWSTR lpszSiteUrl,
                                          LPCWSTR lpszEmail, BOOL bUseOAuth);
typedef void(WINAPI* PFN_KXGetThirdPartyOAuthToken)(IThirdPartyTokenSink* pSink, HWND hParent,
                                                    int nClientType, LPCWSTR lpszSiteUrl);

#endif  // KXSSO_KXSSO_H
