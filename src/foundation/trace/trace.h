// Tracing: every line goes to the optional trace library beside the module, else to the debugger
// output. Tracing never fails and never changes the caller's state; an access violation inside it
// is swallowed. Callable from any thread.
//
// Line shapes (every pair ends with a comma):
//   "--> Name a=1,b=x,\n"   scope entry        "<-- Name \n"   scope exit
//   " message,a=1,\n"       info, detail, warning and error lines
//
// Secrets are never traced: pass their lengths, or a text made safe by MaskLogText.
#pragma once

#include <windows.h>

#include <string>

// One traced value, held as narrow text.
class CVarAdapter {
 public:
  CVarAdapter(int value);               // NOLINT(google-explicit-constructor)
  CVarAdapter(long value);              // NOLINT(google-explicit-constructor)
  CVarAdapter(unsigned int value);      // NOLINT(google-explicit-constructor)
  CVarAdapter(unsigned long value);     // NOLINT(google-explicit-constructor)
  CVarAdapter(__int64 value);           // NOLINT(google-explicit-constructor)
  CVarAdapter(unsigned __int64 value);  // NOLINT(google-explicit-constructor)
  CVarAdapter(char value);              // NOLINT(google-explicit-constructor)
  CVarAdapter(bool value);              // NOLINT(google-explicit-constructor)
  CVarAdapter(const void* value);       // NOLINT(google-explicit-constructor)
  CVarAdapter(double value, int precision);
  CVarAdapter(const char* text);                                        // NOLINT(google-explicit-constructor)
  CVarAdapter(const wchar_t* text);                                     // NOLINT(google-explicit-constructor)
  CVarAdapter(const GUID& guid);                                        // NOLINT(google-explicit-constructor)
  CVarAdapter(const std::string& text) : CVarAdapter(text.c_str()) {}   // NOLINT
  CVarAdapter(const std::wstring& text) : CVarAdapter(text.c_str()) {}  // NOLINT
  virtual ~CVarAdapter();

  const std::string& Text() const noexcept { return m_strText; }

 private:
  std::string m_strText;
};

// One named trace argument. The name is the caller's expression text; either member may be NULL.
struct TraceVarPair {
  const char* m_pszName;
  CVarAdapter* m_pValue;
};

// Each takes up to ten pair pointers; the list ends at the first NULL.
#define KX_TRACE_PAIR_PARAMS                                                                            \
  const TraceVarPair *p1 = nullptr, const TraceVarPair *p2 = nullptr, const TraceVarPair *p3 = nullptr, \
                     const TraceVarPair *p4 = nullptr, const TraceVarPair *p5 = nullptr,                \
                     const TraceVarPair *p6 = nullptr, const TraceVarPair *p7 = nullptr,                \
                     const TraceVarPair *p8 = nullptr, const TraceVarPair *p9 = nullptr,                \
                     const TraceVarPair *p10 = nullptr
void TraceInfo(KX_TRACE_PAIR_PARAMS);                                // level 1
void TraceDetail(KX_TRACE_PAIR_PARAMS);                              // level 2
void TraceWarning(KX_TRACE_PAIR_PARAMS);                             // level 4
void TraceError(KX_TRACE_PAIR_PARAMS);                               // level 8
void TraceDetailPrefixed(const char* prefix, KX_TRACE_PAIR_PARAMS);  // level 2, for scope lines

// A detail line whose first pair is the message without a name. The level is not used.
void TraceMessageA(unsigned int level, const char* message, const TraceVarPair* p1 = nullptr,
                   const TraceVarPair* p2 = nullptr, const TraceVarPair* p3 = nullptr,
                   const TraceVarPair* p4 = nullptr, const TraceVarPair* p5 = nullptr,
                   const TraceVarPair* p6 = nullptr, const TraceVarPair* p7 = nullptr,
                   const TraceVarPair* p8 = nullptr, const TraceVarPair* p9 = nullptr);
void TraceMessageW(unsigned int level, const wchar_t* message, const TraceVarPair* p1 = nullptr,
                   const TraceVarPair* p2 = nullptr, const TraceVarPair* p3 = nullptr,
                   const TraceVarPair* p4 = nullptr, const TraceVarPair* p5 = nullptr,
                   const TraceVarPair* p6 = nullptr, const TraceVarPair* p7 = nullptr,
                   const TraceVarPair* p8 = nullptr, const TraceVarPair* p9 = nullptr);

// Scope tracer: an entry line now, an exit line when it goes out of scope.
class CAutoFunTrace {
 public:
  explicit CAutoFunTrace(const char* functionName, KX_TRACE_PAIR_PARAMS);
  explicit CAutoFunTrace(const wchar_t* functionName, KX_TRACE_PAIR_PARAMS);
  CAutoFunTrace(const CAutoFunTrace&) = delete;
  CAutoFunTrace& operator=(const CAutoFunTrace&) = delete;
  virtual ~CAutoFunTrace();

 private:
  std::string m_strName;
};

// The site clients' and HTTP worker's scope tracer: level 1 for interface operations, 2 for steps.
class CAutoFunTraceEx {
 public:
  CAutoFunTraceEx(unsigned int level, const char* functionName, KX_TRACE_PAIR_PARAMS);
  CAutoFunTraceEx(const CAutoFunTraceEx&) = delete;
  CAutoFunTraceEx& operator=(const CAutoFunTraceEx&) = delete;
  ~CAutoFunTraceEx();

 private:
  unsigned int m_nLevel;
  std::string m_strName;
};
#undef KX_TRACE_PAIR_PARAMS

// Trace library lifetime. Init runs while the module's globals are initialised, Uninit while they
// are destroyed; both are safe to call again.
void InitTVOTRACER();
void UninitTVOTRACER();

// True when the environment variable KXDebugMode starts with '1'. Read on every call.
bool IsKXDebugMode();

namespace kx::trace {

// A value with its expression text, for the macros below. Lives for one full expression.
class CNamedVar {
 public:
  template <class T>
  CNamedVar(const char* name, const T& value) : m_value(value), m_pair{name, &m_value} {}
  CNamedVar(const CNamedVar&) = delete;
  CNamedVar& operator=(const CNamedVar&) = delete;
  const TraceVarPair* Pair() const noexcept { return &m_pair; }

 private:
  CVarAdapter m_value;
  TraceVarPair m_pair;
};

// "0x" and eight upper-case hexadecimal digits, for HRESULTs and error codes.
std::string Hex(unsigned long value);

void Line(unsigned int level, const char* message, const CNamedVar* const* vars, size_t count);

template <class... V>
void Message(unsigned int level, const char* message, const V&... vars) {
  static_assert(sizeof...(V) <= 9, "a trace line takes at most nine values after its message");
  const CNamedVar* list[] = {&vars..., nullptr};
  Line(level, message, list, sizeof...(V));
}

class CScope {
 public:
  template <class... V>
  CScope(const char* functionName, const V&... vars) : m_trace(functionName, vars.Pair()...) {}

 private:
  CAutoFunTrace m_trace;
};

bool FailedHr(HRESULT hr, const char* expression, const char* function);
bool FailedWin32(bool ok, const char* expression, const char* function);

}  // namespace kx::trace

#define KX_TRACE_CONCAT_(a, b) a##b
#define KX_TRACE_CONCAT(a, b) KX_TRACE_CONCAT_(a, b)

// A value named by its own expression: KX_VAR(lpszSiteUrl) traces "lpszSiteUrl=...,".
#define KX_VAR(expr) ::kx::trace::CNamedVar(#expr, (expr))
// A value with a name of the caller's choice.
#define KX_NAMED(name, expr) ::kx::trace::CNamedVar(name, (expr))

// Entry and exit lines for the enclosing scope: KX_SCOPE("CFoo::Bar", KX_VAR(a), KX_VAR(b)).
#define KX_SCOPE(name, ...) \
  const ::kx::trace::CScope KX_TRACE_CONCAT(kxScopeTrace, __LINE__) { name __VA_OPT__(, ) __VA_ARGS__ }

#define KX_TRACE_INFO(message, ...) ::kx::trace::Message(1, message __VA_OPT__(, ) __VA_ARGS__)
#define KX_TRACE_DETAIL(message, ...) ::kx::trace::Message(2, message __VA_OPT__(, ) __VA_ARGS__)
#define KX_TRACE_WARNING(message, ...) ::kx::trace::Message(4, message __VA_OPT__(, ) __VA_ARGS__)
#define KX_TRACE_ERROR(message, ...) ::kx::trace::Message(8, message __VA_OPT__(, ) __VA_ARGS__)

// Evaluate once; on failure write one error line "Function: expression, hr=0x...," and yield true.
#define KX_FAILED_HR(expr) ::kx::trace::FailedHr((expr), #expr, __func__)
// The same for a Win32 call that reports failure as FALSE/NULL; the line carries GetLastError.
#define KX_FAILED_WIN32(expr) ::kx::trace::FailedWin32(!!(expr), #expr, __func__)
