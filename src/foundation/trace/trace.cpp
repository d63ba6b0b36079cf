#include "foundation/trace/trace.h"

#include <atomic>
#include <cstdio>

#include "platform/module.h"
#include "platform/unique_resource.h"

namespace {

using TraceEntry = int(__cdecl*)(unsigned int level, const char* moduleTag, int reserved, const char* text);

constexpr const wchar_t kTraceLibraryName[] = L"tvotraceX64.dll";
constexpr const char kModuleTag[] = "ROZ";
constexpr size_t kPieceLimit = 2047;  // the trace library takes at most this many characters a call
constexpr DWORD kAccessViolation = 0xC0000005;
constexpr unsigned int kLevelInfo = 1;
constexpr unsigned int kLevelDetail = 2;
constexpr unsigned int kLevelWarning = 4;
constexpr unsigned int kLevelError = 8;

// Written only while the library is loaded or unloaded; atomics keep the unlocked reads defined.
std::atomic<HMODULE> g_hTvoTracer{nullptr};
std::atomic<TraceEntry> g_pfnTVOTRACEA{nullptr};
std::atomic<TraceEntry> g_pfnTvoTraceResident{nullptr};
std::atomic<bool> g_bRetriedInit{false};

unsigned int Low32(const void* p) { return static_cast<unsigned int>(reinterpret_cast<uintptr_t>(p)); }

void SendPiece(unsigned int level, const char* piece) {
  if (TraceEntry resident = g_pfnTvoTraceResident.load()) {
    resident(level, kModuleTag, 0, piece);
  } else if (TraceEntry plain = g_pfnTVOTRACEA.load()) {
    plain(level, nullptr, 0, piece);
  } else {
    std::string text = "Trace lib invalid\n";
    text += piece;
    ::OutputDebugStringA(text.c_str());
  }
}

void BuildAndSend(unsigned int level, const char* prefix, const TraceVarPair* const* pairs) {
  std::string line;
  if (prefix) {
    line += prefix;
    line += ' ';
  }
  for (; *pairs; ++pairs) {
    const TraceVarPair& pair = **pairs;
    if (pair.m_pszName) {
      line += pair.m_pszName;
      line += '=';
    }
    if (pair.m_pValue) line += pair.m_pValue->Text();
    line += ',';
  }
  line += '\n';

  if (!g_pfnTvoTraceResident.load() && !g_pfnTVOTRACEA.load() && !g_bRetriedInit.exchange(true)) {
    InitTVOTRACER();
  }

  size_t offset = 0;
  while (line.size() - offset > kPieceLimit) {
    SendPiece(level, line.substr(offset, kPieceLimit).c_str());
    offset += kPieceLimit;
  }
  SendPiece(level, line.c_str() + offset);
}

int AccessViolationFilter(DWORD code) {
  if (code == kAccessViolation) {
    ::OutputDebugStringA("caught AV as expected.");
    return EXCEPTION_EXECUTE_HANDLER;
  }
  ::OutputDebugStringA("didn't catch AV, unexpected.");
  return EXCEPTION_CONTINUE_SEARCH;
}

void OnAccessViolation() {
  if (!IsKXDebugMode()) return;
  wchar_t host[MAX_PATH + 1] = {};
  ::GetModuleFileNameW(nullptr, host, MAX_PATH);
  ::MessageBoxW(nullptr, L"AV exception occured!", host, MB_OK);
}

// Holds no object with a destructor, so that the structured guard can stand here.
__attribute__((noinline)) void GuardedTrace(unsigned int level, const char* prefix,
                                            const TraceVarPair* const* pairs) {
  __try {
    BuildAndSend(level, prefix, pairs);
  } __except (AccessViolationFilter(GetExceptionCode())) {
    OnAccessViolation();
  }
}

// Loads the library at start-up and unloads it when the module's globals are destroyed.
struct CTraceLibraryLifetime {
  CTraceLibraryLifetime() noexcept {
    try {
      InitTVOTRACER();
    } catch (...) {
      // Without memory the library stays unloaded and lines go to the debugger.
      ::OutputDebugStringW(L"InitTVOTRACER: out of memory\n");
    }
    ::OutputDebugStringW(L"TAVROLOGInitialize\n");
  }
  ~CTraceLibraryLifetime() {
    UninitTVOTRACER();
    ::OutputDebugStringW(L"~TAVROLOGInitialize\n");
  }
};
__attribute__((init_priority(200))) CTraceLibraryLifetime g_traceLibraryLifetime;

}  // namespace

#define KX_PAIR_LIST {p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, nullptr}

// The four levelled entry points differ only in their level.
#define KX_DEFINE_TRACE_ENTRY(name, level)                                                                  \
  void name(const TraceVarPair* p1, const TraceVarPair* p2, const TraceVarPair* p3, const TraceVarPair* p4, \
            const TraceVarPair* p5, const TraceVarPair* p6, const TraceVarPair* p7, const TraceVarPair* p8, \
            const TraceVarPair* p9, const TraceVarPair* p10) {                                              \
    const TraceVarPair* pairs[] = KX_PAIR_LIST;                                                             \
    GuardedTrace(level, "", pairs);                                                                         \
  }
KX_DEFINE_TRACE_ENTRY(TraceInfo, kLevelInfo)
KX_DEFINE_TRACE_ENTRY(TraceDetail, kLevelDetail)
KX_DEFINE_TRACE_ENTRY(TraceWarning, kLevelWarning)
KX_DEFINE_TRACE_ENTRY(TraceError, kLevelError)
#undef KX_DEFINE_TRACE_ENTRY

void TraceDetailPrefixed(const char* prefix, const TraceVarPair* p1, const TraceVarPair* p2,
                         const TraceVarPair* p3, const TraceVarPair* p4, const TraceVarPair* p5,
                         const TraceVarPair* p6, const TraceVarPair* p7, const TraceVarPair* p8,
                         const TraceVarPair* p9, const TraceVarPair* p10) {
  const TraceVarPair* pairs[] = KX_PAIR_LIST;
  GuardedTrace(kLevelDetail, prefix ? prefix : "", pairs);
}
#undef KX_PAIR_LIST

void TraceMessageA(unsigned int /*level*/, const char* message, const TraceVarPair* p1,
                   const TraceVarPair* p2, const TraceVarPair* p3, const TraceVarPair* p4,
                   const TraceVarPair* p5, const TraceVarPair* p6, const TraceVarPair* p7,
                   const TraceVarPair* p8, const TraceVarPair* p9) {
  CVarAdapter value(message);
  TraceVarPair first{nullptr, &value};
  TraceDetail(&first, p1, p2, p3, p4, p5, p6, p7, p8, p9);
}

void TraceMessageW(unsigned int /*level*/, const wchar_t* message, const TraceVarPair* p1,
                   const TraceVarPair* p2, const TraceVarPair* p3, const TraceVarPair* p4,
                   const TraceVarPair* p5, const TraceVarPair* p6, const TraceVarPair* p7,
                   const TraceVarPair* p8, const TraceVarPair* p9) {
  CVarAdapter value(message);
  TraceVarPair first{nullptr, &value};
  TraceDetail(&first, p1, p2, p3, p4, p5, p6, p7, p8, p9);
}

CAutoFunTrace::CAutoFunTrace(const char* functionName, const TraceVarPair* p1, const TraceVarPair* p2,
                             const TraceVarPair* p3, const TraceVarPair* p4, const TraceVarPair* p5,
                             const TraceVarPair* p6, const TraceVarPair* p7, const TraceVarPair* p8,
                             const TraceVarPair* p9, const TraceVarPair* p10)
    : m_strName(functionName ? functionName : "") {
  TraceDetailPrefixed(("--> " + m_strName).c_str(), p1, p2, p3, p4, p5, p6, p7, p8, p9, p10);
}

CAutoFunTrace::CAutoFunTrace(const wchar_t* functionName, const TraceVarPair* p1, const TraceVarPair* p2,
                             const TraceVarPair* p3, const TraceVarPair* p4, const TraceVarPair* p5,
                             const TraceVarPair* p6, const TraceVarPair* p7, const TraceVarPair* p8,
                             const TraceVarPair* p9, const TraceVarPair* p10)
    : m_strName(CVarAdapter(functionName).Text()) {
  TraceDetailPrefixed(("--> " + m_strName).c_str(), p1, p2, p3, p4, p5, p6, p7, p8, p9, p10);
}

CAutoFunTrace::~CAutoFunTrace() { TraceDetailPrefixed(("<-- " + m_strName).c_str()); }

CAutoFunTraceEx::CAutoFunTraceEx(unsigned int level, const char* functionName, const TraceVarPair* p1,
                                 const TraceVarPair* p2, const TraceVarPair* p3, const TraceVarPair* p4,
                                 const TraceVarPair* p5, const TraceVarPair* p6, const TraceVarPair* p7,
                                 const TraceVarPair* p8, const TraceVarPair* p9, const TraceVarPair* p10)
    : m_nLevel(level), m_strName(functionName ? functionName : "") {
  TraceDetailPrefixed(("--> " + m_strName).c_str(), p1, p2, p3, p4, p5, p6, p7, p8, p9, p10);
}

CAutoFunTraceEx::~CAutoFunTraceEx() { TraceDetailPrefixed(("<-- " + m_strName).c_str()); }

void InitTVOTRACER() {
  std::wstring modulePath;
  if (!g_hTvoTracer.load()) {
    HMODULE self = kx::platform::ModuleOfThisCode();
    modulePath = kx::platform::ModuleFilePath(self);
    std::wstring folder = kx::platform::ModuleFolder(self);
    if (!folder.empty()) {
      HMODULE library =
          ::LoadLibraryExW((folder + kTraceLibraryName).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
      if (library) {
        g_pfnTVOTRACEA = kx::platform::GetProc<TraceEntry>(library, "TVOTRACERAWA");
        g_pfnTvoTraceResident = kx::platform::GetProc<TraceEntry>(library, "TVOTRACERAWA_RESIDENT");
        g_hTvoTracer = library;
      }
    }
  }
  char line[1024];
  std::snprintf(line, sizeof(line),
                "ZRTvf70643 InitTVOTRACER: g_pfnTVOTRACEA=0x%08X, g_pfnTvoTraceResident=0x%08X, "
                "g_hTvoTracer=0x%08X, szInstancePath=%s\r\n",
                Low32(reinterpret_cast<const void*>(g_pfnTVOTRACEA.load())),
                Low32(reinterpret_cast<const void*>(g_pfnTvoTraceResident.load())),
                Low32(g_hTvoTracer.load()), CVarAdapter(modulePath.c_str()).Text().c_str());
  ::OutputDebugStringA(line);
}

void UninitTVOTRACER() {
  char line[1024];
  std::snprintf(line, sizeof(line),
                "ZRTvf70643 UninitTVOTRACER: g_pfnTVOTRACEA=0x%08X, g_pfnTvoTraceResident=0x%08X, "
                "g_hTvoTracer=0x%08X\r\n",
                Low32(reinterpret_cast<const void*>(g_pfnTVOTRACEA.load())),
                Low32(reinterpret_cast<const void*>(g_pfnTvoTraceResident.load())),
                Low32(g_hTvoTracer.load()));
  ::OutputDebugStringA(line);
  g_pfnTVOTRACEA = nullptr;
  g_pfnTvoTraceResident = nullptr;
  kx::platform::CModuleHandle library(g_hTvoTracer.exchange(nullptr));
  // At process exit the library may already be gone; unloading it then gains nothing.
  if (kx::platform::IsProcessEnding()) library.Release();
}

bool IsKXDebugMode() {
  wchar_t value[261] = {};
  DWORD got = ::GetEnvironmentVariableW(L"KXDebugMode", value, 261);
  return got > 0 && got < 261 && value[0] == L'1';
}

namespace kx::trace {

std::string Hex(unsigned long value) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%08lX", value);
  return text;
}

void Line(unsigned int level, const char* message, const CNamedVar* const* vars, size_t count) {
  CVarAdapter text(message);
  TraceVarPair first{nullptr, &text};
  const TraceVarPair* pairs[11] = {&first};
  for (size_t i = 0; i < count && i < 9; ++i) pairs[i + 1] = vars[i]->Pair();
  switch (level) {
    case kLevelInfo:
      TraceInfo(pairs[0], pairs[1], pairs[2], pairs[3], pairs[4], pairs[5], pairs[6], pairs[7], pairs[8],
                pairs[9]);
      break;
    case kLevelWarning:
      TraceWarning(pairs[0], pairs[1], pairs[2], pairs[3], pairs[4], pairs[5], pairs[6], pairs[7], pairs[8],
                   pairs[9]);
      break;
    case kLevelError:
      TraceError(pairs[0], pairs[1], pairs[2], pairs[3], pairs[4], pairs[5], pairs[6], pairs[7], pairs[8],
                 pairs[9]);
      break;
    default:
      TraceDetail(pairs[0], pairs[1], pairs[2], pairs[3], pairs[4], pairs[5], pairs[6], pairs[7], pairs[8],
                  pairs[9]);
      break;
  }
}

bool FailedHr(HRESULT hr, const char* expression, const char* function) {
  if (SUCCEEDED(hr)) return false;
  std::string message = std::string(function) + ": " + expression;
  Message(kLevelError, message.c_str(), CNamedVar("hr", Hex(static_cast<unsigned long>(hr))));
  return true;
}

bool FailedWin32(bool ok, const char* expression, const char* function) {
  if (ok) return false;
  DWORD error = ::GetLastError();
  std::string message = std::string(function) + ": " + expression;
  Message(kLevelError, message.c_str(), CNamedVar("GetLastError", error));
  ::SetLastError(error);
  return true;
}

}  // namespace kx::trace
