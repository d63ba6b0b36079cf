// kxsso-host.exe: a small plug-in host for kxSSO.dll that uses only the public header. It makes
// one request through the module's exports, prints the answer and exits with a code that says how
// the request ended. Run it with --help for the commands.
#include <windows.h>

#include <ole2.h>

#include <exception>
#include <string>
#include <vector>

#include "console_text.h"
#include "exit_codes.h"
#include "host_options.h"
#include "run_command.h"
#include "sso_module.h"

namespace kxhost {
namespace {

// A plug-in host's user-interface thread is an OLE single-threaded apartment; the browser control
// of the login dialog expects one.
class COleApartment {
 public:
  COleApartment() : m_initialised(SUCCEEDED(::OleInitialize(nullptr))) {}
  ~COleApartment() {
    if (m_initialised) ::OleUninitialize();
  }
  COleApartment(const COleApartment&) = delete;
  COleApartment& operator=(const COleApartment&) = delete;

 private:
  bool m_initialised;
};

ExitCode Main(const std::vector<std::wstring>& arguments) {
  const ParsedCommandLine parsed = ParseCommandLine(arguments);
  if (!parsed.error.empty()) {
    PrintErrorLine(parsed.error);
    PrintErrorLine(L"run kxsso-host --help for the commands");
    return kExitUsage;
  }
  const HostOptions& options = parsed.options;
  if (options.help) {
    PrintLine(UsageText());
    return kExitSuccess;
  }
  COleApartment apartment;
  CSsoModule module;
  std::wstring error;
  if (!module.Load(options.modulePath.empty() ? DefaultModulePath() : options.modulePath, error)) {
    PrintErrorLine(error);
    return kExitModule;
  }
  PrintLine(L"loaded " + module.Path());
  return RunCommand(options, module.Exports());
}

}  // namespace
}  // namespace kxhost

int wmain(int argc, wchar_t** argv) {
  try {
    return kxhost::Main(std::vector<std::wstring>(argv + (argc > 0 ? 1 : 0), argv + argc));
  } catch (const std::exception& e) {
    const std::string what = e.what();
    kxhost::PrintErrorLine(L"failed: " + std::wstring(what.begin(), what.end()));
  } catch (...) {
    kxhost::PrintErrorLine(L"unexpected failure");
  }
  return kxhost::kExitInternal;
}
