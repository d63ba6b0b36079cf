// No growth: after a warm-up, a long run of the module's work must leave the process's handle
// count level and its heaps within 256 KB. The counters themselves are checked on a leak planted
// on purpose, so that a level figure cannot come from counters that see nothing.
#pragma once

#include <string>
#include <vector>

#include "common/figure_table.h"
#include "module/module_work.h"

namespace kx::bench {

struct GrowthPlan {
  int tickets = 10000;
  int queries = 300;  // half support, half site-type queries
  int logins = 30;
  // Leaks a handle and 300 KB inside the measured run, to show that the run's rows then miss.
  bool plantLeak = false;
};

// The two rows of the measured run (handles, heap), with the suite's telemetry service registered
// for the run.
std::vector<Row> MeasureGrowth(CModuleHost& host, CModuleWork& work, const GrowthPlan& plan);

// Queries with the telemetry service not registered, as a note under the table: what Wine itself
// keeps open (a class key on each failed class lookup) is no figure of the module's.
std::string MeasureUnregisteredTelemetry(CModuleHost& host, CModuleWork& work);

// The row that says whether the counters see a leak of one handle and 300 KB.
Row CheckCountersSeeALeak();

}  // namespace kx::bench
