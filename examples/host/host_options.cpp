#include "host_options.h"

#include <kxsso/kxsso.h>

#include <cwchar>
#include <cwctype>

namespace kxhost {
namespace {

constexpr DWORD kMillisecondsPerSecond = 1000;
constexpr double kLongestTimeoutSeconds = 2147483.0;  // what SetTimer can wait
constexpr unsigned long long kLongestDelayMs = 0x7FFFFFFF;

struct CommandEntry {
  const wchar_t* name;
  HostCommand command;
};

constexpr CommandEntry kCommands[] = {
    {L"ticket", HostCommand::kTicket},
    {L"support", HostCommand::kSupport},
    {L"site-type", HostCommand::kSiteType},
    {L"zj-ticket", HostCommand::kZJTicket},
    {L"third-party-token", HostCommand::kThirdPartyToken},
};

struct ClientEntry {
  const wchar_t* name;
  int clientType;
};

constexpr ClientEntry kClients[] = {
    {L"google", KXSSO_CLIENT_GOOGLE},
    {L"office365", KXSSO_CLIENT_OFFICE365},
    {L"facebook", KXSSO_CLIENT_FACEBOOK},
};

bool EqualsIgnoringCase(const std::wstring& a, const wchar_t* b) { return ::_wcsicmp(a.c_str(), b) == 0; }

bool AllDigits(const std::wstring& text) {
  if (text.empty()) return false;
  for (wchar_t ch : text) {
    if (!std::iswdigit(ch)) return false;
  }
  return true;
}

std::optional<DWORD> ParseMilliseconds(const std::wstring& text) {
  if (!AllDigits(text) || text.size() > 10) return std::nullopt;
  const unsigned long long value = std::wcstoull(text.c_str(), nullptr, 10);
  if (value > kLongestDelayMs) return std::nullopt;
  return static_cast<DWORD>(value);
}

// Seconds with an optional fraction: "2", "0.5".
std::optional<DWORD> ParseTimeout(const std::wstring& text) {
  if (text.empty() || !std::iswdigit(text.front())) return std::nullopt;
  wchar_t* end = nullptr;
  const double seconds = std::wcstod(text.c_str(), &end);
  if (end == nullptr || *end != L'\0' || seconds < 0 || seconds > kLongestTimeoutSeconds) return std::nullopt;
  const double milliseconds = seconds * kMillisecondsPerSecond + 0.5;
  // A positive time-out shorter than a millisecond still waits one.
  if (seconds > 0 && milliseconds < 1) return 1;
  return static_cast<DWORD>(milliseconds);
}

std::optional<int> ParseClient(const std::wstring& text) {
  for (const ClientEntry& entry : kClients) {
    if (EqualsIgnoringCase(text, entry.name)) return entry.clientType;
  }
  // Any number goes through as it is: the module decides what it means.
  const bool negative = !text.empty() && text.front() == L'-';
  const std::wstring digits = negative ? text.substr(1) : text;
  if (!AllDigits(digits) || digits.size() > 9) return std::nullopt;
  const int value = static_cast<int>(std::wcstol(digits.c_str(), nullptr, 10));
  return negative ? -value : value;
}

std::optional<HostCommand> FindCommand(const std::wstring& name) {
  for (const CommandEntry& entry : kCommands) {
    if (name == entry.name) return entry.command;
  }
  return std::nullopt;
}

// Which commands take which command option.
bool Accepts(HostCommand command, const std::wstring& option) {
  if (option == L"--force") return command == HostCommand::kTicket;
  if (option == L"--oauth") return command == HostCommand::kTicket || command == HostCommand::kZJTicket;
  if (option == L"--email") return command == HostCommand::kZJTicket;
  if (option == L"--client") return command == HostCommand::kThirdPartyToken;
  if (option == L"--cancel-after") return command == HostCommand::kTicket || command == HostCommand::kSupport;
  return true;
}

class CParser {
 public:
  explicit CParser(const std::vector<std::wstring>& arguments) : m_arguments(arguments) {}

  ParsedCommandLine Run() {
    while (m_next < m_arguments.size() && m_result.error.empty()) {
      const std::wstring& argument = m_arguments[m_next++];
      if (argument.size() > 2 && argument.compare(0, 2, L"--") == 0) {
        Option(argument);
      } else {
        Positional(argument);
      }
    }
    if (m_result.error.empty() && !m_result.options.help) Check();
    return m_result;
  }

 private:
  void Fail(const std::wstring& error) {
    if (m_result.error.empty()) m_result.error = error;
  }

  std::optional<std::wstring> Value(const std::wstring& option) {
    if (m_next >= m_arguments.size()) {
      Fail(option + L" needs a value");
      return std::nullopt;
    }
    return m_arguments[m_next++];
  }

  void Option(const std::wstring& option) {
    m_seen.push_back(option);
    HostOptions& o = m_result.options;
    if (option == L"--help") {
      o.help = true;
    } else if (option == L"--show-secrets") {
      o.showSecrets = true;
    } else if (option == L"--parent") {
      o.parentWindow = true;
    } else if (option == L"--force") {
      o.force = true;
    } else if (option == L"--oauth") {
      o.useOAuth = true;
    } else if (option == L"--module") {
      if (auto value = Value(option)) {
        if (value->empty()) Fail(L"--module needs a path");
        o.modulePath = *value;
      }
    } else if (option == L"--caption") {
      if (auto value = Value(option)) o.caption = *value;
    } else if (option == L"--email") {
      if (auto value = Value(option)) o.email = *value;
    } else if (option == L"--timeout") {
      if (auto value = Value(option)) {
        auto ms = ParseTimeout(*value);
        if (!ms) Fail(L"--timeout takes seconds, such as 30 or 0.5, not \"" + *value + L"\"");
        o.timeoutMs = ms.value_or(0);
      }
    } else if (option == L"--cancel-after" || option == L"--unit-after") {
      if (auto value = Value(option)) {
        auto ms = ParseMilliseconds(*value);
        if (!ms) Fail(option + L" takes milliseconds, not \"" + *value + L"\"");
        (option == L"--cancel-after" ? o.cancelAfterMs : o.unitAfterMs) = ms;
      }
    } else if (option == L"--client") {
      if (auto value = Value(option)) {
        auto client = ParseClient(*value);
        if (!client) Fail(L"--client takes google, office365, facebook or a number, not \"" + *value + L"\"");
        o.clientType = client.value_or(0);
        m_hasClient = true;
      }
    } else {
      Fail(L"unknown option " + option);
    }
  }

  void Positional(const std::wstring& argument) {
    HostOptions& o = m_result.options;
    if (o.command == HostCommand::kNone) {
      auto command = FindCommand(argument);
      if (!command) return Fail(L"unknown command \"" + argument + L"\"");
      o.command = *command;
    } else if (!m_hasUrl) {
      o.siteUrl = argument;
      m_hasUrl = true;
    } else {
      Fail(L"unexpected argument \"" + argument + L"\"");
    }
  }

  void Check() {
    const HostOptions& o = m_result.options;
    if (o.command == HostCommand::kNone) return Fail(L"no command given");
    if (!m_hasUrl) return Fail(std::wstring(CommandName(o.command)) + L" needs a site URL");
    for (const std::wstring& option : m_seen) {
      if (!Accepts(o.command, option)) {
        return Fail(option + L" does not go with " + CommandName(o.command));
      }
    }
    if (o.command == HostCommand::kThirdPartyToken && !m_hasClient) {
      Fail(L"third-party-token needs --client");
    }
  }

  const std::vector<std::wstring>& m_arguments;
  size_t m_next = 0;
  ParsedCommandLine m_result;
  std::vector<std::wstring> m_seen;
  bool m_hasUrl = false;
  bool m_hasClient = false;
};

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::wstring>& arguments) {
  return CParser(arguments).Run();
}

const wchar_t* CommandName(HostCommand command) {
  for (const CommandEntry& entry : kCommands) {
    if (entry.command == command) return entry.name;
  }
  return L"";
}

std::wstring UsageText() {
  return LR"(Usage: kxsso-host COMMAND SITE_URL [OPTIONS]

Loads kxSSO.dll, makes one request through its exports, and waits for the answer.

Commands:
  ticket SITE_URL [--force] [--oauth]
                          KXGetSSOTicket: the site's single-sign-on ticket
  support SITE_URL        KXIsSupportSSO: whether the site supports single sign-on
  site-type SITE_URL      KXCheckSiteType: what type of site it is
  zj-ticket SITE_URL [--email ADDRESS] [--oauth]
                          KXCheckZJTicket: sign in through the identity service
  third-party-token SITE_URL --client NAME
                          KXGetThirdPartyOAuthToken: sign in with google, office365, facebook,
                          or a client type number

Options:
  --module PATH           the kxSSO.dll to load (default: the one beside this program)
  --timeout SECONDS       give up when no answer came by then (default 300; 0 waits for ever)
  --parent                give the module a window of this program as the login dialog's owner
  --caption TEXT          call KXSSOSetDlgCaption with TEXT first
  --cancel-after MS       call KXSSOCancel for the request after MS milliseconds (ticket, support)
  --unit-after MS         call KXSSOUnit after MS milliseconds, then go on waiting
  --show-secrets          print tickets and tokens; by default only their lengths are printed
  --help                  this text

Every run ends with KXSSOUnit before the module is unloaded.

Exit codes:
  0  the answer came and was a success
  1  the answer came with a failure result (or came wrong)
  2  wrong arguments
  3  the module could not be loaded, or lacks one of its exports
  4  no answer within the time-out
  5  the export refused the request; no answer will come
  6  this program failed)";
}

}  // namespace kxhost
