// The control's navigation events with the arguments the browser control passes (in the reverse
// order of DISPPARAMS, by-reference variants where it passes them). UI thread only.
#pragma once

#include <oaidl.h>

#include <string>

#include "devtools/page.h"
#include "event_connection.h"

namespace kx::control {

void FireBeforeNavigate2(CEventConnectionPoint& events, IDispatch* frame, const std::wstring& url,
                         const std::string& postData);
void FireNavigateError(CEventConnectionPoint& events, IDispatch* frame, const std::wstring& url, long status);
void FireNavigateComplete2(CEventConnectionPoint& events, IDispatch* frame, const std::wstring& url);
void FireDocumentComplete(CEventConnectionPoint& events, IDispatch* frame, const std::wstring& url);

// The StatusCode of NavigateError: the HTTP status, or the URL moniker's error for a network
// failure.
long NavigateErrorStatus(const std::string& netError, int httpStatus);

}  // namespace kx::control
