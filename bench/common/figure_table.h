// The benchmarks' table: every timed figure is a Google Benchmark run beside the run of its floor
// from the same process, and the table shows both with their ratio, the limit and pass or miss.
// Rows that are no timing (growth counts) are added as they are.
//
// Use: register the benchmarks, describe the figures, RunAll(), add further rows and notes, then
// Print(). A note says what a run showed beside the figures and never makes it miss.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace kx::bench {

struct Row {
  std::string name;
  std::string time;
  std::string floor;
  std::string ratio;
  std::string limit;
  bool pass = false;
  std::string note;  // why a figure was missed or could not be taken
};

enum class LimitKind {
  kTimesFloor,   // time <= limit * floor
  kFloorPlusMs,  // time <= floor + limit (ms)
};

struct TimedFigure {
  std::string name;
  std::string benchmark;  // the figure's benchmark name
  std::string floor;      // its floor's benchmark name
  LimitKind kind = LimitKind::kTimesFloor;
  double limit = 0;
};

class CFigureTable {
 public:
  void AddTimed(TimedFigure figure) { m_figures.push_back(std::move(figure)); }
  void AddRow(Row row) { m_rows.push_back(std::move(row)); }
  void AddNote(std::string note) { m_notes.push_back(std::move(note)); }

  // Runs every registered benchmark (Google Benchmark's own flags apply) and turns the figures
  // into rows.
  void RunAll();
  // Appends the rows (tab-separated: name, time, floor, ratio, limit, pass or MISS, note), then
  // the notes ("note", tab, text), to the file named by KX_BENCH_ROWS, or prints them on stdout
  // when it is unset. True when every row passed.
  bool Print() const;

 private:
  struct Measured {
    double ms = 0;
    std::string error;
  };
  Row Evaluate(const TimedFigure& figure) const;

  std::vector<TimedFigure> m_figures;
  std::vector<Row> m_rows;
  std::vector<std::string> m_notes;
  std::map<std::string, Measured> m_measured;
};

// "12.3 ms", "0.456 ms".
std::string Milliseconds(double ms);

}  // namespace kx::bench
