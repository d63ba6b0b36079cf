#include "chromium.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <vector>

#include "spki_hash.h"
#include "utf8.h"
#include "wine_paths.h"

namespace kx::devtools {
namespace {

constexpr char kDefaultChromium[] = "/usr/bin/chromium";
constexpr wchar_t kVisibleSwitch[] = L"KX_BROWSER_VISIBLE";
constexpr wchar_t kHostMapVariable[] = L"KX_BROWSER_HOST_MAP";
constexpr wchar_t kPortFile[] = L"DevToolsActivePort";
constexpr char kBrowserPathPrefix[] = "/devtools/browser/";
constexpr DWORD kStartTimeoutMs = 30000;
constexpr DWORD kStopTimeoutMs = 15000;
constexpr DWORD kCloseReplyTimeoutMs = 5000;
constexpr DWORD kPollMs = 50;

// Runs beside Chromium: ends it once this process has stopped beating (however it ended), and
// removes the profile folder once Chromium has ended. Arguments: folder, command. Wine offers no
// way to watch a Windows process from Linux (its server opens every file, /proc/self included),
// so this process touches a file in the folder while it holds Chromium.
constexpr char kWatchdog[] =
    "dir=$1; shift; beat=\"$dir/kx-heartbeat\"; "
    "\"$@\" </dev/null >/dev/null 2>&1 & browser=$!; "
    "while kill -0 $browser 2>/dev/null; do "
    "if [ $(( $(date +%s) - $(stat -c %Y \"$beat\" 2>/dev/null || echo 0) )) -gt 5 ]; then "
    "kill $browser; sleep 3; kill -9 $browser 2>/dev/null; break; fi; "
    "sleep 0.5; done; "
    "wait $browser; rm -rf \"$dir\"";
constexpr wchar_t kHeartbeatFile[] = L"kx-heartbeat";
constexpr DWORD kHeartbeatMs = 1000;

std::wstring QuoteArgument(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"')
      quoted.append(backslashes * 2 + 1, L'\\');
    else
      quoted.append(backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

std::wstring EnvironmentValue(const wchar_t* name) {
  wchar_t value[MAX_PATH * 2];
  DWORD length = ::GetEnvironmentVariableW(name, value, ARRAYSIZE(value));
  if (length == 0 || length >= ARRAYSIZE(value)) return {};
  return std::wstring(value, length);
}

bool FolderExists(const std::wstring& folder) {
  DWORD attributes = ::GetFileAttributesW(folder.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring NewDataFolder() {
  static std::atomic<unsigned> counter{0};
  wchar_t temp[MAX_PATH + 1];
  DWORD length = ::GetTempPathW(ARRAYSIZE(temp), temp);
  if (length == 0 || length > MAX_PATH) return {};
  std::wstring folder = std::wstring(temp, length) + L"kx-chromium-" +
                        std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) + L"-" +
                        std::to_wstring(::GetTickCount64()) + L"\\";
  return ::CreateDirectoryW(folder.c_str(), nullptr) ? folder : std::wstring();
}

// The target's WebSocket path from a ws://host:port/path URL.
std::wstring PathOfWebSocketUrl(const std::string& url) {
  size_t scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  size_t path = url.find('/', scheme + 3);
  return path == std::string::npos ? std::wstring() : Utf8ToWide(url.substr(path));
}

}  // namespace

namespace {

bool IsHostName(const std::string& text) {
  return !text.empty() && text.size() <= 253 &&
         text.find_first_not_of(
             "abcdefghijklmnopqrstuvwxyz"
             "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-") == std::string::npos;
}

bool IsLoopbackTarget(const std::string& text) {
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon + 1 == text.size() || text.size() - colon > 6) return false;
  if (text.find_first_not_of("0123456789", colon + 1) != std::string::npos) return false;
  if (std::stoul(text.substr(colon + 1)) > 65535) return false;
  const std::string address = text.substr(0, colon);
  if (address == "localhost") return true;
  if (address.rfind("127.", 0) != 0) return false;
  int dots = 0;
  for (char c : address) {
    if (c == '.')
      ++dots;
    else if (c < '0' || c > '9')
      return false;
  }
  return dots == 3 && address.find("..") == std::string::npos && address.back() != '.';
}

}  // namespace

std::vector<CHostMapping> ParseHostMap(const std::string& text) {
  std::vector<CHostMapping> mappings;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string entry = text.substr(start, end - start);
    const size_t equals = entry.find('=');
    if (equals != std::string::npos) {
      CHostMapping mapping{entry.substr(0, equals), entry.substr(equals + 1)};
      if (IsHostName(mapping.name) && IsLoopbackTarget(mapping.target))
        mappings.push_back(std::move(mapping));
    }
    start = end + 1;
  }
  return mappings;
}

std::wstring ChromiumArguments(const std::string& unixDataFolder, const std::string& spkiHash, bool asRoot,
                               bool visible, const std::vector<CHostMapping>& hostMap) {
  // The first rule that matches a name wins: the mapped names, then nothing but loopback.
  std::string resolverRules;
  for (const CHostMapping& mapping : hostMap)
    resolverRules += "MAP " + mapping.name + " " + mapping.target + ", ";
  resolverRules += "MAP * ~NOTFOUND, EXCLUDE localhost, EXCLUDE 127.0.0.1, EXCLUDE 127.0.0.2";
  std::vector<std::string> flags = {
      "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--user-data-dir=" + unixDataFolder,
      "--remote-debugging-port=0",
      // Nothing but loopback resolves, so that no page of a test reaches the network.
      "--host-resolver-rules=" + resolverRules,
      // Frames stay in the page's own session, as in a browser control's one process.
      "--disable-features=IsolateOrigins,site-per-process", "--disable-site-isolation-trials"};
  if (!visible) flags.insert(flags.begin(), "--headless");
  if (asRoot) flags.push_back("--no-sandbox");
  if (!spkiHash.empty()) flags.push_back("--ignore-certificate-errors-spki-list=" + spkiHash);
  flags.push_back("about:blank");
  std::wstring line;
  for (const std::string& flag : flags) line += L" " + QuoteArgument(Utf8ToWide(flag));
  return line;
}

std::shared_ptr<CChromium> CChromium::Acquire() {
  static std::mutex lock;
  static std::weak_ptr<CChromium> current;
  std::lock_guard guard(lock);
  if (std::shared_ptr<CChromium> running = current.lock()) return running;
  std::shared_ptr<CChromium> started(new CChromium());
  if (!started->Start()) return nullptr;
  current = started;
  return started;
}

CChromium::~CChromium() { Stop(); }

bool CChromium::Start() {
  m_dataFolder = NewDataFolder();
  if (m_dataFolder.empty()) return false;
  std::string unixFolder = UnixPathOf(m_dataFolder.substr(0, m_dataFolder.size() - 1));
  if (unixFolder.empty()) return false;
  // The first beat comes before Chromium, so that the watchdog never sees a folder without one.
  if (!Beat()) return false;
  m_stopBeating.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!m_stopBeating) return false;
  m_heartbeat = std::thread([this] {
    while (::WaitForSingleObject(m_stopBeating.Get(), kHeartbeatMs) == WAIT_TIMEOUT) Beat();
  });

  std::wstring chromium = EnvironmentValue(L"KX_CHROMIUM");
  if (chromium.empty()) chromium = Utf8ToWide(kDefaultChromium);
  std::wstring command =
      L"/bin/sh -c " + QuoteArgument(Utf8ToWide(kWatchdog)) + L" kx-chromium-watchdog " +
      QuoteArgument(Utf8ToWide(unixFolder)) + L" " + QuoteArgument(chromium) +
      ChromiumArguments(unixFolder, TestKeySpkiHash(), RunsAsRoot(), EnvironmentValue(kVisibleSwitch) == L"1",
                        ParseHostMap(WideToUtf8(EnvironmentValue(kHostMapVariable))));
  STARTUPINFOW startup{sizeof(startup)};
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &process))
    return false;
  // Wine gives no handles for a Linux process; the watchdog and the endpoint tell its state.
  const kx::platform::CHandle thread(process.hThread);
  const kx::platform::CHandle child(process.hProcess);

  const std::wstring portFile = m_dataFolder + kPortFile;
  ULONGLONG deadline = ::GetTickCount64() + kStartTimeoutMs;
  while (::GetTickCount64() < deadline) {
    if (!FolderExists(m_dataFolder)) return false;  // Chromium ended at once
    std::optional<std::string> content = ReadWholeFile(portFile);
    size_t newline = content ? content->find('\n') : std::string::npos;
    if (newline != std::string::npos && content->find(kBrowserPathPrefix, newline) == newline + 1) {
      std::string path = content->substr(newline + 1);
      path = path.substr(0, path.find_first_of("\r\n"));
      m_port = static_cast<INTERNET_PORT>(std::stoul(content->substr(0, newline)));
      return m_browser.Open(m_port, Utf8ToWide(path), {});
    }
    ::Sleep(kPollMs);
  }
  return false;
}

bool CChromium::Beat() const {
  const kx::platform::CHandle file(::CreateFileW((m_dataFolder + kHeartbeatFile).c_str(), GENERIC_WRITE,
                                                 FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                                                 FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  return ::WriteFile(file.Get(), "1", 1, &written, nullptr) != FALSE;
}

void CChromium::Stop() {
  if (m_dataFolder.empty()) return;
  if (m_browser.IsOpen()) m_browser.Call("Browser.close", Json::objectValue, kCloseReplyTimeoutMs);
  m_browser.Close();
  if (m_stopBeating) ::SetEvent(m_stopBeating.Get());
  if (m_heartbeat.joinable()) m_heartbeat.join();
  // The watchdog removes the folder once Chromium has ended.
  ULONGLONG deadline = ::GetTickCount64() + kStopTimeoutMs;
  while (FolderExists(m_dataFolder) && ::GetTickCount64() < deadline) ::Sleep(kPollMs);
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(m_dataFolder), ignored);
  m_dataFolder.clear();
}

std::optional<CTarget> CChromium::NewPage() {
  std::optional<std::string> body = HttpRequest(m_port, L"PUT", L"/json/new?about:blank");
  if (!body) return std::nullopt;
  Json::Value target;
  Json::CharReaderBuilder builder;
  std::string errors;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  if (!reader->parse(body->data(), body->data() + body->size(), &target, &errors) || !target.isObject())
    return std::nullopt;
  CTarget result{target.get("id", "").asString(),
                 PathOfWebSocketUrl(target.get("webSocketDebuggerUrl", "").asString())};
  if (result.id.empty() || result.path.empty()) return std::nullopt;
  return result;
}

void CChromium::ClosePage(const std::string& id) {
  HttpRequest(m_port, L"GET", L"/json/close/" + Utf8ToWide(id));
}

}  // namespace kx::devtools
