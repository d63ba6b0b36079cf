#include "siteapi/config/masked_text.h"

#include <gtest/gtest.h>
#include <kxsso/settings.h>

#include <algorithm>
#include <string>

namespace {

TEST(RestoreMaskedText, GivesBackTheTextUpToItsFirstZero) {
  constexpr MaskedText kShort = MaskText("entropy");
  EXPECT_EQ(RestoreMaskedText(kShort.data()), "entropy");

  constexpr MaskedText kFull = MaskText("0123456789abcdefghijklmnopqrstuvwxyzA");  // 37 bytes
  EXPECT_EQ(RestoreMaskedText(kFull.data()), "0123456789abcdefghijklmnopqrstuvwxyzA");

  MaskedText cut = kFull;
  cut[5] = MaskByte(0, 5);
  EXPECT_EQ(RestoreMaskedText(cut.data()), "01234");
  EXPECT_EQ(RestoreMaskedText(nullptr), "");
}

TEST(RestoreMaskedText, TheFeatureConfigEntropyIsTheSettingAndIsNotStoredPlain) {
  const std::string entropy = RestoreMaskedText(FeatureConfigEntropyMasked().data());
  EXPECT_EQ(entropy, kx::settings::kFeatureConfigEntropy);
  const MaskedText& stored = FeatureConfigEntropyMasked();
  EXPECT_EQ(std::search(stored.begin(), stored.end(), entropy.begin(), entropy.begin() + 4), stored.end());
}

TEST(MaskTable, AccessorsAgree) {
  EXPECT_EQ(MaskTableSize(), 50u);
  EXPECT_EQ(MaskTableByte(51), MaskTableByte(1));
  ASSERT_NE(MaskTableEntry(49), nullptr);
  EXPECT_EQ(*MaskTableEntry(49), MaskTableByte(99));
  EXPECT_EQ(MaskTableEntry(50), nullptr);
  EXPECT_EQ(MaskByte(MaskByte(0x41, 7), 57), 0x41);
}

}  // namespace
