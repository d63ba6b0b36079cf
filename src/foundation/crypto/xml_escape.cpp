#include "foundation/crypto/encode_api.h"

void CEncodeApi::XmlEscape(CStringEx& strText) {
  // "&" first, so that the entities made after it stay as they are.
  strText.Replace(L"&", L"&amp;");
  strText.Replace(L"<", L"&lt;");
  strText.Replace(L">", L"&gt;");
  strText.Replace(L"\"", L"&quot;");
  strText.Replace(L"'", L"&apos;");
}
