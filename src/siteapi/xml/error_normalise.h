// The normalisation of a site reply's error identifiers: a "not signed in" failure (030070 or
// 030072) is narrowed by its sub-errors into the number that the clients tell apart (expired or
// wrong password, a password rule), so that the result check and the sub-error reader read them as
// if the site had sent them. Document's thread.
#pragma once

#include "foundation/xml/compact_xml.h"

namespace kx::siteapi {

// Normalises the document in place; the document is unchanged when its top exception id is none of
// the two. False only when a changed document could not be loaded back.
bool NormaliseErrorIds(CXML& xml);

}  // namespace kx::siteapi
