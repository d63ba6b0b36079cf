#include "common/figure_table.h"

#include <windows.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace kx::bench {
namespace {

// The console output of Google Benchmark, and each run's mean real time per iteration.
class CCapturingReporter : public benchmark::ConsoleReporter {
 public:
  explicit CCapturingReporter(std::map<std::string, std::pair<double, std::string>>& out) : m_out(out) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      const std::string name = run.run_name.function_name;
      if (run.error_occurred) {
        m_out[name] = {0.0, run.error_message.empty() ? std::string("failed") : run.error_message};
        continue;
      }
      const double ms =
          run.iterations > 0 ? run.real_accumulated_time * 1e3 / static_cast<double>(run.iterations) : 0;
      m_out[name] = {ms, {}};
    }
  }

 private:
  std::map<std::string, std::pair<double, std::string>>& m_out;
};

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof(text), "%.*f", decimals, value);
  return text;
}

}  // namespace

std::string Milliseconds(double ms) { return Fixed(ms, ms >= 100 ? 1 : ms >= 1 ? 2 : 3) + " ms"; }

void CFigureTable::RunAll() {
  std::map<std::string, std::pair<double, std::string>> runs;
  CCapturingReporter reporter(runs);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const auto& [name, run] : runs) m_measured[name] = {run.first, run.second};
  std::vector<Row> timed;
  for (const TimedFigure& figure : m_figures) timed.push_back(Evaluate(figure));
  m_rows.insert(m_rows.begin(), timed.begin(), timed.end());
}

Row CFigureTable::Evaluate(const TimedFigure& figure) const {
  Row row;
  row.name = figure.name;
  row.limit = figure.kind == LimitKind::kTimesFloor ? "<= " + Fixed(figure.limit, 1) + " x floor"
                                                    : "<= floor + " + Fixed(figure.limit, 0) + " ms";
  const auto time = m_measured.find(figure.benchmark);
  const auto floor = m_measured.find(figure.floor);
  if (time == m_measured.end() || floor == m_measured.end()) {
    row.time = row.floor = row.ratio = "-";
    row.note = "not run";
    return row;
  }
  if (!time->second.error.empty() || !floor->second.error.empty()) {
    row.time = row.floor = row.ratio = "-";
    row.note = !time->second.error.empty() ? time->second.error : "floor: " + floor->second.error;
    return row;
  }
  const double t = time->second.ms;
  const double f = floor->second.ms;
  row.time = Milliseconds(t);
  row.floor = Milliseconds(f);
  row.ratio = f > 0 ? Fixed(t / f, 2) : "-";
  const double allowed = figure.kind == LimitKind::kTimesFloor ? figure.limit * f : f + figure.limit;
  row.pass = f > 0 && t <= allowed;
  if (!row.pass) {
    row.note =
        "over by " + Milliseconds(t - allowed) + " (" + Fixed((t - allowed) * 100.0 / allowed, 0) + "%)";
  }
  return row;
}

bool CFigureTable::Print() const {
  bool all = true;
  std::string rows;
  for (const Row& row : m_rows) {
    all = all && row.pass;
    rows += row.name + "\t" + row.time + "\t" + row.floor + "\t" + row.ratio + "\t" + row.limit + "\t" +
            (row.pass ? "pass" : "MISS") + "\t" + row.note + "\n";
  }
  for (const std::string& note : m_notes) rows += "note\t" + note + "\n";
  wchar_t path[MAX_PATH] = {};
  const DWORD length = ::GetEnvironmentVariableW(L"KX_BENCH_ROWS", path, MAX_PATH);
  FILE* file = length > 0 && length < MAX_PATH ? _wfopen(path, L"ab") : nullptr;
  if (!file) {
    std::fputs(rows.c_str(), stdout);
    std::fflush(stdout);
    return all;
  }
  std::fputs(rows.c_str(), file);
  std::fclose(file);
  return all;
}

}  // namespace kx::bench
