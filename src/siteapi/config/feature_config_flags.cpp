/*
 * Decides whether one named toggle is on by asking two sources in turn. getValue parses the XML
 * and hands the text of the toggle's own node to Decide; a clear yes or no ends the search there.
 * An undecided text, or a document that could not be parsed, leads on to PayloadValue, which
 * decodes the Base64 JSON and takes a boolean member of the same name. When neither source
 * answers, the caller's default is the result.
 */
#include "siteapi/config/feature_config_flags.h"

#include <wrl/client.h>

#include "foundation/crypto/encode_api.h"
#include "foundation/text/conversions.h"
#include "foundation/trace/trace.h"
#include "foundation/xml/ms_dom.h"
#include "network/credentials/styled_json.h"

namespace {

constexpr wchar_t kPayloadPath[] = L"Config/FeaturePayLoads";

// The decision of a "Config" child's text; none for any other text.
enum class NodeDecision { kTrue, kFalse, kNone };

// The whole text has to match, letter case aside: "TRUE" gives kTrue, while "yes", "1 " or an
// empty text gives kNone and leaves the choice to the payload.
NodeDecision Decide(const CStringEx& strNodeValue) {
  for (const wchar_t* word : {L"1", L"true"}) {
    if (strNodeValue.CompareNoCase(word) == 0) return NodeDecision::kTrue;
  }
  for (const wchar_t* word : {L"0", L"false"}) {
    if (strNodeValue.CompareNoCase(word) == 0) return NodeDecision::kFalse;
  }
  return NodeDecision::kNone;
}

// The payload is taken by value because the decoding replaces the text in place.
bool PayloadValue(CStringEx strPayload, const char* lpszToggleName, bool defaultValue) {
  CEncodeApi::Base64DecodeUtf8(strPayload);
  if (strPayload.GetLength() == 0) {
    KX_TRACE_ERROR("FeatureConfigFlags::getValue", KX_NAMED(nullptr, "strPayload is empty"));
    return defaultValue;
  }
  Json::Value root;
  if (!kx::json::ParseText(WideToUtf8(strPayload.GetString()), root)) return defaultValue;
  // The type is strict: {"X": true} answers for X, but {"X": 1} and {"X": "true"} fall back to
  // defaultValue.
  if (!root.isMember(lpszToggleName) || !root[lpszToggleName].isBool()) return defaultValue;
  return root[lpszToggleName].asBool();
}

}  // namespace

bool FeatureConfigFlags::getValue(const CStringEx& strFeatureConfig, const char* lpszToggleName,
                                  bool defaultValue) {
  if (!lpszToggleName || strFeatureConfig.GetLength() == 0) return defaultValue;
  KX_SCOPE("FeatureConfigFlags::getValue", KX_VAR(lpszToggleName));
  try {
    CStringEx strPayload;
    Microsoft::WRL::ComPtr<IUnknown> doc;
    Microsoft::WRL::ComPtr<IUnknown> root;
    CMSDom::MSDomCreate(CMSDom::CComBSTR(strFeatureConfig.GetString()), doc.GetAddressOf());
    // Without a document or a root node strPayload stays empty, so the PayloadValue call below
    // returns defaultValue.
    if (!doc) {
      KX_TRACE_ERROR("FeatureConfigFlags::getValue", KX_NAMED(nullptr, "contruct Dom failed"));
    } else if (SUCCEEDED(CMSDom::GetRootNode(doc.Get(), root.GetAddressOf()))) {
      CStringEx strPath;
      // The toggle name becomes a step of the node path: "X" is looked up as "Config/X".
      strPath.Format(L"Config/%s", Utf8ToWide(lpszToggleName).c_str());
      CStringEx strNodeValue;
      CMSDom::GetChildNodeValue(root.Get(), CMSDom::CComBSTR(strPath.GetString()), strNodeValue);
      KX_TRACE_DETAIL("FeatureConfigFlags::getValue",
                      KX_NAMED("(LPCTSTR)strNodeValue", strNodeValue.GetString()));
      switch (Decide(strNodeValue)) {
        case NodeDecision::kTrue:
          return true;
        case NodeDecision::kFalse:
          return false;
        case NodeDecision::kNone:
          break;
      }
      CMSDom::GetChildNodeValue(root.Get(), CMSDom::CComBSTR(kPayloadPath), strPayload);
    }
    return PayloadValue(strPayload, lpszToggleName, defaultValue);
  } catch (...) {
    KX_TRACE_ERROR("FeatureConfigFlags::getValue", KX_NAMED(nullptr, "Meet exception"));
    return defaultValue;
  }
}
