// Evaluation of one toggle in a site's feature-configuration text: an XML document whose root
// element has a "Config" element with one child per toggle ("1", "true", "0" or "false", any
// letter case) and, as a second source, "Config/FeaturePayLoads": Base64 of a UTF-8 JSON object
// whose boolean members are toggles. Needs COM initialised on the calling thread; reentrant.
#pragma once

#include "foundation/text/string_ex.h"

class FeatureConfigFlags {
 public:
  FeatureConfigFlags() = delete;

  // The "Config" child decides when it holds one of the four words; otherwise a JSON boolean of
  // that name in the payload; otherwise defaultValue. A NULL name or an empty text gives
  // defaultValue at once. Never throws.
  static bool getValue(const CStringEx& strFeatureConfig, const char* lpszToggleName, bool defaultValue);
};
