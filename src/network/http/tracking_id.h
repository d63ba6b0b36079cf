// The "trackingID" request header that both request objects send, and the version text of their
// user agents. Any thread.
#pragma once

#include <windows.h>

#include "foundation/text/string_ex.h"

// "trackingID: <value>\r\n", or empty when there is no value. The value is the one that text
// carries after "&trackingID=" (a request body that brings its own), else a new one for url;
// either is unescaped and escaped again in the URL interface's form.
CStringEx GetTrackingIDHeader(const wchar_t* url, const wchar_t* text);

// kx_<build>_wplugin_<site piece>_<user id><zone>_<unix seconds>_<counter>, where the counter
// runs 1 to 256 and round again across the process.
CStringEx MakeTrackingID(const wchar_t* url);

// The characters after "&trackingID=" in text up to the next "&" or the end; empty when text is
// NULL or has none.
CStringEx ExtractTrackingID(const wchar_t* text);

// The next value of the process-wide request counter as text: "1" ... "256", then "1" again.
CStringEx NextTrackingCounter();
