#include "signin/manager/site_clients.h"

#include "platform/module.h"
#include "siteapi/url/rv_url_ctrl.h"
#include "siteapi/xml/rv_xml_ctrl.h"

namespace kx::signin {

namespace {

template <class Client>
void DestroyUnlessProcessEnds(Client* pClient) {
  if (!kx::platform::IsProcessEnding()) delete pClient;
}

}  // namespace

std::shared_ptr<CRvURLCtrl> MakeURLCtrl() {
  return std::shared_ptr<CRvURLCtrl>(new CRvURLCtrl, &DestroyUnlessProcessEnds<CRvURLCtrl>);
}

std::shared_ptr<CRvXMLCtrl> MakeXMLCtrl() {
  return std::shared_ptr<CRvXMLCtrl>(new CRvXMLCtrl, &DestroyUnlessProcessEnds<CRvXMLCtrl>);
}

}  // namespace kx::signin
