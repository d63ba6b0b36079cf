// What may go to a browser, and how a URL becomes one command-line argument.
#include "network/browser/launch_args.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/unique_resource.h"

namespace {

using kx::network::IsWebUrl;
using kx::network::QuoteCommandLineArgument;

TEST(IsWebUrl, AcceptsOnlyAbsoluteHttpAndHttpsUrls) {
  const struct {
    const wchar_t* url;
    bool accepted;
  } cases[] = {
      {L"http://localhost/", true},
      {L"https://127.0.0.1:8443/acme/page?a=1&b=two words#top", true},
      {L"HTTPS://Example.COM", true},
      {L"http://host/a\\b", true},
      {L"C:\\Windows\\System32\\calc.exe", false},
      {L"\\\\server\\share\\setup.exe", false},
      {L"--renderer-cmd-prefix=calc", false},
      {L"file:///C:/Windows/win.ini", false},
      {L"javascript:alert(1)", false},
      {L"ftp://host/", false},
      {L"http:/host", false},
      {L"http://", false},
      {L"http:///path", false},
      {L"http://\\\\server\\share", false},
      {L"http://host/\" --no-sandbox \"", false},
      {L"http://host/\r\nline", false},
      {L" http://host/", false},
      {L"", false},
      {nullptr, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsWebUrl(c.url), c.accepted) << (c.url ? c.url : L"(null)");
}

TEST(QuoteCommandLineArgument, ReadsBackAsExactlyTheOneArgument) {
  const std::wstring texts[] = {
      L"http://host/a b --switch", L"trailing\\", L"trailing\\\\", L"quote\"inside",
      L"backslash\\\"quote",       L"",           L"tab\there",
  };
  for (const std::wstring& text : texts) {
    const std::wstring commandLine = L"program.exe " + QuoteCommandLineArgument(text);
    int count = 0;
    LPWSTR* args = ::CommandLineToArgvW(commandLine.c_str(), &count);
    const kx::platform::CLocalMem argsOwner(args);
    ASSERT_NE(args, nullptr);
    const std::vector<std::wstring> parsed(args, args + count);
    ASSERT_EQ(parsed.size(), 2u) << commandLine;
    EXPECT_EQ(parsed[1], text) << commandLine;
  }
}

}  // namespace
