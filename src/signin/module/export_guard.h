// The one guard of the exports: no C++ exception leaves an export; one that is caught is traced in
// one line and the export gives its failure value.
#pragma once

#include <exception>
#include <utility>

#include "foundation/trace/trace.h"

namespace kx::signin {

template <class R, class F>
R GuardExport(const char* exportName, R failure, F&& body) noexcept {
  try {
    return std::forward<F>(body)();
  } catch (const std::exception& e) {
    KX_TRACE_ERROR("kxSSO export failed with an exception", KX_NAMED("export", exportName),
                   KX_NAMED("what", e.what()));
  } catch (...) {
    KX_TRACE_ERROR("kxSSO export failed with an unknown exception", KX_NAMED("export", exportName));
  }
  return failure;
}

template <class F>
void GuardExportVoid(const char* exportName, F&& body) noexcept {
  GuardExport(exportName, 0, [&] {
    std::forward<F>(body)();
    return 0;
  });
}

}  // namespace kx::signin
