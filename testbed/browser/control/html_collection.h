// A live collection of a document's elements (all, forms, a form's elements, or those of one name
// or tag among them), defined by a script that lists them. UI thread only.
#pragma once

#include "com/com_object.h"
#include "frame_context.h"
#include "interface_stubs.h"

namespace kx::control {

// The rules of item(name, index) shared by collections and forms: a number is a position; a name
// matches the id or name attribute; without an index, one match is the element itself and
// several are a collection of them. No match gives S_OK and NULL.
HRESULT ItemOf(const CFrameContext& frame, const std::string& scope, const VARIANT& name,
               const VARIANT& index, IDispatch** result);
// The elements of `scope` with that tag name.
HRESULT TagsOf(const CFrameContext& frame, const std::string& scope, const VARIANT& tagName,
               IDispatch** result);

class CElementCollection final : public com::CComObject<CElementCollection, CHtmlElementCollectionStubs> {
 public:
  CElementCollection(CFrameContext frame, std::string scope)
      : m_frame(std::move(frame)), m_scope(std::move(scope)) {}

  void* QueryMore(REFIID iid) {
    return iid == __uuidof(IDispatch) ? static_cast<IHTMLElementCollection*>(this) : nullptr;
  }

  HRESULT STDMETHODCALLTYPE get_length(LONG* p) override;
  HRESULT STDMETHODCALLTYPE item(VARIANT name, VARIANT index, IDispatch** pdisp) override;
  HRESULT STDMETHODCALLTYPE tags(VARIANT tagName, IDispatch** pdisp) override;

 private:
  CFrameContext m_frame;
  std::string m_scope;
};

}  // namespace kx::control
