// The suite's telemetry service for the benchmarks: the testbed's kxSrv.exe, registered in the
// prefix while an object of this class lives, as a deployment has it installed beside the module.
// Without it every record that the module sends starts with a class lookup that finds nothing.
#pragma once

#include <string>

namespace kx::bench {

class CTelemetryRegistration {
 public:
  // Runs "kxSrv.exe /RegServer" from the build's testbed.
  CTelemetryRegistration();
  // Runs "kxSrv.exe /UnregServer", which also waits until no server runs.
  ~CTelemetryRegistration();
  CTelemetryRegistration(const CTelemetryRegistration&) = delete;
  CTelemetryRegistration& operator=(const CTelemetryRegistration&) = delete;

  // Removes a registration that a stopped run left, so that the timed figures run without the
  // service, as they always do; true when kxSrv.exe /UnregServer succeeded.
  static bool RemoveLeftover();

  bool Registered() const { return m_registered; }
  // Why the registration failed; empty when it did not.
  const std::string& Error() const { return m_error; }

 private:
  bool m_registered = false;
  std::string m_error;
};

}  // namespace kx::bench
