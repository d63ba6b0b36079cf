// Mutated texts, deep nesting among them, through the light XML element tree: its parser, its
// readers, its text form and its copy into a document of the system parser.
#include <windows.h>

#include <comdef.h>
#include <gtest/gtest.h>
#include <wrl/client.h>

#include <string>
#include <vector>

#include "foundation/xml/ms_dom.h"
#include "foundation/xml/ql_xml.h"
#include "fuzz/engine/fuzz_engine.h"

namespace kx::fuzz {
namespace {

// A name that the text form writes back as it was read.
bool IsPlainName(const CStringEx& name) {
  const std::wstring text = name.GetString();
  if (text.empty()) return false;
  for (const wchar_t ch : text) {
    if (!(iswalnum(ch) || ch == L':' || ch == L'_' || ch == L'-' || ch == L'.')) return false;
  }
  return true;
}

// The tree holds only plain names and values without markup, so that its text form parses back to
// the same tree.
bool IsPlainTree(const CQLXML& element, int depth = 0) {
  if (depth > 64) return false;
  CStringEx name;
  element.GetName(name);
  if (!IsPlainName(name)) return false;
  CStringEx value;
  element.GetValue(value);
  if (std::wstring(value.GetString()).find_first_of(L"<>&\r\n\t ") != std::wstring::npos) return false;
  for (int i = 0; i < element.GetChildCount(); ++i) {
    if (!IsPlainTree(*element.GetChild(i), depth + 1)) return false;
  }
  return true;
}

void ReadEveryway(const CQLXML& element) {
  for (int i = 0; i < element.GetChildCount(); ++i) {
    const CQLXML* child = element.GetChild(i);
    KX_FUZZ_CHECK(child != nullptr, "GetChild in range gave NULL");
    CStringEx name;
    child->GetName(name);
    CStringEx text;
    int number = 0;
    double real = 0;
    bool truth = false;
    WORD word = 0;
    element.GetChildValue(name.GetString(), text);
    element.GetChildValue(name.GetString(), number);
    element.GetChildValue(name.GetString(), real);
    element.GetChildValue(name.GetString(), truth);
    element.GetChildValue(name.GetString(), word);
    KX_FUZZ_CHECK(element.FindChild(name.GetString()) != nullptr, "a child not found by its own name");
  }
  KX_FUZZ_CHECK(element.GetChild(element.GetChildCount()) == nullptr, "GetChild past the end");
  KX_FUZZ_CHECK(element.GetChild(-1) == nullptr, "GetChild(-1)");
}

CTarget LightXmlTarget() {
  CTarget target;
  target.name = "light_xml";
  target.seeds = {
      "<root><a>1</a><b>two</b><c><d>3.5</d><e>yes</e></c></root>",
      "<SSO_KX><ticket>T-acme</ticket><timetolive>3600</timetolive><userid>7</userid></SSO_KX>",
      "<list><item>b</item><item>A</item><item></item></list>",
      "<x><![CDATA[<not>markup</not>]]></x>",
      "<msg><body>&lt;esc&gt; &amp; &quot;q&quot;</body><n>-12</n></msg>",
      "<outer attr=\"1\"><inner>v</inner></outer>",
      "<a><a><a>deep</a></a></a>",
  };
  target.tokens = {"<a>",     "</a>",      "<b>", "</b>",        "<root>",
                   "</root>", "<![CDATA[", "]]>", "<x y=\"z\">", "/>"};
  target.nests = {{"<a>", "</a>"}, {"<n><m>", "</m></n>"}, {"<a>", ""}, {"", "</a>"}, {"<![CDATA[", "]]>"}};
  target.run = [](const std::string& input) {
    const std::wstring text = WideText(input);
    CQLXML element;
    element.LoadXML(text.c_str());
    ReadEveryway(element);

    CStringEx form;
    element.GetXML(form);
    if (IsPlainTree(element)) {
      // The text form is a fixpoint: it parses back to itself.
      CQLXML again;
      again.LoadXML(form);
      CStringEx formAgain;
      again.GetXML(formAgain);
      KX_FUZZ_CHECK(form == formAgain, "the text form did not parse back to itself");
    }

    CQLXML copy;
    copy.CopyFrom(&element);
    CStringEx copyForm;
    copy.GetXML(copyForm);
    KX_FUZZ_CHECK(copyForm == form, "a copy has another text form");
    copy.SortChildrenByValue();
    copy.SortChildrenByChildValue(L"a");
    copy.RemoveChildrenByName(L"a");

    Microsoft::WRL::ComPtr<IUnknown> created;
    Microsoft::WRL::ComPtr<IXMLDOMDocument> document;
    if (SUCCEEDED(CMSDom::MSDomCreate(&created)) && SUCCEEDED(created.As(&document))) {
      try {
        element.SaveToDOM(document.Get(), nullptr);
      } catch (const _com_error&) {
        // Names that the system parser refuses are errors of the document, raised as documented.
      }
    }

    CStringEx rest(text.c_str());
    CQLXML last;
    const int result = last.Parse(rest);
    KX_FUZZ_CHECK(result >= -2 && result <= 1, "Parse gave a result outside its range");
    KX_FUZZ_CHECK(rest.GetLength() <= static_cast<int>(text.size()), "Parse left more text than it had");
  };
  return target;
}

TEST(Fuzz, LightXml) {
  ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  RunTarget(LightXmlTarget());
  ::CoUninitialize();
}

}  // namespace
}  // namespace kx::fuzz
