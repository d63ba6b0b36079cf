// How the URL-interface client decorates its requests while OAuth is in use: the session ticket
// leaves the URL and the access token travels as a bearer header. A few pages (the site probe,
// the site-name lookup, the call-analyser event, the OAuth endpoints and the warm-up download)
// never carry one. Reentrant; the user-interface thread calls them. ReplaceSessionTicketWithAccessToken
// initialises COM for the calling thread when needed.
#pragma once

#include <windows.h>

#include "foundation/text/string_ex.h"

// Every "session_ticket=" becomes "SK="; then the first "&SK=" pair, up to the next "&", is removed
// wherever exactly that piece occurs. A ticket that is the first query parameter stays, as "SK=".
CStringEx StripSessionTicket(CStringEx strUrl);

// The extra headers with "Authorization: Bearer <token>" added, followed by the form content
// type and the content language when the headers lack them. Unchanged for the exempt pages, for
// headers that carry a bearer token already, and for a plain http URL, which never carries a
// token.
CStringEx AddBearerHeader(CStringEx strHeaders, const wchar_t* lpszUrl, const wchar_t* lpszAccessToken);

// False for the exempt pages and for the site-type and session-information requests, which need
// no sign-in.
bool IsBearerTokenNeeded(const wchar_t* lpszUrl, const wchar_t* lpszBody);

// An XML request body with its "header/securityContext" carrying the token: every
// "sessionTicket" there is removed and a "tavroAccessToken" with the token added when there is
// none. The body as given when it does not parse or has no such element.
CStringEx ReplaceSessionTicketWithAccessToken(const wchar_t* lpszBody, const wchar_t* lpszAccessToken);
