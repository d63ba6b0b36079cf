// Reading numbers from node texts the way the site's texts are written. Any thread.
#pragma once

#include <cstdint>

namespace kx::xml {

// The leading decimal integer: leading white space skipped, an optional sign, then decimal digits
// up to the first other character; no digits give 0. Values beyond the range saturate (a negative
// number read as unsigned gives 0). NULL gives 0.
std::int64_t ReadLeadingInt64(const wchar_t* text) noexcept;
std::int32_t ReadLeadingInt32(const wchar_t* text) noexcept;
std::uint32_t ReadLeadingUInt32(const wchar_t* text) noexcept;

// One decimal floating-point number after leading white space ("%lf"); false when there is none.
bool ScanDouble(const wchar_t* text, double& value) noexcept;

}  // namespace kx::xml
