// The model's selection by the user's "Backend" value in this prefix's registry.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <typeinfo>

#include "siteapi/behavior/tavro_behavior.h"
#include "siteapi/behavior/zandor_behaviors.h"

namespace {

constexpr wchar_t kBackendKey[] = L"Software\\Tavro_Outlook\\General";
constexpr wchar_t kBackendValue[] = L"Backend";

// Sets (or removes) the "Backend" value for a test and puts back what was there.
class BehaviorModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t buffer[256] = {};
    DWORD size = sizeof(buffer);
    if (::RegGetValueW(HKEY_CURRENT_USER, kBackendKey, kBackendValue, RRF_RT_REG_SZ, nullptr, buffer,
                       &size) == ERROR_SUCCESS) {
      m_previous = buffer;
    }
    ReleaseBehaviorModel();
  }
  void TearDown() override {
    SetBackend(m_previous);
    ReleaseBehaviorModel();
  }

  static void SetBackend(const std::optional<std::wstring>& value) {
    if (!value) {
      ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kBackendKey, kBackendValue);
      return;
    }
    ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, kBackendKey, kBackendValue, REG_SZ, value->c_str(),
                                static_cast<DWORD>((value->size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
  }

 private:
  std::optional<std::wstring> m_previous;
};

struct CBackendCase {
  std::optional<std::wstring> value;
  std::string name;
  bool classic;
};

TEST_F(BehaviorModelTest, BackendValueChoosesThePlatformOnlyForExactlyZandor) {
  const CBackendCase cases[] = {
      {std::nullopt, "tolvan", true}, {L"", "tolvan", true},
      {L" \r\n \t", "tolvan", true},  {L"tolvan", "tolvan", true},
      {L"zandor", "zandor", false},   {L"Zandor", "Zandor", true},
      {L"ZANDOR", "ZANDOR", true},    {L" zandor", " zandor", true},
      {L"other", "other", true},      {L"z\u00e4ndor", "z\xc3\xa4ndor", true},
  };
  for (const CBackendCase& c : cases) {
    SetBackend(c.value);
    EXPECT_EQ(GetBackendName(), c.name) << c.name;
    TavroBehavior* pModel = GetBehaviorModel();
    ASSERT_NE(pModel, nullptr);
    EXPECT_EQ(pModel->GetRequireLinkBehavior()->IsClassicPlatform(), c.classic) << c.name;
    EXPECT_EQ(dynamic_cast<ZandorModelBehavior*>(pModel) != nullptr, !c.classic) << c.name;
  }
}

TEST_F(BehaviorModelTest, AValueOfAnotherTypeCountsAsMissing) {
  const DWORD value = 3;
  ASSERT_EQ(
      ::RegSetKeyValueW(HKEY_CURRENT_USER, kBackendKey, kBackendValue, REG_DWORD, &value, sizeof(value)),
      ERROR_SUCCESS);
  EXPECT_EQ(GetBackendName(), "tolvan");
  EXPECT_TRUE(GetBehaviorModel()->GetRequireLinkBehavior()->IsClassicPlatform());
}

TEST_F(BehaviorModelTest, ModelAndBehavioursStayWhileTheSelectionIsUnchanged) {
  SetBackend(L"zandor");
  TavroBehavior* pModel = GetBehaviorModel();
  RequireLinkBehavior* pLinks = pModel->GetRequireLinkBehavior();
  EXPECT_EQ(GetBehaviorModel(), pModel);
  EXPECT_EQ(pModel->GetRequireLinkBehavior(), pLinks);
  // Setting the current type again keeps the model and what it handed out.
  EXPECT_TRUE(SetBehaviorModelType(kBehaviorModelZandor));
  EXPECT_TRUE(SetBehaviorModelByBackend("zandor"));
  EXPECT_EQ(GetBehaviorModel(), pModel);
  EXPECT_EQ(pModel->GetRequireLinkBehavior(), pLinks);
}

TEST_F(BehaviorModelTest, ChangedValueReplacesTheModelAtTheNextCall) {
  SetBackend(L"zandor");
  EXPECT_FALSE(GetBehaviorModel()->GetRequireLinkBehavior()->IsClassicPlatform());
  SetBackend(L"tolvan");
  TavroBehavior* pModel = GetBehaviorModel();
  EXPECT_EQ(dynamic_cast<ZandorModelBehavior*>(pModel), nullptr);
  EXPECT_TRUE(pModel->GetRequireLinkBehavior()->IsClassicPlatform());
  EXPECT_TRUE(pModel->GetToolsKXBehavior()->ToolsCheck1());
  SetBackend(L"zandor");
  EXPECT_FALSE(GetBehaviorModel()->GetToolsKXBehavior()->ToolsCheck1());
}

// Each concern's behaviour belongs to the model's platform, is made once, and is made again after
// ReleaseAll.
TEST_F(BehaviorModelTest, EachModelHandsOutItsPlatformsBehaviours) {
  for (const bool newer : {false, true}) {
    SetBackend(newer ? L"zandor" : L"tolvan");
    TavroBehavior* pModel = GetBehaviorModel();
    EXPECT_EQ(dynamic_cast<ZandorRequireLinkBehavior*>(pModel->GetRequireLinkBehavior()) != nullptr, newer);
    EXPECT_EQ(dynamic_cast<ZandorAudioBehavior*>(pModel->GetAudioBehavior()) != nullptr, newer);
    EXPECT_EQ(dynamic_cast<ZandorTelemetryBehavior*>(pModel->GetTelemetryBehavior()) != nullptr, newer);
    EXPECT_EQ(dynamic_cast<ZandorToolsKXBehavior*>(pModel->GetToolsKXBehavior()) != nullptr, newer);
    EXPECT_EQ(dynamic_cast<ZandorToggleKXBehavior*>(pModel->GetToggleKXBehavior()) != nullptr, newer);
    EXPECT_NE(dynamic_cast<TolvanToggleKXBehavior*>(pModel->GetToggleKXBehavior()), nullptr);

    AudioBehavior* pAudio = pModel->GetAudioBehavior();
    EXPECT_EQ(pModel->GetAudioBehavior(), pAudio);
    pModel->ReleaseAll();
    ASSERT_NE(pModel->GetAudioBehavior(), nullptr);
    EXPECT_EQ(pModel->GetAudioBehavior()->AudioCheck3(), !newer);
  }
}

}  // namespace
