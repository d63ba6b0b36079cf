// The classic platform's behaviours. The newer platform's classes derive from these.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "siteapi/behavior/tavro_behavior.h"

// Holds the five behaviours of one model and hands them out as plain pointers, while the
// unique_ptr members keep the ownership. What a getter returns is decided by the matching virtual
// Make method, so another platform is a subclass with other Make methods. The classes below are
// the classic platform's own answers: one builds links, the others tell whether a feature is
// offered. They hold no data of their own, so an answer depends on the arguments and, for one
// link, on a tick count.
class TolvanModelBehavior : public TavroBehavior {
 public:
  TolvanModelBehavior() = default;
  // With the copy operations deleted, no move operations are generated either, so a model stays at
  // one address for its whole life.
  TolvanModelBehavior(const TolvanModelBehavior&) = delete;
  TolvanModelBehavior& operator=(const TolvanModelBehavior&) = delete;
  ~TolvanModelBehavior() override;

  void ReleaseAll() override;
  RequireLinkBehavior* GetRequireLinkBehavior() override;
  AudioBehavior* GetAudioBehavior() override;
  TelemetryBehavior* GetTelemetryBehavior() override;
  ToolsKXBehavior* GetToolsKXBehavior() override;
  ToggleKXBehavior* GetToggleKXBehavior() override;

 protected:
  // The behaviours of the model's platform, made on the first request for each.
  virtual std::unique_ptr<RequireLinkBehavior> MakeRequireLinkBehavior();
  // A call to a Make method from this class's constructor or destructor would reach the version
  // here and not the subclass's, so the making has to wait for a request on the finished object.
  virtual std::unique_ptr<AudioBehavior> MakeAudioBehavior();
  virtual std::unique_ptr<TelemetryBehavior> MakeTelemetryBehavior();
  virtual std::unique_ptr<ToolsKXBehavior> MakeToolsKXBehavior();
  virtual std::unique_ptr<ToggleKXBehavior> MakeToggleKXBehavior();

 private:
  // Private, so a subclass can influence these only through its Make methods. A plain pointer from
  // a getter is dead once its member here is reset or the model is destroyed.
  std::unique_ptr<RequireLinkBehavior> m_pRequireLink;
  std::unique_ptr<AudioBehavior> m_pAudio;
  std::unique_ptr<TelemetryBehavior> m_pTelemetry;
  std::unique_ptr<ToolsKXBehavior> m_pToolsKX;
  std::unique_ptr<ToggleKXBehavior> m_pToggleKX;
};

class TolvanRequireLinkBehavior : public RequireLinkBehavior {
 public:
  // isTicket chooses the name the credential gets in the link: "TK" when true, "SK" when false.
  // Methods with a ticket parameter and no flag use "TK".
  std::string GetMyRoomLink(std::string server, std::string siteName, std::string userName,
                            std::string credential, bool isTicket) override;
  std::string GetJoinByNumberLink(std::string server, std::string siteName, std::string userIdentity,
                                  std::string ticket) override;
  // A serviceType without a page of its own still gives a sign-in link, but one with an empty
  // target.
  std::string GetScheduleLink(std::string server, std::string siteName, std::string userIdentity,
                              std::string ticket, int serviceType) override;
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
  // The classic link is built from server and site name; encryptedUserName is not used.
  std::string GetChangePasswordLink(std::string server, std::string siteName,
                                    std::string encryptedUserName) override;
  std::string GetAudioSettingsLink(std::string server, std::string siteName, std::string userName,
                                   std::string credential, bool isTicket) override;
  // Lets a caller that holds just the interface tell the platforms apart without a cast.
  bool IsClassicPlatform() override;
};

class TolvanAudioBehavior : public AudioBehavior {
 public:
  bool AudioCheck1(int n, DWORD f, bool b1, bool b2, bool b3) override;
  bool AudioCheck2(int n, DWORD f, bool b1) override;
  bool AudioCheck3() override;
  bool AudioCheck4(bool b1, bool b2, bool b3, bool b4, bool b5, bool b6) override;
};

class TolvanTelemetryBehavior : public TelemetryBehavior {
 public:
  bool TelemetryCheck(int n) override;
};

class TolvanToolsKXBehavior : public ToolsKXBehavior {
 public:
  bool ToolsCheck1() override;
  bool ToolsCheck2() override;
  bool ToolsCheck3() override;
  bool ToolsCheck4(int n) override;
};

class TolvanToggleKXBehavior : public ToggleKXBehavior {
 public:
  bool ToggleCheck1() override;
  bool ToggleCheck2() override;
  bool ToggleCheck3() override;
  bool ToggleCheck4() override;
  bool ToggleCheck5() override;
};
