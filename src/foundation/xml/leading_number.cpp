/*
 * Turns text into numbers in two steps: ReadDigits collects a sign and a capped 64-bit magnitude,
 * and Saturate fits these into the requested integer type. The three integer readers differ only
 * in that type. ScanDouble stands apart and leaves the parsing to swscanf.
 */
#include "foundation/xml/leading_number.h"

#include <cwchar>
#include <cwctype>
#include <limits>

namespace kx::xml {
namespace {

struct LeadingDigits {
  bool negative = false;
  // The magnitude, held at kMagnitudeCap once it passes every range read here.
  std::uint64_t magnitude = 0;
};

constexpr std::uint64_t kMagnitudeCap = std::uint64_t{1} << 63;

LeadingDigits ReadDigits(const wchar_t* text) noexcept {
  LeadingDigits result;
  if (!text) return result;
  while (std::iswspace(*text)) ++text;
  // At most one sign is taken: "--5" stops at the second one and gives 0.
  if (*text == L'+' || *text == L'-') result.negative = *text++ == L'-';
  for (; *text >= L'0' && *text <= L'9'; ++text) {
    const auto digit = static_cast<std::uint64_t>(*text - L'0');
    // The test comes before the multiplication, so the sum cannot wrap. With 922337203685477580
    // held, a following 8 gives exactly the cap and a 9 is held at it; further digits stay there.
    result.magnitude =
        result.magnitude > (kMagnitudeCap - digit) / 10 ? kMagnitudeCap : result.magnitude * 10 + digit;
  }
  return result;
}

template <class T>
T Saturate(const LeadingDigits& digits) noexcept {
  using Limits = std::numeric_limits<T>;
  if (digits.negative) {
    if constexpr (!Limits::is_signed) return 0;
    // Adding 1 before negating avoids overflow, as the lowest value has no positive counterpart:
    // for 32 bits this is 2147483647 + 1 = 2147483648.
    const std::uint64_t lowest = static_cast<std::uint64_t>(-(Limits::min() + 1)) + 1;
    if (digits.magnitude >= lowest) return Limits::min();
    return static_cast<T>(-static_cast<std::int64_t>(digits.magnitude));
  }
  if (digits.magnitude >= static_cast<std::uint64_t>(Limits::max())) return Limits::max();
  return static_cast<T>(digits.magnitude);
}

}  // namespace

std::int64_t ReadLeadingInt64(const wchar_t* text) noexcept {
  return Saturate<std::int64_t>(ReadDigits(text));
}
std::int32_t ReadLeadingInt32(const wchar_t* text) noexcept {
  return Saturate<std::int32_t>(ReadDigits(text));
}
std::uint32_t ReadLeadingUInt32(const wchar_t* text) noexcept {
  return Saturate<std::uint32_t>(ReadDigits(text));
}

bool ScanDouble(const wchar_t* text, double& value) noexcept {
  if (!text) return false;
  double scanned = 0.0;
  if (std::swscanf(text, L"%lf", &scanned) != 1) return false;
  value = scanned;
  return true;
}

}  // namespace kx::xml
