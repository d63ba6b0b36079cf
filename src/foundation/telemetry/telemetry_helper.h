// CKXTelemetryHelper: the context values of telemetry events: the host program, a per-machine id,
// versions of the system, browser and product, and labels of the signed-in site's type.
//
// Static functions without objects. Every result is usable: a value that cannot be read gives an
// empty text, 0 or "Unknown". Any thread; getMachineId fills its process-wide cache on first use.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

class CKXTelemetryHelper {
 public:
  CKXTelemetryHelper() = delete;

  // The label of the host program ("Outlook", "Word", ...), its image file name when it has none,
  // "UnknownApp" when the image name cannot be had.
  static std::wstring getCurrentApp();

  // The per-user "MachineId" (32-bit view) under SOFTWARE\Tavro\Plugins; when missing or empty, a
  // new one (SHA-256 of a sequential UUID's node field, 64 lower-case hex digits) is written there.
  static std::wstring getMachineId();
  // "IE " and the machine's Internet Explorer "Version".
  static std::wstring getIEVersion();
  static std::wstring getNotesVersion();
  // "Windows major.minor", plus " WOW64" in a 32-bit process on a 64-bit system.
  static std::wstring getOSVersion();
  // The build number with every "-" replaced by ".".
  static std::wstring getProductVersion();
  static std::wstring getPageRelease();
  static DWORD getUserID();
  // "ZJ", "SSO", "NonSSO" or "Unknown" for the per-user "SiteAuthType".
  static std::wstring getSiteAuthType();
  static std::wstring getAudioTypeName(int type);
  static std::wstring getServiceTypeName(int type, bool flag);
  static BOOL isWow64();

  // SHA-256 as 64 lower-case hexadecimal characters; empty for no data or a failed hash.
  static std::wstring sha256Hex(const BYTE* data, size_t length);
  // Replaces a non-empty text by the hexadecimal SHA-256 of its bytes; false when empty or failed.
  static bool sha256HexInPlace(std::string& text);
  // The 32-byte hash into out; FALSE for missing data, an output under 32 bytes or a failure.
  static BOOL sha256(const BYTE* data, size_t length, BYTE* out, size_t outSize);
};
