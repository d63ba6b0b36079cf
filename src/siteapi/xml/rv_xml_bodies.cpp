// The envelope bodies of the XML-interface request types, by the catalogue's tables.
#include "siteapi/xml/rv_xml_bodies.h"

#include <windows.h>

#include "siteapi/xml/xml_catalog.h"

namespace kx::siteapi {

bool ApplyTypeBody(CXML& xml, const CXMLParam& record, const CEnvelopeContext& context) {
  const CBodyRow* pRow = FindBody(record.GetType());
  return pRow && pRow->pfnBody(xml, record, context);
}

}  // namespace kx::siteapi
