// What distinguishes the two editions of CMSDom, for its implementation.
#pragma once

#include <windows.h>

#include "foundation/xml/dom_types.h"
#include "foundation/xml/ms_dom_edition.h"

namespace kx::xml {

// Declared without a body, so code that names an edition with no specialization below fails to
// compile instead of taking a default. A new DomEdition value needs its own specialization with
// the same member names.
template <DomEdition E>
struct DomEditionTraits;

template <>
struct DomEditionTraits<DomEdition::General> {
  static const CLSID& DocumentClass() noexcept { return kClsidDomDocument30; }
  static constexpr VARIANT_BOOL kPreserveWhiteSpace = VARIANT_TRUE;
  // The name here and the one inside kDeclaration must change together.
  static constexpr const wchar_t* kEncoding = L"UTF-8";
  // Stored files carry the declaration in this exact form.
  static constexpr const wchar_t* kDeclaration = L"version = \"1.0\" encoding=\"UTF-8\"";
  static constexpr const char* kLoadFileException =
      "Exception !CMSDom::LoadXmlFile: CQLXML SaveToDOM FAILED !\n";
};

template <>
struct DomEditionTraits<DomEdition::Reply> {
  static const CLSID& DocumentClass() noexcept { return kClsidDomDocument; }
  static constexpr VARIANT_BOOL kPreserveWhiteSpace = VARIANT_FALSE;
  static constexpr const wchar_t* kEncoding = L"UTF-16";
  static constexpr const wchar_t* kDeclaration = L"version = \"1.0\" encoding=\"UTF-16\"";
  // Differs from the General text in punctuation and spacing, so the two cannot share one
  // constant.
  static constexpr const char* kLoadFileException =
      "Exception CMSDom::LoadXmlFile: CQLXML SaveToDOM FAILED!\n";
};

}  // namespace kx::xml
