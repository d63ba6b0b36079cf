// Internal: where the install information file lives.
#pragma once

#include "foundation/text/string_ex.h"

namespace kx::system {

inline constexpr wchar_t kKXXmlName[] = L"KX.xml";
inline constexpr wchar_t kCurrentVersionPath[] = L"KX/VersionInfo/CurrentVersion";

// The plug-in folder + "KX.xml"; FALSE when the folder is unknown.
BOOL KXXmlPath(CStringEx& strPath);

}  // namespace kx::system
