// The site clients that the sign-in side owns: one URL-interface client for the support query,
// shared by the login objects, and the manager's XML-interface client for the site-type query.
//
// Made on the host's user-interface thread and destroyed there. When the process ends, the other
// threads are gone and a lock that a killed worker held would never be given back: the clients
// are then left to the system instead of being destroyed.
#pragma once

#include <memory>

class CRvURLCtrl;
class CRvXMLCtrl;

namespace kx::signin {

std::shared_ptr<CRvURLCtrl> MakeURLCtrl();
std::shared_ptr<CRvXMLCtrl> MakeXMLCtrl();

}  // namespace kx::signin
