// The two models: each owns the behaviours of its platform, made on the first request for each.
#include <windows.h>

#include <memory>

#include "siteapi/behavior/tolvan_behaviors.h"
#include "siteapi/behavior/zandor_behaviors.h"

namespace {

template <class Behavior, class Make>
Behavior* Cached(std::unique_ptr<Behavior>& slot, Make make) {
  if (!slot) slot = make();
  return slot.get();
}

}  // namespace

TolvanModelBehavior::~TolvanModelBehavior() { TolvanModelBehavior::ReleaseAll(); }

void TolvanModelBehavior::ReleaseAll() {
  m_pRequireLink.reset();
  m_pAudio.reset();
  m_pTelemetry.reset();
  m_pToolsKX.reset();
  m_pToggleKX.reset();
}

RequireLinkBehavior* TolvanModelBehavior::GetRequireLinkBehavior() {
  return Cached(m_pRequireLink, [this] { return MakeRequireLinkBehavior(); });
}
AudioBehavior* TolvanModelBehavior::GetAudioBehavior() {
  return Cached(m_pAudio, [this] { return MakeAudioBehavior(); });
}
TelemetryBehavior* TolvanModelBehavior::GetTelemetryBehavior() {
  return Cached(m_pTelemetry, [this] { return MakeTelemetryBehavior(); });
}
ToolsKXBehavior* TolvanModelBehavior::GetToolsKXBehavior() {
  return Cached(m_pToolsKX, [this] { return MakeToolsKXBehavior(); });
}
ToggleKXBehavior* TolvanModelBehavior::GetToggleKXBehavior() {
  return Cached(m_pToggleKX, [this] { return MakeToggleKXBehavior(); });
}

std::unique_ptr<RequireLinkBehavior> TolvanModelBehavior::MakeRequireLinkBehavior() {
  return std::make_unique<TolvanRequireLinkBehavior>();
}
std::unique_ptr<AudioBehavior> TolvanModelBehavior::MakeAudioBehavior() {
  return std::make_unique<TolvanAudioBehavior>();
}
std::unique_ptr<TelemetryBehavior> TolvanModelBehavior::MakeTelemetryBehavior() {
  return std::make_unique<TolvanTelemetryBehavior>();
}
std::unique_ptr<ToolsKXBehavior> TolvanModelBehavior::MakeToolsKXBehavior() {
  return std::make_unique<TolvanToolsKXBehavior>();
}
std::unique_ptr<ToggleKXBehavior> TolvanModelBehavior::MakeToggleKXBehavior() {
  return std::make_unique<TolvanToggleKXBehavior>();
}

ZandorModelBehavior::~ZandorModelBehavior() { ReleaseAll(); }

std::unique_ptr<RequireLinkBehavior> ZandorModelBehavior::MakeRequireLinkBehavior() {
  return std::make_unique<ZandorRequireLinkBehavior>();
}
std::unique_ptr<AudioBehavior> ZandorModelBehavior::MakeAudioBehavior() {
  return std::make_unique<ZandorAudioBehavior>();
}
std::unique_ptr<TelemetryBehavior> ZandorModelBehavior::MakeTelemetryBehavior() {
  return std::make_unique<ZandorTelemetryBehavior>();
}
std::unique_ptr<ToolsKXBehavior> ZandorModelBehavior::MakeToolsKXBehavior() {
  return std::make_unique<ZandorToolsKXBehavior>();
}
std::unique_ptr<ToggleKXBehavior> ZandorModelBehavior::MakeToggleKXBehavior() {
  return std::make_unique<ZandorToggleKXBehavior>();
}
