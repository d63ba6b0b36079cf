// An element of a document, found again by script on every call (the document is live): inputs
// answer IHTMLInputTextElement, forms IHTMLFormElement. UI thread only.
#pragma once

#include "com/com_object.h"
#include "frame_context.h"
#include "interface_stubs.h"

namespace kx::control {

class CHtmlElement final
    : public com::CComObject<CHtmlElement, CHtmlInputTextElementStubs, CHtmlFormElementStubs> {
 public:
  // The element that `expression` gives in the frame; nothing when there is none.
  static Microsoft::WRL::ComPtr<CHtmlElement> Find(const CFrameContext& frame, const std::string& expression);
  CHtmlElement(CFrameContext frame, std::string expression, std::string tagName)
      : m_frame(std::move(frame)), m_expression(std::move(expression)), m_tagName(std::move(tagName)) {}

  // The element as the IDispatch that collections hand out.
  IDispatch* Dispatch() { return static_cast<CHtmlInputTextElementStubs*>(this); }

  void* QueryMore(REFIID iid);
  bool Refuses(REFIID iid);

  // IHTMLInputTextElement
  HRESULT STDMETHODCALLTYPE get_type(BSTR* p) override;
  HRESULT STDMETHODCALLTYPE put_value(BSTR v) override;
  HRESULT STDMETHODCALLTYPE get_value(BSTR* p) override;
  HRESULT STDMETHODCALLTYPE get_defaultValue(BSTR* p) override;
  HRESULT STDMETHODCALLTYPE get_disabled(VARIANT_BOOL* p) override;
  HRESULT STDMETHODCALLTYPE get_readOnly(VARIANT_BOOL* p) override;
  // Both interfaces have these two with the same signatures; one implementation serves both.
  HRESULT STDMETHODCALLTYPE put_name(BSTR v) override;
  HRESULT STDMETHODCALLTYPE get_name(BSTR* p) override;

  // IHTMLFormElement
  HRESULT STDMETHODCALLTYPE get_action(BSTR* p) override;
  HRESULT STDMETHODCALLTYPE get_method(BSTR* p) override;
  HRESULT STDMETHODCALLTYPE get_elements(IDispatch** p) override;
  HRESULT STDMETHODCALLTYPE get_length(LONG* p) override;
  HRESULT STDMETHODCALLTYPE submit() override;
  HRESULT STDMETHODCALLTYPE item(VARIANT name, VARIANT index, IDispatch** pdisp) override;
  HRESULT STDMETHODCALLTYPE tags(VARIANT tagName, IDispatch** pdisp) override;

 private:
  HRESULT Text(const std::string& member, BSTR* out);
  HRESULT Flag(const std::string& member, VARIANT_BOOL* out);
  std::string Elements() const;

  CFrameContext m_frame;
  std::string m_expression;
  std::string m_tagName;  // upper case, as the DOM gives it
};

}  // namespace kx::control
