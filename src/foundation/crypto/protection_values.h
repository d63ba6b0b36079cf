// The fixed values of the current-user protection, kept scrambled in the module. Used only by the
// protection code of this folder.
#pragma once

#include <kxsso/settings.h>

#include "foundation/crypto/scrambled_text.h"

namespace kx::crypto {

inline constexpr auto kScrambledDescription = Scramble(settings::kProtectDescription);
inline constexpr auto kScrambledSaltPrefix = Scramble(settings::kProtectSaltPrefix);
static_assert(kScrambledDescription.m_bytes.size() == 12, "the data description has 12 characters");
static_assert(kScrambledSaltPrefix.m_bytes.size() == 4, "the salt prefix has 4 characters");

inline constexpr char kSaltSeparator = settings::kProtectSaltSeparator;
inline constexpr unsigned char kEntropyMask = settings::kProtectEntropyMask;

}  // namespace kx::crypto
