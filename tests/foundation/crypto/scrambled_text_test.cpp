#include "foundation/crypto/scrambled_text.h"

#include <gtest/gtest.h>
#include <kxsso/settings.h>

#include <string>

#include "support/fixtures.h"

namespace {

using kx::crypto::CRevealedText;
using kx::crypto::Scramble;

TEST(ScrambledText, RevealsThePlainText) {
  static constexpr auto stored = Scramble("a text that is longer than the fifty-byte scramble table!");
  static_assert(stored.m_bytes[0] == ('a' ^ 0x80));
  CRevealedText plain(stored);
  EXPECT_STREQ(plain.c_str(), "a text that is longer than the fifty-byte scramble table!");
}

bool Holds(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

std::string Utf16(const std::string& ascii) {
  std::string wide;
  for (char c : ascii) {
    wide += c;
    wide += '\0';
  }
  return wide;
}

// The library that goes into the module holds the protection texts only scrambled.
TEST(ScrambledText, TheLibraryHoldsNoPlainProtectionText) {
  const std::string library = kx::test::ReadFileBytes(kx::test::BuildDir() + L"src\\libkx_crypto.a");
  ASSERT_FALSE(library.empty());

  const std::string description = kx::settings::kProtectDescription;
  const std::string prefix = kx::settings::kProtectSaltPrefix;
  EXPECT_FALSE(Holds(library, description));
  EXPECT_FALSE(Holds(library, Utf16(description)));
  EXPECT_FALSE(Holds(library, prefix));

  static constexpr auto stored = Scramble(kx::settings::kProtectDescription);
  EXPECT_TRUE(Holds(library, std::string(stored.m_bytes.begin(), stored.m_bytes.end())));
}

}  // namespace
