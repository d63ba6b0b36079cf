// kx_bench_parts.exe: how the work of three parts grows with its size. Four times the work may
// take at most five times as long: merging and parsing meeting lists, reading a reply, appending
// to a CStringEx. Each figure is the larger size; its floor is the smaller one, from the same run.
//
//   kx_bench_parts [Google Benchmark flags]
//
// Reading a reply needs the test site (KX_SITE_URL), as ./dev bench provides it.
#include <windows.h>

#include <benchmark/benchmark.h>

#include <string>

#include "common/figure_table.h"
#include "common/site.h"
#include "foundation/text/string_ex.h"
#include "foundation/xml/ms_dom.h"
#include "network/http/http_get.h"
#include "parts/meeting_reply.h"
#include "platform/bstr.h"
#include "siteapi/request/xml_param.h"
#include "siteapi/xml/rv_xml_ctrl.h"

namespace kx::bench {
namespace {

constexpr double kGrowthLimit = 5.0;
constexpr int kFewSessions = 250;
constexpr int kManySessions = 1000;
constexpr int kFewAppends = 50000;
constexpr int kManyAppends = 4 * kFewAppends;
constexpr int kSmallReply = 2 << 20;
constexpr int kLargeReply = 8 << 20;
// The two-list meeting request, whose reply is merged before it is parsed.
constexpr int kMeetingListType = 20;
constexpr wchar_t kPiece[] = L"<ep:confID>1234567</ep:confID>";

// What the request object does with a two-list meeting reply, then the client's parser: the
// meetings that the client's list holds afterwards.
size_t MergeAndParse(const std::wstring& reply) {
  Microsoft::WRL::ComPtr<IUnknown> doc;
  if (FAILED(CMSDomReply::MSDomCreate(doc.GetAddressOf()))) return 0;
  if (CMSDomReply::LoadFromString(doc.Get(), kx::platform::CComBSTR(reply.c_str())) != VARIANT_TRUE) return 0;
  CMSDomReply::RemoveListMeetingError(doc.Get());
  CMSDomReply::CombineListMeetingSummary(doc.Get());
  kx::platform::CComBSTR merged;
  if (FAILED(CMSDomReply::GetXML(doc.Get(), merged.Put()))) return 0;
  CRvXMLCtrl client;
  auto* record = new CXMLParam;
  record->m_nPacketType = kMeetingListType;
  client._ParseResp(std::wstring(merged.Get(), merged.Length()), record);
  const size_t meetings = client.m_arrMeets.size();
  record->Release();
  return meetings;
}

void MeetingLists(benchmark::State& state, int sessions) {
  const MeetingReply reply = MakeMeetingReply(sessions);
  for (auto _ : state) {
    const size_t meetings = MergeAndParse(reply.text);
    if (meetings != static_cast<size_t>(reply.distinct)) {
      state.SkipWithError(("the merged list holds " + std::to_string(meetings) + " meetings, not " +
                           std::to_string(reply.distinct))
                              .c_str());
      break;
    }
  }
}

void ReadReply(benchmark::State& state, int bytes) {
  const std::wstring url = SiteOrigin() + L"/probe/big?bytes=" + std::to_wstring(bytes);
  for (auto _ : state) {
    CHttpGet* request = new CHttpGet();
    CStringEx reply;
    const bool sent =
        request->Open(url.c_str(), nullptr, nullptr, nullptr) && request->WriteSimple(nullptr, 0);
    const int length = sent ? request->Read(reply) : 0;
    request->Release();
    if (length != bytes) {
      state.SkipWithError(("the reply held " + std::to_string(length) + " characters").c_str());
      break;
    }
  }
}

void Append(benchmark::State& state, int pieces) {
  for (auto _ : state) {
    CStringEx text;
    for (int i = 0; i < pieces; ++i) text += kPiece;
    benchmark::DoNotOptimize(text.GetString());
    if (text.GetLength() != pieces * static_cast<int>(std::size(kPiece) - 1)) {
      state.SkipWithError("the text has the wrong length");
      break;
    }
  }
}

void Register() {
  const auto add = [](const char* name, auto fn, int size, benchmark::TimeUnit unit) {
    benchmark::RegisterBenchmark(name, [fn, size](benchmark::State& state) { fn(state, size); })
        ->UseRealTime()
        ->Unit(unit);
  };
  add("meeting_lists_250", MeetingLists, kFewSessions, benchmark::kMillisecond);
  add("meeting_lists_1000", MeetingLists, kManySessions, benchmark::kMillisecond);
  add("read_reply_2mb", ReadReply, kSmallReply, benchmark::kMillisecond);
  add("read_reply_8mb", ReadReply, kLargeReply, benchmark::kMillisecond);
  add("append_50k", Append, kFewAppends, benchmark::kMillisecond);
  add("append_200k", Append, kManyAppends, benchmark::kMillisecond);
}

}  // namespace
}  // namespace kx::bench

int main(int argc, char** argv) {
  using namespace kx::bench;
  if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 2;
  benchmark::Initialize(&argc, argv);
  CFigureTable table;
  table.AddTimed({"meeting lists, merged and parsed: 1,000 vs 250 sessions", "meeting_lists_1000",
                  "meeting_lists_250", LimitKind::kTimesFloor, kGrowthLimit});
  table.AddTimed({"reading a reply: 8 MB vs 2 MB", "read_reply_8mb", "read_reply_2mb", LimitKind::kTimesFloor,
                  kGrowthLimit});
  table.AddTimed({"CStringEx appends: 200,000 vs 50,000", "append_200k", "append_50k", LimitKind::kTimesFloor,
                  kGrowthLimit});
  Register();
  if (SiteOrigin().empty()) {
    table.AddRow(
        {"reading a reply", "-", "-", "-", "-", false, "KX_SITE_URL is unset: run it through ./dev bench"});
  }
  table.RunAll();
  benchmark::Shutdown();
  const bool passed = table.Print();
  ::CoUninitialize();
  return passed ? 0 : 1;
}
