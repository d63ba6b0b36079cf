// kx_bench_module.exe: the built kxSSO.dll through its exports, each figure beside its floor.
//
//   kx_bench_module [--plant-leak] [Google Benchmark flags]
//
// Needs the test site (KX_SITE_URL) and the browser stand-ins, as ./dev bench provides them. With
// --plant-leak the no-growth run leaks a handle and 300 KB on purpose, and its rows must miss.
#include <windows.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/figure_table.h"
#include "common/site.h"
#include "module/cached_ticket_floor.h"
#include "module/growth.h"
#include "module/module_host.h"
#include "module/module_work.h"
#include "module/site_requests.h"
#include "module/telemetry_service.h"

namespace kx::bench {
namespace {
constexpr int kQueryIterations = 40;
// A site of the "direct" profile, signed in at once, which supports single sign-on (type 2).
constexpr wchar_t kSiteName[] = L"direct-bench";
constexpr wchar_t kXmlServicePath[] = L"/TVOService/XMLService";
constexpr wchar_t kSupportPath[] = L"/dispatcher/FederatedSSO.do";
// One tick of the request object's 50 ms timer plus 15 ms; the support query waits for one tick
// of the manager's 100 ms timer besides.
constexpr double kSiteTypeAllowanceMs = 50 + 15;
constexpr double kSupportAllowanceMs = 100 + 50 + 15;
constexpr double kCachedTicketTimes = 1.5;

Row Failure(const std::string& name, const std::string& why) {
  Row row{name, "-", "-", "-", "-", false, why};
  return row;
}

struct Setup {
  std::wstring url;
  CCachedTicketFloor ticketFloor;
  SentRequest siteTypeRequest;
  SentRequest supportRequest;
};

// Signs in once, asks both queries once, and reads back what the module sent.
bool Prepare(CModuleHost& host, CModuleWork& work, Setup& setup, std::string* error) {
  host.sinks.keepTicket = true;
  const bool signedIn = work.Login(error);
  host.sinks.keepTicket = false;
  if (!signedIn) return false;
  if (!setup.ticketFloor.Prepare(host.sinks.lastTicketXml, error)) return false;
  if (::GetFileAttributesW(setup.ticketFloor.FeatureFilePath().c_str()) != INVALID_FILE_ATTRIBUTES) {
    *error = "a feature-configuration file exists; the floor assumes none";
    return false;
  }
  if (!work.SiteTypeQuery(error) || !work.SupportQuery(error)) return false;
  if (!LastRequestTo(kXmlServicePath, kSiteName, setup.siteTypeRequest) ||
      !LastRequestTo(kSupportPath, kSiteName, setup.supportRequest)) {
    *error = "the site's log lacks the module's queries";
    return false;
  }
  return true;
}

template <typename F>
void Repeat(benchmark::State& state, F&& step) {
  std::string error;
  for (auto _ : state) {
    if (!step(&error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
}

void Register(CModuleWork& work, Setup& setup) {
  benchmark::RegisterBenchmark("cached_ticket",
                               [&work](benchmark::State& state) {
                                 Repeat(state, [&](std::string* e) { return work.CachedTicket(e); });
                               })
      ->UseRealTime()
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("cached_ticket_floor",
                               [&setup](benchmark::State& state) {
                                 Repeat(state, [&](std::string* e) {
                                   if (setup.ticketFloor.RunOnce()) return true;
                                   *e = "a step of the floor failed";
                                   return false;
                                 });
                               })
      ->UseRealTime()
      ->Unit(benchmark::kMicrosecond);

  const auto bare = [](const SentRequest& request, const wchar_t* verb) {
    return [&request, verb](benchmark::State& state) {
      Repeat(state, [&](std::string* e) {
        const DWORD status = BareRequest(verb, request.url, request.body,
                                         request.headers.empty() ? nullptr : request.headers.c_str());
        if (status == 200) return true;
        *e = "the bare request got " + std::to_string(status);
        return false;
      });
    };
  };
  benchmark::RegisterBenchmark("site_type_query",
                               [&work](benchmark::State& state) {
                                 Repeat(state, [&](std::string* e) { return work.SiteTypeQuery(e); });
                               })
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(kQueryIterations);
  benchmark::RegisterBenchmark("site_type_floor", bare(setup.siteTypeRequest, L"POST"))
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(kQueryIterations);
  benchmark::RegisterBenchmark("support_query",
                               [&work](benchmark::State& state) {
                                 Repeat(state, [&](std::string* e) { return work.SupportQuery(e); });
                               })
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(kQueryIterations);
  benchmark::RegisterBenchmark("support_floor", bare(setup.supportRequest, L"GET"))
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(kQueryIterations);
}

int Run(int argc, char** argv) {
  GrowthPlan plan;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--plant-leak") == 0) {
      plan.plantLeak = true;
    } else {
      args.push_back(argv[i]);
    }
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());

  CFigureTable table;
  table.AddTimed({"cached ticket, export to callback", "cached_ticket", "cached_ticket_floor",
                  LimitKind::kTimesFloor, kCachedTicketTimes});
  table.AddTimed({"site-type query, export to callback", "site_type_query", "site_type_floor",
                  LimitKind::kFloorPlusMs, kSiteTypeAllowanceMs});
  table.AddTimed({"support query, export to callback", "support_query", "support_floor",
                  LimitKind::kFloorPlusMs, kSupportAllowanceMs});

  if (SiteOrigin().empty()) {
    table.AddRow(Failure("module benchmarks", "KX_SITE_URL is unset: run them through ./dev bench"));
    table.Print();
    return 1;
  }
  CModuleHost host;
  if (!host.Loaded()) {
    table.AddRow(Failure("module benchmarks", "package\\kxSSO.dll did not load"));
    table.Print();
    return 1;
  }
  CModuleWork work(host, SiteOrigin() + L"/" + kSiteName);
  Setup setup;
  std::string error;
  if (!CTelemetryRegistration::RemoveLeftover()) {
    table.AddRow(Failure("module benchmarks", "kxSrv.exe /UnregServer failed"));
    table.Print();
    return 1;
  }
  if (!Prepare(host, work, setup, &error)) {
    table.AddRow(Failure("module benchmarks", "setting up: " + error));
    table.Print();
    return 1;
  }
  Register(work, setup);
  table.RunAll();
  for (Row& row : MeasureGrowth(host, work, plan)) table.AddRow(std::move(row));
  table.AddNote(MeasureUnregisteredTelemetry(host, work));
  table.AddRow(CheckCountersSeeALeak());
  benchmark::Shutdown();
  return table.Print() ? 0 : 1;
}

}  // namespace
}  // namespace kx::bench

int main(int argc, char** argv) {
  if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 2;
  const int code = kx::bench::Run(argc, argv);
  ::CoUninitialize();
  return code;
}
