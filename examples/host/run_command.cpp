#include "run_command.h"

#include <memory>
#include <string>

#include "console_text.h"
#include "host_sinks.h"
#include "run_window.h"

namespace kxhost {
namespace {

constexpr double kMillisecondsPerSecond = 1000.0;

// The request type that KXSSOCancel takes for the command, 0 when it has none.
int CancelType(HostCommand command) {
  switch (command) {
    case HostCommand::kTicket:
      return KXSSO_REQUEST_TICKET;
    case HostCommand::kSupport:
      return KXSSO_REQUEST_SUPPORT;
    default:
      return 0;
  }
}

// Calls the command's export; false when it refused the request.
bool Start(const HostOptions& o, const SsoExports& exports, CHostSinks& sinks, HWND parent) {
  const wchar_t* url = o.siteUrl.c_str();
  switch (o.command) {
    case HostCommand::kTicket: {
      const BOOL started = exports.getSSOTicket(&sinks, parent, url, o.force, o.useOAuth, sinks.Cookie());
      PrintLine(L"KXGetSSOTicket returned " + BoolText(started));
      return started;
    }
    case HostCommand::kSupport: {
      const BOOL started = exports.isSupportSSO(&sinks, parent, url, sinks.Cookie());
      PrintLine(L"KXIsSupportSSO returned " + BoolText(started));
      return started;
    }
    case HostCommand::kSiteType: {
      const BOOL started = exports.checkSiteType(&sinks, url);
      PrintLine(L"KXCheckSiteType returned " + BoolText(started));
      return started;
    }
    case HostCommand::kZJTicket:
      exports.checkZJTicket(&sinks, parent, url, o.email ? o.email->c_str() : nullptr, o.useOAuth);
      PrintLine(L"KXCheckZJTicket returned");
      return true;
    case HostCommand::kThirdPartyToken:
      exports.getThirdPartyOAuthToken(&sinks, parent, o.clientType, url);
      PrintLine(L"KXGetThirdPartyOAuthToken returned");
      return true;
    case HostCommand::kNone:
      break;
  }
  return false;
}

std::wstring SecondsText(DWORD milliseconds) {
  std::wstring text = std::to_wstring(milliseconds / kMillisecondsPerSecond);
  // std::to_wstring gives six decimals; "1.500000" reads better as "1.5".
  while (!text.empty() && text.back() == L'0') text.pop_back();
  if (!text.empty() && text.back() == L'.') text.pop_back();
  return text;
}

}  // namespace

ExitCode RunCommand(const HostOptions& o, const SsoExports& exports) {
  CRunWindow run;
  if (!run.IsValid()) {
    PrintErrorLine(L"cannot make the run's window: " + SystemErrorText(::GetLastError()));
    return kExitInternal;
  }
  std::unique_ptr<CParentWindow> parent;
  if (o.parentWindow) parent = std::make_unique<CParentWindow>();
  const HWND parentWindow = parent ? parent->Get() : nullptr;

  if (o.caption)
    PrintLine(L"KXSSOSetDlgCaption returned " + BoolText(exports.setDlgCaption(o.caption->c_str())));

  CHostSinks sinks(o.command, o.showSecrets);
  ExitCode code = kExitRefused;
  bool timedOut = false;
  if (Start(o, exports, sinks, parentWindow)) {
    if (o.cancelAfterMs) {
      run.After(*o.cancelAfterMs, [&] {
        const BOOL found = exports.cancel(&sinks, CancelType(o.command));
        PrintLine(L"KXSSOCancel returned " + BoolText(found));
      });
    }
    if (o.unitAfterMs) {
      run.After(*o.unitAfterMs, [&] { PrintLine(L"KXSSOUnit returned " + BoolText(exports.unit())); });
    }
    if (o.timeoutMs) run.After(o.timeoutMs, [&] { timedOut = true; });
    // A cached ticket has come already, inside the call.
    run.Pump([&] { return timedOut || sinks.GetAnswer() != Answer::kNone; });
    switch (sinks.GetAnswer()) {
      case Answer::kSuccess:
        code = kExitSuccess;
        break;
      case Answer::kFailure:
        code = kExitFailedResult;
        break;
      case Answer::kNone:
        PrintErrorLine(timedOut ? L"no answer within " + SecondsText(o.timeoutMs) + L" s"
                                : std::wstring(L"the message loop ended before an answer came"));
        code = kExitTimeout;
        break;
    }
  }
  // The module's hidden window and any login dialog must go before the module is unloaded; a
  // request still queued is dropped with the module.
  exports.unit();
  return code;
}

}  // namespace kxhost
