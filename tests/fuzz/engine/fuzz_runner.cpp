/*
 * Runs a target's seeds and then mutants of them until the time is up, and reports the first input
 * that fails. RunTarget publishes each input in g_current through RunInput, which calls the target
 * inside GuardedCall. Failed checks and C++ exceptions come back as text and become test failures,
 * while structured exceptions go through CrashFilter to ReportCrash. A watchdog thread polls
 * g_current for inputs that run too long. Crashes and hangs end the process after the input has
 * been saved.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "fuzz/engine/fuzz_engine.h"
#include "support/fixtures.h"

namespace kx::fuzz {
namespace {

constexpr double kDefaultSeconds = 3;
// A hang guard, not a speed check: every input of the targets runs in well under a second, but
// at the start of the whole suite, with every test program starting under Wine at once, one ran
// past 10 s and took 53 ms when replayed.
constexpr DWORD kDefaultInputMs = 30000;
// Also the delay with which a hang may be noticed after its limit has passed.
constexpr DWORD kWatchdogPeriodMs = 250;
// Bounds the kept mutants, not the seeds: a target with more seeds than this still runs them all.
constexpr size_t kMaxCorpus = 512;
constexpr size_t kKeepOneIn = 8;
constexpr UINT kCrashExitCode = 3;
constexpr UINT kHangExitCode = 4;
constexpr USHORT kMaxFrames = 32;

// On success the call returns the length without the NUL, and for a short buffer the size it
// needs. A value of 1023 characters fits; one of 1024 returns 1025 and reads as empty, just like
// an unset variable.
std::string Environment(const char* name) {
  char buffer[1024];
  const DWORD length = ::GetEnvironmentVariableA(name, buffer, sizeof(buffer));
  return length > 0 && length < sizeof(buffer) ? std::string(buffer, length) : std::string();
}

struct COptions {
  uint64_t seed = 0;
  double seconds = kDefaultSeconds;
  DWORD inputMs = kDefaultInputMs;
  std::string replay;  // a saved input to run alone
};

COptions ReadOptions() {
  COptions options;
  const std::string seed = Environment("KX_FUZZ_SEED");
  if (!seed.empty()) {
    // Base 0 accepts 31 and 0x1F alike.
    options.seed = std::strtoull(seed.c_str(), nullptr, 0);
  } else {
    LARGE_INTEGER counter{};
    ::QueryPerformanceCounter(&counter);
    // The process id in the upper half separates test programs that read the same counter value
    // when started together.
    options.seed = static_cast<uint64_t>(counter.QuadPart) ^ (uint64_t{::GetCurrentProcessId()} << 32);
  }
  const std::string seconds = Environment("KX_FUZZ_SECONDS");
  // A value of 0 leaves no time for mutants, so only the seeds run.
  if (!seconds.empty()) options.seconds = std::strtod(seconds.c_str(), nullptr);
  const std::string inputMs = Environment("KX_FUZZ_INPUT_MS");
  if (!inputMs.empty()) options.inputMs = static_cast<DWORD>(std::strtoul(inputMs.c_str(), nullptr, 10));
  options.replay = Environment("KX_FUZZ_INPUT");
  return options;
}

// Its value feeds the random seed, so a different hash would change what a given KX_FUZZ_SEED
// replays. The cast stops bytes above 0x7F from sign-extending into the upper bits.
uint64_t NameHash(const std::string& name) {
  uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (const char ch : name) hash = (hash ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
  return hash;
}

// What the watchdog and the crash report need to know of the input that runs.
struct CCurrent {
  // This pointer and the seed are plain fields: RunTarget sets them before it starts the watchdog
  // thread and leaves them alone while that thread lives.
  const std::string* target = nullptr;
  uint64_t seed = 0;
  // Null while no input runs, which tells the watchdog to ignore the start time.
  std::atomic<const std::string*> input{nullptr};
  std::atomic<size_t> number{0};
  std::atomic<ULONGLONG> startedAt{0};
  std::atomic<DWORD> exceptionCode{0};
  std::atomic<uintptr_t> exceptionAddress{0};
  // The return addresses at the fault, seen from the filter, which runs on the faulting stack.
  void* frames[kMaxFrames] = {};
  USHORT frameCount = 0;
};
CCurrent g_current;  // NOLINT(cert-err58-cpp): constructing it cannot throw

// Returns the path, or a bracketed note when the file can't be created, so that a report is still
// printed.
std::string SaveInput(const std::string& target, uint64_t seed, size_t number, const std::string& input) {
  std::string folder = Environment("KX_FUZZ_OUT");
  if (folder.empty()) {
    char temp[MAX_PATH + 1] = {};
    ::GetTempPathA(MAX_PATH, temp);
    folder = temp;
  }
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  char name[128];
  // Target, seed and number form the name, so replaying the same failure overwrites its earlier
  // file.
  std::snprintf(name, sizeof(name), "kx-fuzz-%s-%016llx-%zu.bin", target.c_str(),
                static_cast<unsigned long long>(seed), number);
  const std::string path = folder + name;
  const HANDLE file =
      ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "(not saved: " + path + ")";
  DWORD written = 0;
  ::WriteFile(file, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
  ::CloseHandle(file);
  return path;
}

// Prints the report and gives its first line; frames, when given, follow it.
std::string Report(const char* what, const std::string& target, uint64_t seed, size_t number,
                   const std::string& input, const std::string& frames = {}) {
  // Saved first, because the line below names the path.
  const std::string path = SaveInput(target, seed, number, input);
  char seedText[32];
  std::snprintf(seedText, sizeof(seedText), "0x%016llx", static_cast<unsigned long long>(seed));
  const std::string line = std::string("[fuzz] ") + what + " in target " + target + ", seed " + seedText +
                           ", input " + std::to_string(number) + " (" + std::to_string(input.size()) +
                           " bytes), saved to " + path + "\n";
  const std::string text = line + frames + "[fuzz] replay: KX_FUZZ_SEED=" + seedText +
                           " (the same input number), or KX_FUZZ_INPUT=<that file>\n";
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
  return line;
}

// "module+0xoffset" of a code address, for a symboliser.
std::string Located(uintptr_t address) {
  // The module handle is its load address, so 0x140001234 in a module at 0x140000000 gives
  // +0x1234. An address outside any module leaves the handle null and prints as ? with the full
  // address.
  HMODULE module = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(address), &module);
  char name[MAX_PATH] = "?";
  if (module) ::GetModuleFileNameA(module, name, MAX_PATH);
  char text[MAX_PATH + 32];
  std::snprintf(text, sizeof(text), "%s+0x%llx", name,
                static_cast<unsigned long long>(address - reinterpret_cast<uintptr_t>(module)));
  return text;
}

// Ends the process after a crash or a hang: its heap and objects are no longer to be trusted, and
// destructors could hang on them.
[[noreturn]] void EndProcess(UINT code) {
  // TerminateProcess runs no exit handlers, so buffered output would be lost without these
  // flushes.
  std::fflush(stdout);
  std::fflush(stderr);
  ::TerminateProcess(::GetCurrentProcess(), code);
  // Keeps the noreturn promise for the compiler, which can't know that the call above does not
  // come back.
  std::abort();
}

// Runs in the handler, after the stack has been unwound to GuardedCall, so it can build strings
// here. Kept out of line so that they don't become part of that function's frame.
__attribute__((noinline)) void ReportCrash() {
  const DWORD code = g_current.exceptionCode.load();
  const std::string* input = g_current.input.load();
  char number[16];
  std::snprintf(number, sizeof(number), "0x%08lX", static_cast<unsigned long>(code));
  const std::string what =
      std::string("crash (exception ") + number + " at " + Located(g_current.exceptionAddress.load()) + ")";
  std::string frames;
  for (USHORT i = 0; i < g_current.frameCount; ++i)
    frames += "[fuzz]   on the stack: " + Located(reinterpret_cast<uintptr_t>(g_current.frames[i])) + "\n";
  Report(what.c_str(), *g_current.target, g_current.seed, g_current.number.load(),
         input ? *input : std::string(), frames);
  EndProcess(kCrashExitCode);
}

// Faults, not the exceptions that C++ and the debugger output use.
int CrashFilter(const EXCEPTION_POINTERS* pointers) {
  const DWORD code = pointers->ExceptionRecord->ExceptionCode;
  // The top four bits pick out error codes: an access violation, 0xC0000005, matches, while C++
  // exceptions of MSVC, 0xE06D7363, don't and go on to their catch. Misalignment is a warning
  // code, 0x80000002, and needs its own test.
  const bool error = (code & 0xF0000000u) == 0xC0000000u;
  if (!error && code != EXCEPTION_DATATYPE_MISALIGNMENT) return EXCEPTION_CONTINUE_SEARCH;
  g_current.exceptionCode = code;
  g_current.exceptionAddress = reinterpret_cast<uintptr_t>(pointers->ExceptionRecord->ExceptionAddress);
  // Must happen in the filter: once the handler runs, the faulting frames are gone. The fixed
  // array means that nothing is allocated while the fault is being handled.
  g_current.frameCount = ::RtlCaptureStackBackTrace(0, kMaxFrames, g_current.frames, nullptr);
  return EXCEPTION_EXECUTE_HANDLER;
}

struct CCall {
  const CTarget* target;
  const std::string* input;
  std::string failure;
};

void RunCall(void* context) {
  auto& call = *static_cast<CCall*>(context);
  // CCheckFailure derives from std::exception, so its handler has to come first. Nothing may be
  // thrown past this function, as its caller only deals with structured exceptions.
  try {
    call.target->run(*call.input);
  } catch (const CCheckFailure& failure) {
    // An empty text would count as success; KX_FUZZ_CHECK always appends the condition, so its
    // text is never empty.
    call.failure = failure.what();
  } catch (const std::exception& exception) {
    call.failure = std::string("a C++ exception left the reader: ") + exception.what();
  } catch (...) {
    call.failure = "an unknown C++ exception left the reader";
  }
}

// No C++ object lives here, so that a fault that unwinds to this frame leaves nothing half-done.
__attribute__((noinline)) void GuardedCall(void (*function)(void*), void* context) {
  __try {
    function(context);
  } __except (CrashFilter(GetExceptionInformation())) {
    ReportCrash();
  }
}

class CWatchdog {
 public:
  explicit CWatchdog(DWORD inputMs)
      : m_inputMs(inputMs), m_stop(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    // Started in the body, when m_inputMs and m_stop are set, because Watch reads both.
    m_thread = std::thread([this] { Watch(); });
  }
  // The order matters: the event wakes the thread, join waits for it to finish, and only then may
  // the handle it waits on be closed.
  ~CWatchdog() {
    ::SetEvent(m_stop);
    m_thread.join();
    ::CloseHandle(m_stop);
  }
  CWatchdog(const CWatchdog&) = delete;
  CWatchdog& operator=(const CWatchdog&) = delete;

 private:
  void Watch() {
    // The wait is both the polling pause and the stop signal, so the destructor doesn't have to
    // sit out a full period.
    while (::WaitForSingleObject(m_stop, kWatchdogPeriodMs) == WAIT_TIMEOUT) {
      // The input is read before its start time, the reverse of the order in RunInput. If a new
      // input starts in between, the time is the newer one, which can only make the age smaller
      // and so raises no false hang.
      const std::string* input = g_current.input.load();
      const ULONGLONG started = g_current.startedAt.load();
      if (input == nullptr || ::GetTickCount64() - started <= m_inputMs) continue;
      char what[64];
      std::snprintf(what, sizeof(what), "hang (over %lu ms)", static_cast<unsigned long>(m_inputMs));
      Report(what, *g_current.target, g_current.seed, g_current.number.load(), *input);
      EndProcess(kHangExitCode);
    }
  }

  DWORD m_inputMs;
  HANDLE m_stop;
  std::thread m_thread;
};

// Runs one input; the failure text of a check, empty when all held.
std::string RunInput(const CTarget& target, const std::string& input, size_t number) {
  CCall call{&target, &input, {}};
  g_current.number = number;
  g_current.startedAt = ::GetTickCount64();
  // Published last, so that a watchdog that sees the input also sees its number and start time.
  g_current.input = &input;
  GuardedCall(&RunCall, &call);
  // Withdrawn before the caller changes or frees the string; the time spent on mutating and
  // reporting is not counted either.
  g_current.input = nullptr;
  return call.failure;
}

}  // namespace

CRunStats RunTarget(const CTarget& target) {
  const COptions options = ReadOptions();
  CRunStats stats;
  stats.seed = options.seed;
  g_current.target = &target.name;
  g_current.seed = options.seed;
  std::printf("[fuzz] %s: seed 0x%016llx (KX_FUZZ_SEED replays), %.1f s, %lu ms per input at most\n",
              target.name.c_str(), static_cast<unsigned long long>(options.seed), options.seconds,
              static_cast<unsigned long>(options.inputMs));
  std::fflush(stdout);
  // Declared after g_current is filled, since its thread reads it; each return below stops and
  // joins that thread.
  const CWatchdog watchdog(options.inputMs);

  if (!options.replay.empty()) {
    const std::string input =
        kx::test::ReadFileBytes(std::wstring(options.replay.begin(), options.replay.end()));
    const ULONGLONG started = ::GetTickCount64();
    const std::string failure = RunInput(target, input, 0);
    std::printf("[fuzz] %s: the input of %zu bytes ran in %llu ms\n", target.name.c_str(), input.size(),
                static_cast<unsigned long long>(::GetTickCount64() - started));
    if (!failure.empty()) ADD_FAILURE() << Report(failure.c_str(), target.name, options.seed, 0, input);
    stats.inputs = 1;
    return stats;
  }

  std::vector<std::string> corpus = target.seeds;
  for (std::string& file : SeedFiles(target.name)) corpus.push_back(std::move(file));
  stats.seedInputs = corpus.size();
  EXPECT_FALSE(corpus.empty()) << target.name << " has no seed";
  // The seeds as they are, regression inputs among them.
  for (const std::string& seed : corpus) {
    // The count so far serves as the input's number: five seeds are 0 to 4 and the first mutant is
    // 5. Seeds are not cut to maxSize.
    const std::string failure = RunInput(target, seed, stats.inputs);
    if (!failure.empty()) {
      ADD_FAILURE() << Report(failure.c_str(), target.name, options.seed, stats.inputs, seed);
      return stats;
    }
    ++stats.inputs;
  }
  // The loop below indexes the corpus, which needs at least one entry; EXPECT_FALSE above only
  // records the failure and goes on.
  if (corpus.empty()) return stats;

  // Mixing in the name gives targets that share a seed different sequences. A replay also needs
  // the same seeds in the same order, since the corpus size steers the draws.
  CRandom random(options.seed ^ NameHash(target.name));
  CMutator mutator(random, target);
  const size_t seedCount = corpus.size();
  // Taken after the seeds have run, so the time budget is for mutants alone. The clock never feeds
  // the random numbers, so a longer run only adds inputs at the end.
  const ULONGLONG start = ::GetTickCount64();
  const auto budgetMs = static_cast<ULONGLONG>(options.seconds * 1000);
  while (::GetTickCount64() - start < budgetMs) {
    // Valid only until the corpus changes below: push_back may move the strings, and a replacement
    // may overwrite this one.
    const std::string& base = corpus[random.Below(corpus.size())];
    const std::string input = mutator.Mutate(base, corpus);
    const std::string failure = RunInput(target, input, stats.inputs);
    if (!failure.empty()) {
      ADD_FAILURE() << Report(failure.c_str(), target.name, options.seed, stats.inputs, input);
      return stats;
    }
    ++stats.inputs;
    // Some mutants become bases, so that mutations stack up over the run.
    if (random.OneIn(kKeepOneIn)) {
      // With 10 seeds the corpus grows to 512 entries, after which a kept mutant replaces one of
      // 10 to 511. Seeds are never overwritten, and with 512 or more of them no mutant is kept.
      if (corpus.size() < kMaxCorpus)
        corpus.push_back(input);
      else if (seedCount < kMaxCorpus)
        corpus[seedCount + random.Below(kMaxCorpus - seedCount)] = input;
    }
  }
  std::printf("[fuzz] %s: %zu inputs (%zu seeds), seed 0x%016llx\n", target.name.c_str(), stats.inputs,
              stats.seedInputs, static_cast<unsigned long long>(options.seed));
  std::fflush(stdout);
  return stats;
}

}  // namespace kx::fuzz
