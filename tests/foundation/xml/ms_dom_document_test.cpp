/*
 * Exercises creating, loading, serialising and saving whole documents through CMSDom and
 * CMSDomReply. Typed tests put the same expectations to both classes; where the two differ, in
 * white space and in the encoding of saved files, the tests name them directly. Refused calls are
 * checked by their result and by their exact debug lines, which begin with "CMSDom::" for both
 * classes. A capture is therefore opened after the set-up, just before the calls whose lines it
 * compares.
 */
#include <gtest/gtest.h>

#include "foundation/xml/ms_dom.h"
#include "foundation/xml/xml_test_support.h"
#include "support/debug_output.h"
#include "support/fixtures.h"

namespace {

using kx::platform::CComBSTR;
using kx::test::CDebugOutputCapture;
using kx::test::CTempDir;
using kx::test::CXmlTest;
using kx::test::LoadDom;
using kx::test::NameOf;
using kx::test::ReadFileBytes;
using kx::test::Select;
using kx::test::WriteBytes;
using kx::test::XmlOf;
using Microsoft::WRL::ComPtr;

template <class Dom>
class MSDomDocument : public CXmlTest {};
using Editions = ::testing::Types<CMSDom, CMSDomReply>;
TYPED_TEST_SUITE(MSDomDocument, Editions);

// The overload with text and the one without write the same line, hence a count of two.
TYPED_TEST(MSDomDocument, CreateRefusesANullOutput) {
  CDebugOutputCapture capture;
  EXPECT_EQ(TypeParam::MSDomCreate(nullptr), E_INVALIDARG);
  EXPECT_EQ(TypeParam::MSDomCreate(L"<a/>", nullptr), E_INVALIDARG);
  EXPECT_EQ(capture.Count("CMSDom::MSDomCreate: Invalid argument\n"), 2u);
}

// A failing result does not mean a null output here: the document is created before its text is
// loaded, so the caller receives it and must release it. It stays usable, as the later load shows.
TYPED_TEST(MSDomDocument, CreateWithEmptyTextFailsButHandsOutTheNewDocument) {
  ComPtr<IUnknown> doc;
  EXPECT_EQ(TypeParam::MSDomCreate(L"", doc.GetAddressOf()), E_FAIL);
  ASSERT_TRUE(doc);
  ComPtr<IUnknown> root;
  EXPECT_EQ(TypeParam::GetRootNode(doc.Get(), root.GetAddressOf()), E_FAIL);
  EXPECT_EQ(TypeParam::LoadFromString(doc.Get(), L"<later/>"), VARIANT_TRUE);
}

TYPED_TEST(MSDomDocument, CreateWithTextGivesItsRootElement) {
  ComPtr<IUnknown> doc =
      LoadDom<TypeParam>(L"<serv:message xmlns:serv='urn:s'><serv:header/></serv:message>");
  ComPtr<IUnknown> root;
  ASSERT_EQ(TypeParam::GetRootNode(doc.Get(), root.GetAddressOf()), S_OK);
  EXPECT_EQ(NameOf(root.Get()), L"serv:message");
}

TYPED_TEST(MSDomDocument, MalformedTextIsNotLoadedAndWritesNoLine) {
  ComPtr<IUnknown> doc;
  ASSERT_EQ(TypeParam::MSDomCreate(doc.GetAddressOf()), S_OK);
  CDebugOutputCapture capture;
  // The rows are a wrong nesting, text without markup, an undeclared entity and a second root.
  // They share one document, so a failed load must also leave it without a root.
  for (const wchar_t* text : {L"<a><b></a>", L"not xml", L"<a>&undefined;</a>", L"<a/><b/>"}) {
    EXPECT_EQ(TypeParam::LoadFromString(doc.Get(), text), VARIANT_FALSE) << testing::PrintToString(text);
    ComPtr<IUnknown> root;
    EXPECT_EQ(TypeParam::GetRootNode(doc.Get(), root.GetAddressOf()), E_FAIL);
  }
  // A parse error is reported by the result alone, unlike a missing argument, which also writes a
  // line.
  EXPECT_EQ(capture.Text(), "");
}

TYPED_TEST(MSDomDocument, LoadsRefuseMissingArgumentsWithTheirLines) {
  ComPtr<IUnknown> doc;
  ASSERT_EQ(TypeParam::MSDomCreate(doc.GetAddressOf()), S_OK);
  // An element is a valid COM object but no document, so it passes the null check and fails at the
  // interface query, with a different line.
  ComPtr<IUnknown> notDocument = Select<TypeParam>(LoadDom<TypeParam>(L"<a><b/></a>").Get(), L"//b");
  CDebugOutputCapture capture;
  EXPECT_EQ(TypeParam::LoadFromString(nullptr, L"<a/>"), VARIANT_FALSE);
  EXPECT_EQ(TypeParam::LoadFromString(doc.Get(), L""), VARIANT_FALSE);
  EXPECT_EQ(TypeParam::LoadFromString(notDocument.Get(), L"<a/>"), VARIANT_FALSE);
  EXPECT_EQ(TypeParam::LoadXmlFile(nullptr, L"C:\\x.xml"), VARIANT_FALSE);
  EXPECT_EQ(TypeParam::LoadXmlFile(notDocument.Get(), L"C:\\x.xml"), VARIANT_FALSE);
  // The whole captured text is compared, so the lines must stand in the order of the calls above.
  // Empty text counts as an invalid argument, just like a null document.
  EXPECT_EQ(capture.Text(),
            "CMSDom::LoadFromString:Invalid argument\n"
            "CMSDom::LoadFromString:Invalid argument\n"
            "CMSDom::LoadFromString:Failed to get IXMLDOMDocumentPtr\n"
            "CMSDom::LoadXmlFile: Invalid argument\n"
            "CMSDom::LoadXmlFile: Failed to get IXMLDOMDocumentPtr\n");
}

TYPED_TEST(MSDomDocument, LoadXmlFileReadsTheWholeFileAndDropsWhiteSpace) {
  CTempDir dir;
  ASSERT_TRUE(
      WriteBytes(dir.File(L"in.xml"),
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n  <b>\xC3\xA9t\xC3\xA9</b>\n</a>\n"));
  ComPtr<IUnknown> doc;
  ASSERT_EQ(TypeParam::MSDomCreate(doc.GetAddressOf()), S_OK);
  ASSERT_EQ(TypeParam::LoadXmlFile(doc.Get(), dir.File(L"in.xml").c_str()), VARIANT_TRUE);
  ComPtr<IUnknown> root;
  ASSERT_EQ(TypeParam::GetRootNode(doc.Get(), root.GetAddressOf()), S_OK);
  ComPtr<IUnknown> children;
  ASSERT_EQ(TypeParam::GetChildNodes(root.Get(), children.GetAddressOf()), S_OK);
  // If white space were kept, the count would be 3: the line break and indent, the element b, and
  // the last line break.
  EXPECT_EQ(TypeParam::GetNodeListCount(children.Get()), 1);
  CStringEx text;
  EXPECT_EQ(TypeParam::GetChildNodeValue(root.Get(), L"b", text), S_OK);
  // The five bytes C3 A9 74 C3 A9 must arrive as three characters, which shows that the file was
  // decoded as UTF-8.
  EXPECT_STREQ(text.GetString(), L"\u00e9t\u00e9");
  EXPECT_EQ(TypeParam::LoadXmlFile(doc.Get(), dir.File(L"missing.xml").c_str()), VARIANT_FALSE);
}

TEST_F(CXmlTest, TheGeneralEditionKeepsWhiteSpaceAndTheReplyEditionDropsIt) {
  const wchar_t* text = L"<a>\n  <b/>\n</a>";
  ComPtr<IUnknown> general = LoadDom<CMSDom>(text);
  ComPtr<IUnknown> reply = LoadDom<CMSDomReply>(text);
  // node() also counts text nodes: white space, b and white space make 3, while b alone makes 1.
  EXPECT_EQ(CMSDom::GetNodeCount(general.Get(), L"/a/node()"), 3);
  EXPECT_EQ(CMSDomReply::GetNodeCount(reply.Get(), L"/a/node()"), 1);
}

TYPED_TEST(MSDomDocument, GetXmlSerialisesDocumentsAndNodes) {
  ComPtr<IUnknown> doc = LoadDom<TypeParam>(L"<a><b k='v'>t</b></a>");
  CComBSTR whole;
  ASSERT_EQ(TypeParam::GetXML(doc.Get(), whole.Put()), S_OK);
  // The document's text is searched, not compared whole, so whatever the parser writes around the
  // element does not matter. The attribute's single quotes come back as double ones.
  EXPECT_NE(std::wstring(whole.Get()).find(L"<b k=\"v\">t</b>"), std::wstring::npos);
  CComBSTR part;
  ASSERT_EQ(TypeParam::GetSubXML(Select<TypeParam>(doc.Get(), L"//b").Get(), part.Put()), S_OK);
  EXPECT_STREQ(part.Get(), L"<b k=\"v\">t</b>");

  CDebugOutputCapture capture;
  EXPECT_EQ(TypeParam::GetXML(nullptr, whole.Put()), E_INVALIDARG);
  EXPECT_EQ(TypeParam::GetSubXML(nullptr, part.Put()), E_INVALIDARG);
  // The two lines differ in wording and punctuation, and the comparison is exact, so making them
  // uniform would break this test.
  EXPECT_EQ(capture.Text(), "CMSDom::GetXML: Invalid Argument\nCMSDom::GetSubXML:: Invalid pointer!\n");
}

TYPED_TEST(MSDomDocument, GetRootNodeOfSomethingElseThanADocumentFails) {
  ComPtr<IUnknown> doc = LoadDom<TypeParam>(L"<a><b/></a>");
  CDebugOutputCapture capture;
  ComPtr<IUnknown> root;
  // An element and a null pointer are treated alike: both give E_FAIL, not E_INVALIDARG, and leave
  // the output empty.
  EXPECT_EQ(TypeParam::GetRootNode(Select<TypeParam>(doc.Get(), L"//b").Get(), root.GetAddressOf()), E_FAIL);
  EXPECT_EQ(TypeParam::GetRootNode(nullptr, root.GetAddressOf()), E_FAIL);
  EXPECT_EQ(capture.Count("CMSDom::GetRootNode: can not get IXMLDOMDocument!\n"), 2u);
  EXPECT_FALSE(root);
}

// --- SaveToFile ---

struct SaveCase {
  // It becomes the end of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  const wchar_t* xml;
  const wchar_t* declaration;  // what the general edition writes first; the reply one says UTF-16
};

// Right for ASCII only, because the upper byte of a character is lost. The declarations meet this;
// for other text it serves failure messages.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The declaration must contain "UTF-8": without it find gives npos and replace throws.
// encoding="UTF-8" turns into encoding="UTF-16", five characters giving way to six.
std::wstring ReplyDeclaration(std::wstring declaration) {
  return declaration.replace(declaration.find(L"UTF-8"), 5, L"UTF-16");
}

class MSDomSave : public CXmlTest, public ::testing::WithParamInterface<SaveCase> {};

// The general edition writes UTF-8 and says so; the reply edition UTF-16.
TEST_P(MSDomSave, WritesTheEditionsEncodingAndDeclaresIt) {
  CTempDir dir;
  ComPtr<IUnknown> general = LoadDom<CMSDom>(GetParam().xml);
  ComPtr<IUnknown> reply = LoadDom<CMSDomReply>(GetParam().xml);
  ASSERT_EQ(CMSDom::SaveToFile(general.Get(), dir.File(L"general.xml").c_str()), S_OK);
  ASSERT_EQ(CMSDomReply::SaveToFile(reply.Get(), dir.File(L"reply.xml").c_str()), S_OK);

  const std::string utf8 = ReadFileBytes(dir.File(L"general.xml"));
  // rfind from position 0 can match only at the start, so this also demands that no byte order
  // mark comes before the declaration.
  EXPECT_EQ(utf8.rfind(Narrow(GetParam().declaration), 0), 0u) << utf8;
  EXPECT_NE(utf8.find("<name>J\xC3\xBCrg</name>"), std::string::npos) << utf8;

  const std::string utf16 = ReadFileBytes(dir.File(L"reply.xml"));
  // Guards the read of wide[0] below, which needs at least one whole UTF-16 unit.
  ASSERT_GE(utf16.size(), 2u);
  const std::wstring wide(reinterpret_cast<const wchar_t*>(utf16.data()), utf16.size() / sizeof(wchar_t));
  // A byte order mark is allowed but not required; when there is one, the declaration starts at
  // index 1.
  const size_t start = wide[0] == 0xFEFF ? 1 : 0;
  EXPECT_EQ(wide.find(ReplyDeclaration(GetParam().declaration)), start) << Narrow(wide);
  EXPECT_NE(wide.find(L"<name>J\u00fcrg</name>"), std::wstring::npos);

  // What was written loads again, with the same content.
  for (const wchar_t* file : {L"general.xml", L"reply.xml"}) {
    ComPtr<IUnknown> again;
    ASSERT_EQ(CMSDom::MSDomCreate(again.GetAddressOf()), S_OK);
    // The general edition reads both files back, so the UTF-16 file must be readable by more than
    // the edition that wrote it.
    ASSERT_EQ(CMSDom::LoadXmlFile(again.Get(), dir.File(file).c_str()), VARIANT_TRUE) << file;
    CStringEx name;
    EXPECT_EQ(CMSDom::GetChildNodeValue(again.Get(), L"//name", name), S_OK);
    EXPECT_STREQ(name.GetString(), L"J\u00fcrg");
  }
}

// Text without a declaration, or with a comment first, gets a new one, recognisable by the spaces
// in "version = ". An existing declaration is kept with its encoding replaced or added: ISO-8859-1
// becomes UTF-8 and standalone stays "yes".
INSTANTIATE_TEST_SUITE_P(
    Declarations, MSDomSave,
    ::testing::Values(SaveCase{"none", L"<root><name>J\u00fcrg</name></root>",
                               L"<?xml version = \"1.0\" encoding=\"UTF-8\"?>"},
                      SaveCase{"another_encoding",
                               L"<?xml version=\"1.0\" encoding=\"ISO-8859-1\" "
                               L"standalone='yes'?><root><name>J\u00fcrg</name></root>",
                               L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"},
                      SaveCase{"no_encoding", L"<?xml version='1.0'?><root><name>J\u00fcrg</name></root>",
                               L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
                      SaveCase{"comment_first", L"<!-- c --><root><name>J\u00fcrg</name></root>",
                               L"<?xml version = \"1.0\" encoding=\"UTF-8\"?>"}),
    [](const auto& info) { return std::string(info.param.name); });

TYPED_TEST(MSDomDocument, SaveToFileRefusesBadArgumentsAndUnwritablePaths) {
  ComPtr<IUnknown> doc = LoadDom<TypeParam>(L"<a/>");
  ComPtr<IUnknown> node = Select<TypeParam>(doc.Get(), L"/a");
  CTempDir dir;
  CDebugOutputCapture capture;
  EXPECT_EQ(TypeParam::SaveToFile(nullptr, dir.File(L"x.xml").c_str()), E_INVALIDARG);
  EXPECT_EQ(TypeParam::SaveToFile(doc.Get(), L""), E_INVALIDARG);
  // An object that is not a document gives E_POINTER, a missing argument E_INVALIDARG, and a path
  // that cannot be written E_FAIL, so callers can tell the three apart.
  EXPECT_EQ(TypeParam::SaveToFile(node.Get(), dir.File(L"x.xml").c_str()), E_POINTER);
  EXPECT_EQ(TypeParam::SaveToFile(doc.Get(), dir.File(L"no\\such\\folder\\x.xml").c_str()), E_FAIL);
  EXPECT_EQ(capture.Text(),
            "CMSDom::SaveToFile : Invalid Argument\n"
            "CMSDom::SaveToFile : Invalid Argument\n"
            "CMSDom::SaveToFile : Failed to get IXMLDOMDocumentPtr\n"
            "CMSDom::SaveToFile: Failed to save to file\n");
}

TYPED_TEST(MSDomDocument, SavingAnEmptyDocumentAddsNoDeclaration) {
  ComPtr<IUnknown> doc;
  ASSERT_EQ(TypeParam::MSDomCreate(doc.GetAddressOf()), S_OK);
  CTempDir dir;
  TypeParam::SaveToFile(doc.Get(), dir.File(L"empty.xml").c_str());
  // The document in memory is examined, not the file, and the result of the save is left open:
  // what counts is that no declaration was put into a document that has no root.
  EXPECT_EQ(XmlOf(doc.Get()).find(L"<?xml"), std::wstring::npos);
}

}  // namespace
