// Outside text that carries a document type declaration is not loaded by any load of the module, so
// no entity of its internal subset is ever expanded; and the parser settings that every load makes
// still hold once the text is in.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/xml/compact_xml.h"
#include "foundation/xml/ms_dom.h"
#include "foundation/xml/xml_test_support.h"
#include "platform/variant.h"
#include "support/fixtures.h"

namespace {

using kx::test::CTempDir;
using kx::test::CXmlTest;
using kx::test::WriteBytes;
using Microsoft::WRL::ComPtr;

// Each entity holds five of the one before: "&e2;" stands for 25 times "lol". (The test prefix's
// parser refuses some deeper nestings of its own accord; this one it expands.)
constexpr wchar_t kNestedEntities[] =
    L"<?xml version=\"1.0\"?>\n"
    L"<!DOCTYPE r [<!ENTITY e0 \"lol\">"
    L"<!ENTITY e1 \"&e0;&e0;&e0;&e0;&e0;\">"
    L"<!ENTITY e2 \"&e1;&e1;&e1;&e1;&e1;\">]>\n"
    L"<r><v>&e2;</v></r>";
constexpr wchar_t kDeclarationOnly[] = L"<!DOCTYPE r><r><v>x</v></r>";
constexpr wchar_t kPlain[] = L"<?xml version=\"1.0\"?>\n<r><v>x</v></r>";

// The document that a load left behind, or null when the load failed.
using Loader = std::function<ComPtr<IXMLDOMDocument>(const std::wstring& text, const std::wstring& file)>;

template <class Dom>
ComPtr<IXMLDOMDocument> DomFromString(const std::wstring& text, const std::wstring&) {
  ComPtr<IUnknown> doc;
  if (Dom::MSDomCreate(doc.GetAddressOf()) != S_OK ||
      Dom::LoadFromString(doc.Get(), text.c_str()) != VARIANT_TRUE)
    return nullptr;
  ComPtr<IXMLDOMDocument> document;
  doc.As(&document);
  return document;
}

template <class Dom>
ComPtr<IXMLDOMDocument> DomFromFile(const std::wstring&, const std::wstring& file) {
  ComPtr<IUnknown> doc;
  if (Dom::MSDomCreate(doc.GetAddressOf()) != S_OK ||
      Dom::LoadXmlFile(doc.Get(), file.c_str()) != VARIANT_TRUE)
    return nullptr;
  ComPtr<IXMLDOMDocument> document;
  doc.As(&document);
  return document;
}

// CXML keeps its document to itself; its root element leads to it.
ComPtr<IXMLDOMDocument> DocumentOf(const CXML& xml) {
  IXMLDOMNodeListPtr roots = xml.GetElementsByTagName(L"r");
  IXMLDOMNodePtr root;
  ComPtr<IXMLDOMDocument> document;
  if (roots && SUCCEEDED(roots->get_item(0, &root)) && root) root->get_ownerDocument(&document);
  return document;
}

ComPtr<IXMLDOMDocument> CompactFromString(const std::wstring& text, const std::wstring&) {
  CXML xml;
  return xml.LoadXML(text.c_str()) ? DocumentOf(xml) : nullptr;
}

ComPtr<IXMLDOMDocument> CompactFromFile(const std::wstring&, const std::wstring& file) {
  CXML xml;
  return xml.Load(file.c_str()) ? DocumentOf(xml) : nullptr;
}

struct LoadCase {
  const char* label;
  Loader load;
};

const LoadCase kLoads[] = {
    {"CMSDomText", DomFromString<CMSDom>}, {"CMSDomReplyText", DomFromString<CMSDomReply>},
    {"CMSDomFile", DomFromFile<CMSDom>},   {"CMSDomReplyFile", DomFromFile<CMSDomReply>},
    {"CXMLText", CompactFromString},       {"CXMLFile", CompactFromFile},
};

class DocumentType : public CXmlTest {
 protected:
  ComPtr<IXMLDOMDocument> Load(const LoadCase& c, const std::wstring& text) {
    const std::wstring file = m_dir.File(L"document.xml");
    EXPECT_TRUE(WriteBytes(file, std::string(text.begin(), text.end())));
    return c.load(text, file);
  }

  CTempDir m_dir;
};

TEST_F(DocumentType, NoLoadTakesADocumentTypeDeclaration) {
  for (const LoadCase& c : kLoads) {
    for (const wchar_t* text : {kNestedEntities, kDeclarationOnly}) {
      const ComPtr<IXMLDOMDocument> document = Load(c, text);
      CStringEx value;
      if (document) CMSDom::GetChildNodeValue(document.Get(), L"/r/v", value);
      EXPECT_FALSE(document) << c.label << " loaded "
                             << testing::PrintToString(std::wstring(text).substr(0, 40))
                             << ", its element v holding " << value.GetLength() << " characters";
    }
  }
}

TEST_F(DocumentType, ARefusedLoadLeavesNothingOfTheText) {
  ComPtr<IUnknown> doc = kx::test::LoadDom<CMSDom>(kPlain);
  EXPECT_EQ(CMSDom::LoadFromString(doc.Get(), kNestedEntities), VARIANT_FALSE);
  ComPtr<IUnknown> root;
  EXPECT_EQ(CMSDom::GetRootNode(doc.Get(), root.GetAddressOf()), E_FAIL);
  EXPECT_EQ(kx::test::XmlOf(doc.Get()).find(L"lol"), std::wstring::npos);

  CXML xml;
  ASSERT_TRUE(xml.LoadXML(kPlain));
  EXPECT_FALSE(xml.LoadXML(kNestedEntities));
  std::wstring value;
  EXPECT_FALSE(xml.GetNodeValue(L"v", value));
  std::wstring text;
  if (xml.GetXML(text)) EXPECT_EQ(text.find(L"lol"), std::wstring::npos);
}

TEST_F(DocumentType, TheSettingsHoldAfterALoad) {
  for (const LoadCase& c : kLoads) {
    const ComPtr<IXMLDOMDocument> document = Load(c, kPlain);
    ASSERT_TRUE(document) << c.label;
    ComPtr<IXMLDOMDocument2> settings;
    ASSERT_TRUE(SUCCEEDED(document.As(&settings))) << c.label;
    // Some parsers take the prohibition but do not report it (the test prefix's among them).
    kx::platform::CComVariant prohibitDtd;
    if (SUCCEEDED(settings->getProperty(kx::platform::CComBSTR(L"ProhibitDTD"), prohibitDtd.Put()))) {
      EXPECT_EQ(prohibitDtd.vt, VT_BOOL) << c.label;
      EXPECT_EQ(prohibitDtd.boolVal, VARIANT_TRUE) << c.label;
    }
    VARIANT_BOOL flag = VARIANT_TRUE;
    EXPECT_EQ(document->get_validateOnParse(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_FALSE) << c.label;
    flag = VARIANT_TRUE;
    EXPECT_EQ(document->get_resolveExternals(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_FALSE) << c.label;
  }
}

}  // namespace
