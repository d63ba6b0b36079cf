/*
 * Checks the format of trace lines, their split into records, the texts of values, and what
 * tracing does when reading a value faults. Most tests open a CTraceFile, trace through
 * TraceVarPair lists or the KX_ macros, then read the file back: Text() gives the lines alone,
 * Records() each record with its level and module tag in front. A pair holds only a pointer to its
 * CVarAdapter, so the adapter must outlive the trace call.
 */
#include "foundation/trace/trace.h"

#include <gtest/gtest.h>

#include <string>

#include "support/debug_output.h"
#include "support/fixtures.h"

namespace {

using kx::test::CDebugOutputCapture;
using kx::test::CTraceFile;

TEST(Trace, ScopeLinesCarryTheNamedValuesAndEndEachPairWithAComma) {
  CTraceFile file;
  {
    // The inner block ends the scope object's life, so the closing line is already written when
    // the file is read below.
    int nCount = 3;
    const wchar_t* lpszSiteUrl = L"https://localhost:8443/acme";
    KX_SCOPE("CFoo::Bar", KX_VAR(nCount), KX_VAR(lpszSiteUrl));
  }
  EXPECT_EQ(file.Text(), "--> CFoo::Bar nCount=3,lpszSiteUrl=https://localhost:8443/acme,\n<-- CFoo::Bar \n");
  auto records = file.Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].substr(0, 6), "2|ROZ|") << "scope lines are level 2 with the module tag";
}

TEST(Trace, EachEntryPointWritesItsLevel) {
  CTraceFile file;
  CVarAdapter value("x");
  // A null name leaves out both the name and the equals sign, so the line holds just the value.
  TraceVarPair pair{nullptr, &value};
  TraceInfo(&pair);
  TraceDetail(&pair);
  TraceWarning(&pair);
  TraceError(&pair);
  auto records = file.Records();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0], "1|ROZ| x,\n");
  EXPECT_EQ(records[1], "2|ROZ| x,\n");
  EXPECT_EQ(records[2], "4|ROZ| x,\n");
  EXPECT_EQ(records[3], "8|ROZ| x,\n");
}

TEST(Trace, PairsWithoutNameOrValue) {
  CTraceFile file;
  CVarAdapter empty("");
  CVarAdapter value(7);
  // A missing value and an empty one look the same in the line: the name and equals sign stay,
  // with nothing before the comma.
  TraceVarPair noValue{"a", nullptr};
  TraceVarPair emptyValue{"b", &empty};
  TraceVarPair noName{nullptr, &value};
  TraceDetail(&noValue, &emptyValue, &noName);
  EXPECT_EQ(file.Text(), " a=,b=,7,\n");
}

TEST(Trace, MessageTracersPutTheMessageFirstAndAlwaysWriteLevelTwo) {
  CTraceFile file;
  CVarAdapter value(5);
  TraceVarPair pair{"n", &value};
  // The level arguments 1 and 8 have no effect on the record: both come out as level 2.
  TraceMessageA(1, "narrow", &pair);
  TraceMessageW(8, L"wide");
  auto records = file.Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], "2|ROZ| narrow,n=5,\n");
  EXPECT_EQ(records[1], "2|ROZ| wide,\n");
}

TEST(Trace, LongLinesGoInPiecesOf2047) {
  struct Case {
    size_t lineLength;  // with the leading blank, the comma and the line feed
    std::vector<size_t> pieces;
  };
  // 2047 is the longest line that stays whole, and one character more starts a second record. 5000
  // splits into 2047 + 2047 + 906.
  for (const Case& c : {Case{2047, {2047}}, Case{2048, {2047, 1}}, Case{5000, {2047, 2047, 906}}}) {
    CTraceFile file;
    // The tracer adds three characters, a blank, a comma and a line feed, so a line of 5000 needs
    // a value of 4997.
    std::string text(c.lineLength - 3, 'x');
    CVarAdapter value(text.c_str());
    TraceVarPair pair{nullptr, &value};
    TraceDetail(&pair);
    auto records = file.Records();
    ASSERT_EQ(records.size(), c.pieces.size()) << c.lineLength;
    std::string joined;
    for (size_t i = 0; i < records.size(); ++i) {
      // Skips the six characters of "2|ROZ|", which every piece carries and which do not count
      // towards the 2047.
      std::string piece = records[i].substr(6);
      EXPECT_EQ(piece.size(), c.pieces[i]) << c.lineLength << " piece " << i;
      joined += piece;
    }
    // The joined pieces must give the whole line, with nothing lost or repeated at the cuts.
    EXPECT_EQ(joined, " " + text + ",\n");
  }
}

TEST(Trace, ValueTexts) {
  GUID guid = {0x0A1B2C3D, 0x4E5F, 0x6071, {0x82, 0x93, 0xA4, 0xB5, 0xC6, 0xD7, 0xE8, 0xF9}};
  EXPECT_EQ(CVarAdapter(true).Text(), "TRUE");
  EXPECT_EQ(CVarAdapter(false).Text(), "FALSE");
  EXPECT_EQ(CVarAdapter(-12).Text(), "-12");
  // The largest 32-bit value must print as unsigned, not as -1.
  EXPECT_EQ(CVarAdapter(4294967295UL).Text(), "4294967295");
  EXPECT_EQ(CVarAdapter(static_cast<__int64>(-9000000000LL)).Text(), "-9000000000");
  EXPECT_EQ(CVarAdapter(static_cast<unsigned __int64>(18000000000ULL)).Text(), "18000000000");
  EXPECT_EQ(CVarAdapter('q').Text(), "q");
  // 26 is 0x1A, padded to the 16 digits of a 64-bit pointer.
  EXPECT_EQ(CVarAdapter(reinterpret_cast<const void*>(26)).Text(), "0x000000000000001A");
  // The second argument is the number of decimals; with 0 the decimal point still stays.
  EXPECT_EQ(CVarAdapter(2.5, 3).Text(), "2.500");
  EXPECT_EQ(CVarAdapter(3.0, 0).Text(), "3.");
  // 1e308 has 309 integer digits; with 100 decimals the text is 410 characters, none cut.
  std::string large = CVarAdapter(1e308, 100).Text();
  EXPECT_EQ(large.size(), 410u);
  EXPECT_EQ(large.substr(0, 3), "100");
  EXPECT_EQ(large[309], '.');
  EXPECT_EQ(large.substr(310), std::string(100, '0'));
  EXPECT_EQ(CVarAdapter(static_cast<const char*>(nullptr)).Text(), "");
  EXPECT_EQ(CVarAdapter(static_cast<const wchar_t*>(nullptr)).Text(), "");
  EXPECT_EQ(CVarAdapter(L"wide").Text(), "wide");
  EXPECT_EQ(CVarAdapter(guid).Text(), "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
}

TEST(Trace, FailureMacrosTraceOnlyFailures) {
  CTraceFile file;
  EXPECT_FALSE(KX_FAILED_HR(S_OK));
  EXPECT_TRUE(KX_FAILED_HR(E_ACCESSDENIED));
  ::SetLastError(ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(KX_FAILED_WIN32(FALSE));
  // Checked straight after the macro, before reading the records can change the thread's last
  // error.
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND)) << "the error survives tracing";
  auto records = file.Records();
  // The S_OK check wrote nothing, so just the two failures are on record.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_NE(records[0].find("E_ACCESSDENIED,hr=0x80070005,"), std::string::npos) << records[0];
  EXPECT_EQ(records[0].substr(0, 2), "8|");
  EXPECT_NE(records[1].find("FALSE,GetLastError=2,"), std::string::npos) << records[1];
}

TEST(Trace, AnAccessViolationInsideTracingIsSwallowed) {
  CTraceFile file;
  CDebugOutputCapture debug;
  // Address 0x10 lies in the unmapped lowest page, so using this adapter raises an access
  // violation.
  TraceVarPair broken{"bad", reinterpret_cast<CVarAdapter*>(0x10)};
  TraceError(&broken);  // reading the value faults
  EXPECT_TRUE(debug.Contains("caught AV as expected."));
  EXPECT_TRUE(file.Records().empty()) << "the line is lost";
  CVarAdapter value(1);
  TraceVarPair fine{"ok", &value};
  // A fault must not leave tracing locked or half finished, so an ordinary line has to get through
  // next.
  TraceInfo(&fine);
  EXPECT_EQ(file.Text(), " ok=1,\n") << "tracing still works afterwards";
}

// A value whose text cannot be read without raising a non-access-violation exception.
LONG g_raised = 0;
// Accepts just the converted code 0xE0001234 and counts it; any other exception goes on to outer
// handlers.
LONG WINAPI CountAndContinue(EXCEPTION_POINTERS* info) {
  if (info->ExceptionRecord->ExceptionCode == 0xE0001234) {
    ++g_raised;
    return EXCEPTION_EXECUTE_HANDLER;
  }
  return EXCEPTION_CONTINUE_SEARCH;
}

// Kept out of line, so TraceDetail is called from a frame below the one that holds the __try.
__attribute__((noinline)) void TraceThroughRaisingFilter(const TraceVarPair* pair) { TraceDetail(pair); }

// Holds no object with a destructor, so that the structured guard can stand here.
__attribute__((noinline)) bool ExceptionReachedCaller(const TraceVarPair* pair) {
  __try {
    TraceThroughRaisingFilter(pair);
  } __except (CountAndContinue(GetExceptionInformation())) {
    return true;
  }
  return false;
}

TEST(Trace, OtherExceptionsReachTheCaller) {
  CDebugOutputCapture debug;
  // A vectored handler turns the fault of reading this one bad value into another exception code
  // before the guard's filter sees it.
  struct Raiser {
    static LONG CALLBACK Convert(EXCEPTION_POINTERS* info) {
      // For an access violation, element 1 holds the address that could not be accessed.
      ULONG_PTR address = info->ExceptionRecord->ExceptionInformation[1];
      // The bad adapter sits at 0x2000, and reading a member adds a small offset, so a range is
      // tested; faults elsewhere keep their code.
      if (info->ExceptionRecord->ExceptionCode == 0xC0000005 && address >= 0x2000 && address < 0x2100) {
        info->ExceptionRecord->ExceptionCode = 0xE0001234;
      }
      // The search goes on to the frame-based filters, which now see the changed code in the same
      // record.
      return EXCEPTION_CONTINUE_SEARCH;
    }
  };
  // A nonzero first argument puts this handler ahead of those already registered.
  PVOID handler = ::AddVectoredExceptionHandler(1, Raiser::Convert);
  TraceVarPair broken{"bad", reinterpret_cast<CVarAdapter*>(0x2000)};
  bool reachedCaller = ExceptionReachedCaller(&broken);
  ::RemoveVectoredExceptionHandler(handler);
  EXPECT_TRUE(reachedCaller);
  EXPECT_EQ(g_raised, 1);
  // The guard reports the foreign exception before letting it pass.
  EXPECT_TRUE(debug.Contains("didn't catch AV, unexpected."));
}

TEST(Trace, DebugModeIsReadFromTheEnvironmentOnEveryCall) {
  ::SetEnvironmentVariableW(L"KXDebugMode", L"1yes");
  // Text after the leading 1 does not matter.
  EXPECT_TRUE(IsKXDebugMode());
  ::SetEnvironmentVariableW(L"KXDebugMode", L"0");
  EXPECT_FALSE(IsKXDebugMode());
  ::SetEnvironmentVariableW(L"KXDebugMode", nullptr);
  // Setting a null value removed the variable, and a missing variable reads as off.
  EXPECT_FALSE(IsKXDebugMode());
}

}  // namespace
