// The host-program labels of telemetry events.
#pragma once

#include <string>

namespace kx::telemetry {

// The label of a host program's image file name, compared ignoring case; the name itself when
// the table has no row for it.
std::wstring AppLabelOfImage(const std::wstring& imageName);

}  // namespace kx::telemetry
