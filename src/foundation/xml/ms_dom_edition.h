// The two editions of CMSDom (see ms_dom.h).
#pragma once

namespace kx::xml {

// General: the MSXML 3.0 class DOMDocument30. Reply: the version-independent DOMDocument, for
// meeting-list replies.
enum class DomEdition { General, Reply };

}  // namespace kx::xml
