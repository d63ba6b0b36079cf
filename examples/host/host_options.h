// The command line of kxsso-host.exe: one command, the site URL, and options in any order.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace kxhost {

enum class HostCommand { kNone, kTicket, kSupport, kSiteType, kZJTicket, kThirdPartyToken };

struct HostOptions {
  bool help = false;
  HostCommand command = HostCommand::kNone;
  std::wstring siteUrl;
  std::wstring modulePath;   // empty: kxSSO.dll beside this program
  DWORD timeoutMs = 300000;  // 0: wait for ever
  bool parentWindow = false;
  bool showSecrets = false;
  std::optional<std::wstring> caption;
  std::optional<DWORD> cancelAfterMs;
  std::optional<DWORD> unitAfterMs;
  // Command options.
  bool force = false;
  bool useOAuth = false;
  std::optional<std::wstring> email;  // absent: NULL
  int clientType = 0;
};

struct ParsedCommandLine {
  HostOptions options;
  std::wstring error;  // empty when the arguments are right
};

// Reads the arguments that follow the program's name.
ParsedCommandLine ParseCommandLine(const std::vector<std::wstring>& arguments);

std::wstring UsageText();

// The command's name as typed, for messages.
const wchar_t* CommandName(HostCommand command);

}  // namespace kxhost
