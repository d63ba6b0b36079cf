#include "foundation/xml/parser_settings.h"

namespace kx::xml {

bool PrepareForUntrustedText(IXMLDOMDocument* document) noexcept {
  if (!document) return false;
  // The MSXML 3.0 classes resolve external entities unless told otherwise; a reply or a file that
  // names one must not make the parser read a local file or reach another host.
  return SUCCEEDED(document->put_validateOnParse(VARIANT_FALSE)) &&
         SUCCEEDED(document->put_resolveExternals(VARIANT_FALSE)) &&
         SUCCEEDED(document->put_async(VARIANT_FALSE));
}

}  // namespace kx::xml
