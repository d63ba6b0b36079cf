// The newer platform's behaviours: each derives from the classic platform's class of its concern
// and answers for the newer platform.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "siteapi/behavior/tolvan_behaviors.h"

// Turns a model into one of the newer platform by replacing just the five Make methods; the
// getters and the stored pointers are inherited from TolvanModelBehavior. Each behaviour class
// below overrides every method of its classic base, so no classic answer shows through. A method
// added to a classic class later would be inherited silently and answer for the classic platform
// until it is overridden here as well.
class ZandorModelBehavior : public TolvanModelBehavior {
 public:
  // Runs before the base's destructor, so the behaviours held in the base's members outlive this
  // body unless they were released earlier.
  ~ZandorModelBehavior() override;

 protected:
  // The return types stay those of the interfaces, since an override cannot return a unique_ptr of
  // a derived class in place of one of the base.
  std::unique_ptr<RequireLinkBehavior> MakeRequireLinkBehavior() override;
  std::unique_ptr<AudioBehavior> MakeAudioBehavior() override;
  std::unique_ptr<TelemetryBehavior> MakeTelemetryBehavior() override;
  std::unique_ptr<ToolsKXBehavior> MakeToolsKXBehavior() override;
  std::unique_ptr<ToggleKXBehavior> MakeToggleKXBehavior() override;
};

// The newer platform ignores the site name: its pages live under the server alone.
class ZandorRequireLinkBehavior : public TolvanRequireLinkBehavior {
 public:
  // isTicket has no effect here: the credential goes into the link as "ticket" either way.
  std::string GetMyRoomLink(std::string server, std::string siteName, std::string userName,
                            std::string credential, bool isTicket) override;
  std::string GetJoinByNumberLink(std::string server, std::string siteName, std::string userIdentity,
                                  std::string ticket) override;
  // serviceType is ignored; all service types share one scheduling page.
  std::string GetScheduleLink(std::string server, std::string siteName, std::string userIdentity,
                              std::string ticket, int serviceType) override;
  // Gives the same page as GetMyRoomLink, as does GetPreferencesLink.
  std::string GetAudioAccountLink(std::string server, std::string siteName, std::string userIdentity,
                                  std::string credential, bool isTicket) override;
  std::string GetRecordingsLink(std::string server, std::string siteName, std::string userIdentity,
                                std::string credential, bool isTicket) override;
  std::string GetMyMeetingsLink(std::string server, std::string siteName, std::string userName,
                                std::string ticket) override;
  std::string GetPreferencesLink(std::string server, std::string siteName, std::string userName,
                                 std::string ticket) override;
  std::string GetForgotPasswordLink(std::string server, std::string siteName,
                                    bool identityServiceLogin) override;
  // Unlike the classic version, this one puts encryptedUserName into the link.
  std::string GetChangePasswordLink(std::string server, std::string siteName,
                                    std::string encryptedUserName) override;
  // Returns an empty string, so callers must be ready for a link that isn't there.
  std::string GetAudioSettingsLink(std::string server, std::string siteName, std::string userName,
                                   std::string credential, bool isTicket) override;
  bool IsClassicPlatform() override;
};

// None of the arguments counts here: all four checks give false.
class ZandorAudioBehavior : public TolvanAudioBehavior {
 public:
  bool AudioCheck1(int n, DWORD f, bool b1, bool b2, bool b3) override;
  bool AudioCheck2(int n, DWORD f, bool b1) override;
  bool AudioCheck3() override;
  bool AudioCheck4(bool b1, bool b2, bool b3, bool b4, bool b5, bool b6) override;
};

class ZandorTelemetryBehavior : public TolvanTelemetryBehavior {
 public:
  bool TelemetryCheck(int n) override;
};

// ToolsCheck1 to ToolsCheck3 each give the opposite of the classic answer, and ToolsCheck4 is
// false for every number.
class ZandorToolsKXBehavior : public TolvanToolsKXBehavior {
 public:
  bool ToolsCheck1() override;
  bool ToolsCheck2() override;
  bool ToolsCheck3() override;
  bool ToolsCheck4(int n) override;
};

class ZandorToggleKXBehavior : public TolvanToggleKXBehavior {
 public:
  bool ToggleCheck1() override;
  bool ToggleCheck2() override;
  bool ToggleCheck3() override;
  bool ToggleCheck4() override;
  bool ToggleCheck5() override;
};
