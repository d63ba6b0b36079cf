// The site-behaviour model: the meeting sites run on one of two platforms, the classic one and a
// newer one, which serve the same user-facing pages under different addresses and support
// different features. One process-wide model, chosen by the user's "Backend" registry value, hands
// out five behaviour objects, one per concern: the links of the current platform and yes/no
// answers about what it supports.
//
// Threads: the model is a process-wide value without a lock. Call these functions on the host's
// user-interface thread only. A behaviour obtained from the model may be used only until the next
// call of GetBehaviorModel, which replaces the model (and deletes its behaviours) when the
// selection has changed.
//
// Texts are UTF-8. The server argument of a link is a host, optionally with ":port"; it is always
// the link's host, never a constant.
#pragma once

#include <windows.h>

#include <string>

class RequireLinkBehavior;
class AudioBehavior;
class TelemetryBehavior;
class ToolsKXBehavior;
class ToggleKXBehavior;

// The model: owns its five behaviours, each made on the first request for it.
class TavroBehavior {
 public:
  virtual ~TavroBehavior() = default;
  // Deletes the five behaviours; the next getter call makes a new one.
  virtual void ReleaseAll() = 0;
  virtual RequireLinkBehavior* GetRequireLinkBehavior() = 0;
  virtual AudioBehavior* GetAudioBehavior() = 0;
  virtual TelemetryBehavior* GetTelemetryBehavior() = 0;
  virtual ToolsKXBehavior* GetToolsKXBehavior() = 0;
  virtual ToggleKXBehavior* GetToggleKXBehavior() = 0;
};

// The platform's user-facing links. Every operation returns the whole link; an operation that the
// platform does not offer returns an empty text.
class RequireLinkBehavior {
 public:
  virtual ~RequireLinkBehavior() = default;
  virtual std::string GetMyRoomLink(std::string server, std::string siteName, std::string userName,
                                    std::string credential, bool isTicket) = 0;
  virtual std::string GetJoinByNumberLink(std::string server, std::string siteName, std::string userIdentity,
                                          std::string ticket) = 0;
  // serviceType: 0 the meeting centre's scheduler, 1 meetings, 2 training, 4 support, 5 events;
  // any other value schedules nothing (on the classic platform, a sign-in link without target).
  virtual std::string GetScheduleLink(std::string server, std::string siteName, std::string userIdentity,
                                      std::string ticket, int serviceType) = 0;
  virtual std::string GetAudioAccountLink(std::string server, std::string siteName, std::string userIdentity,
                                          std::string credential, bool isTicket) = 0;
  virtual std::string GetRecordingsLink(std::string server, std::string siteName, std::string userIdentity,
                                        std::string credential, bool isTicket) = 0;
  virtual std::string GetMyMeetingsLink(std::string server, std::string siteName, std::string userName,
                                        std::string ticket) = 0;
  virtual std::string GetPreferencesLink(std::string server, std::string siteName, std::string userName,
                                         std::string ticket) = 0;
  virtual std::string GetForgotPasswordLink(std::string server, std::string siteName,
                                            bool identityServiceLogin) = 0;
  virtual std::string GetChangePasswordLink(std::string server, std::string siteName,
                                            std::string encryptedUserName) = 0;
  virtual std::string GetAudioSettingsLink(std::string server, std::string siteName, std::string userName,
                                           std::string credential, bool isTicket) = 0;
  virtual bool IsClassicPlatform() = 0;
};

// Feature questions. No caller of this module gives their arguments a meaning; they are kept
// positional: n a number, f a flag word, b1 to b6 flags.
class AudioBehavior {
 public:
  virtual ~AudioBehavior() = default;
  virtual bool AudioCheck1(int n, DWORD f, bool b1, bool b2, bool b3) = 0;
  virtual bool AudioCheck2(int n, DWORD f, bool b1) = 0;
  virtual bool AudioCheck3() = 0;
  virtual bool AudioCheck4(bool b1, bool b2, bool b3, bool b4, bool b5, bool b6) = 0;
};

class TelemetryBehavior {
 public:
  virtual ~TelemetryBehavior() = default;
  virtual bool TelemetryCheck(int n) = 0;
};

class ToolsKXBehavior {
 public:
  virtual ~ToolsKXBehavior() = default;
  virtual bool ToolsCheck1() = 0;
  virtual bool ToolsCheck2() = 0;
  virtual bool ToolsCheck3() = 0;
  virtual bool ToolsCheck4(int n) = 0;
};

class ToggleKXBehavior {
 public:
  virtual ~ToggleKXBehavior() = default;
  virtual bool ToggleCheck1() = 0;
  virtual bool ToggleCheck2() = 0;
  virtual bool ToggleCheck3() = 0;
  virtual bool ToggleCheck4() = 0;
  virtual bool ToggleCheck5() = 0;
};

// Model type numbers.
inline constexpr int kBehaviorModelNone = 0;    // before the first selection
inline constexpr int kBehaviorModelTolvan = 1;  // the classic platform
inline constexpr int kBehaviorModelZandor = 3;  // the newer platform

// Reads the platform selection (every call) and returns the current model, which the module owns.
// Never null.
TavroBehavior* GetBehaviorModel();
// Makes the model of the type current: the current one stays when the type is unchanged, else it
// is deleted and a new one made (the newer platform's for kBehaviorModelZandor, the classic one
// for every other type). Always true.
bool SetBehaviorModelType(int type);
// kBehaviorModelZandor for exactly "zandor" (letter case counts), else kBehaviorModelTolvan.
bool SetBehaviorModelByBackend(std::string backend);
// Deletes the current model and with it every behaviour obtained from it.
void ReleaseBehaviorModel();
// The current user's "Backend" value as UTF-8; "tolvan" when it is missing or only blanks and line
// breaks.
std::string GetBackendName();

// The links' parameter encoding.
// True for every character outside the letters, digits and "-_*.".
bool IsUnsafeUrlChar(char c);
// Letters, digits and "-_*." are copied, a blank becomes "+", every other byte "%" and two
// lower-case hexadecimal digits. A null text gives an empty result.
std::string FormEncode(const char* text);
// printf-style formatting, cut at 204,800 characters.
std::string FormatUrl(const char* format, ...) __attribute__((format(printf, 1, 2)));
