/*
 * Checks how CMSDom and CMSDomReply find nodes by path, attribute or child text and move between
 * lists, children and parents. Most of it runs as typed tests, once per edition, on a document
 * that the fixture loads from kReply; tests for one edition load that text themselves. Failures
 * are checked by result code and by the exact debug text, so changing the wording, order or line
 * feed of a message breaks them. The last test runs both editions on one document to show which
 * misses the reply edition alone reports.
 */
#include <gtest/gtest.h>

#include "foundation/xml/ms_dom.h"
#include "foundation/xml/xml_test_support.h"
#include "platform/variant.h"
#include "support/debug_output.h"

namespace {

using kx::platform::CComBSTR;
using kx::test::CDebugOutputCapture;
using kx::test::CXmlTest;
using kx::test::LoadDom;
using kx::test::NameOf;
using kx::test::Select;
using kx::test::XmlOf;
using Microsoft::WRL::ComPtr;

// The three sessions differ in ways the tests rely on. The first has kind 'Meeting' with a
// capital, the other two 'meeting'. Their names hold an apostrophe, double quotes, and both kinds
// of quote. The comment between the sessions is a node that is not an element.
constexpr wchar_t kReply[] =
    L"<serv:message xmlns:serv='urn:s' xmlns:ep='urn:e'>"
    L"<serv:header><serv:response><serv:result>SUCCESS</serv:result></serv:response></serv:header>"
    L"<serv:body><serv:bodyContent>"
    L"<ep:session kind='Meeting'><ep:confID>1001</ep:confID><ep:name>It's ours</ep:name></ep:session>"
    L"<!-- skipped -->"
    L"<ep:session kind='meeting'><ep:confID>1002</ep:confID><ep:name>Say \"hi\"</ep:name></ep:session>"
    L"<ep:session kind='meeting'><ep:confID>1003</ep:confID><ep:name>both ' and \"</ep:name></ep:session>"
    L"</serv:bodyContent></serv:body></serv:message>";

template <class Dom>
class MSDomSelect : public CXmlTest {
 protected:
  // This initializer runs for each test object, after the CXmlTest constructor and before SetUp,
  // so a test starts with a document of its own.
  ComPtr<IUnknown> m_doc = LoadDom<Dom>(kReply);
};
using Editions = ::testing::Types<CMSDom, CMSDomReply>;
// Each TYPED_TEST below is run once for CMSDom and once for CMSDomReply, so what it expects must
// hold for both.
TYPED_TEST_SUITE(MSDomSelect, Editions);

TYPED_TEST(MSDomSelect, PathsMatchQualifiedNamesRelativeToTheNode) {
  // The fixture's base depends on the type parameter, so its members are reached through this-> in
  // typed tests.
  ComPtr<IUnknown> body = Select<TypeParam>(this->m_doc.Get(), L"serv:message/serv:body");
  ASSERT_TRUE(body);
  EXPECT_EQ(TypeParam::GetNodeCount(body.Get(), L"serv:bodyContent/ep:session"), 3);
  EXPECT_EQ(TypeParam::GetNodeCount(body.Get(), L"//serv:result"), 1);  // "//" starts at the document
  // A name without its prefix does not match: the sessions are ep:session, so "session" finds
  // none.
  EXPECT_EQ(TypeParam::GetNodeCount(body.Get(), L"serv:bodyContent/session"), 0);
  EXPECT_TRUE(TypeParam::IsNode(body.Get(), L"serv:bodyContent"));
  // The header exists in the document, but beside the body and not below it, so the relative path
  // misses it.
  EXPECT_FALSE(TypeParam::IsNode(body.Get(), L"serv:header"));
}

TYPED_TEST(MSDomSelect, NodeListsHandOutTheirNodesInDocumentOrder) {
  ComPtr<IUnknown> list;
  ASSERT_EQ(TypeParam::GetNodeList(this->m_doc.Get(), L"//ep:confID", list.GetAddressOf()), S_OK);
  ASSERT_EQ(TypeParam::GetNodeListCount(list.Get()), 3);
  for (int i = 0; i < 3; ++i) {
    // GetAddressOf does not release what a ComPtr already holds. Declaring the pointer inside the
    // loop gives each call an empty one and releases the node at the end of the round.
    ComPtr<IUnknown> node;
    ASSERT_EQ(TypeParam::GetNodeFromList(list.Get(), i, node.GetAddressOf()), S_OK);
    CComBSTR text;
    ASSERT_EQ(TypeParam::GetNodeValueInternal(node.Get(), text.Put()), S_OK);
    EXPECT_EQ(std::wstring(text.Get()), std::to_wstring(1001 + i));
  }
  // A path without matches is a success with an empty list. Callers have to look at the count, not
  // the result code, to see that nothing was found.
  ComPtr<IUnknown> none;
  ASSERT_EQ(TypeParam::GetNodeList(this->m_doc.Get(), L"//nothing", none.GetAddressOf()), S_OK);
  EXPECT_EQ(TypeParam::GetNodeListCount(none.Get()), 0);
}

TYPED_TEST(MSDomSelect, ListAndCountFailuresWriteTheirLines) {
  ComPtr<IUnknown> list;
  ASSERT_EQ(TypeParam::GetNodeList(this->m_doc.Get(), L"//ep:session", list.GetAddressOf()), S_OK);
  ComPtr<IUnknown> node;
  CDebugOutputCapture capture;
  // The list has three nodes, so index 3 is one past the end and gives E_FAIL, while a negative
  // index is refused as an argument. An object that is not a list also gives E_FAIL.
  EXPECT_EQ(TypeParam::GetNodeFromList(list.Get(), 3, node.GetAddressOf()), E_FAIL);
  EXPECT_EQ(TypeParam::GetNodeFromList(list.Get(), -1, node.GetAddressOf()), E_INVALIDARG);
  EXPECT_EQ(TypeParam::GetNodeFromList(this->m_doc.Get(), 0, node.GetAddressOf()), E_FAIL);
  EXPECT_EQ(TypeParam::GetNodeListCount(nullptr), -1);
  EXPECT_EQ(TypeParam::GetNodeListCount(this->m_doc.Get()), -1);
  EXPECT_EQ(TypeParam::GetNodeList(this->m_doc.Get(), L"", list.GetAddressOf()), E_INVALIDARG);
  EXPECT_EQ(TypeParam::GetNodeCount(nullptr, L"//a"), -1);
  // The seven calls write one line each, and comparing the whole text pins their order too.
  EXPECT_EQ(capture.Text(),
            "CMSDom::GetNodeFromList: Node Index overflow\n"
            "CMSDom::GetNodeFromList: Invalid argument\n"
            "CMSDom::GetNodeFromList: Can not get IXMLDOMNodeListPtr\n"
            "CMSDom::GetNodeListCount: input para is NULL!\n"
            "CMSDom::GetNodeListCount: NodeList pointer is NULL!\n"
            "CMSDom::GetNodeList: Invalid argument\n"
            "CMSDom::GetNodeCount: Invalid argument\n");
  EXPECT_FALSE(node);
}

TYPED_TEST(MSDomSelect, IsNodeOnNothingWritesNoLineButOnANonNodeOneWithoutLineFeed) {
  CDebugOutputCapture capture;
  // Not finding a node is an ordinary answer for IsNode and stays quiet; a null start node is an
  // error and is reported.
  EXPECT_FALSE(TypeParam::IsNode(this->m_doc.Get(), L"//nothing"));
  EXPECT_EQ(capture.Text(), "");
  EXPECT_FALSE(TypeParam::IsNode(nullptr, L"//a"));
  EXPECT_EQ(capture.Text(), "CMSDom::IsNode::Cant get Node");
}

TYPED_TEST(MSDomSelect, SelectByAttributeNeedsTheExactValue) {
  ComPtr<IUnknown> found;
  // The path //node() also yields texts and the comment, which have no attributes and must be
  // passed over. Session 1001 fails because 'Meeting' differs in case, and of the two that match,
  // 1002 comes first in the document.
  ASSERT_EQ(
      TypeParam::SelectSingleChild(this->m_doc.Get(), L"//node()", L"kind", L"meeting", found.GetAddressOf()),
      S_OK);
  CStringEx id;
  EXPECT_EQ(TypeParam::GetChildNodeValue(found.Get(), L"ep:confID", id), S_OK);
  EXPECT_STREQ(id.GetString(), L"1002");

  ComPtr<IUnknown> none;
  // The header is found by the path but has no kind attribute, so it does not count as a match.
  EXPECT_EQ(TypeParam::SelectSingleChild(this->m_doc.Get(), L"//serv:header", L"kind", L"meeting",
                                         none.GetAddressOf()),
            E_FAIL);
  // Part of the value is not enough: "meet" does not match "meeting". An empty value, by contrast,
  // is refused as an argument before it can match anything.
  EXPECT_EQ(
      TypeParam::SelectSingleChild(this->m_doc.Get(), L"//ep:session", L"kind", L"meet", none.GetAddressOf()),
      E_FAIL);
  CDebugOutputCapture capture;
  EXPECT_EQ(
      TypeParam::SelectSingleChild(this->m_doc.Get(), L"//ep:session", L"kind", L"", none.GetAddressOf()),
      E_INVALIDARG);
  EXPECT_EQ(capture.Text(), "CMSDom::SelectSingleChild: Invalid Argument\n");
  EXPECT_FALSE(none);
}

TYPED_TEST(MSDomSelect, SelectSingleChildChecksItsArguments) {
  ComPtr<IUnknown> child;
  CDebugOutputCapture capture;
  EXPECT_EQ(TypeParam::SelectSingleChild(nullptr, L"a", child.GetAddressOf()), E_INVALIDARG);
  EXPECT_EQ(TypeParam::SelectSingleChild(this->m_doc.Get(), L"", child.GetAddressOf()), E_INVALIDARG);
  EXPECT_EQ(TypeParam::SelectSingleChild(this->m_doc.Get(), L"a", nullptr), E_INVALIDARG);
  ComPtr<IUnknown> stream;
  // A memory stream is a valid COM object but not an XML node, so it passes the null checks and
  // fails when the node interface is requested. IStream derives from IUnknown, which lets the cast
  // reuse the same pointer. Passing TRUE frees the memory with the last release.
  ASSERT_EQ(::CreateStreamOnHGlobal(nullptr, TRUE, reinterpret_cast<IStream**>(stream.GetAddressOf())), S_OK);
  EXPECT_EQ(TypeParam::SelectSingleChild(stream.Get(), L"a", child.GetAddressOf()), E_FAIL);
  EXPECT_EQ(capture.Count("CMSDom::SelectSingleChild: Invalid Argument\n"), 3u);
  EXPECT_EQ(capture.Count("CMSDom::SelectSingleChild: Failed to get IXMLDOMNodePtr\n"), 1u);
}

TYPED_TEST(MSDomSelect, NavigatesToChildrenAndParents) {
  ComPtr<IUnknown> session = Select<TypeParam>(this->m_doc.Get(), L"//ep:session");
  ComPtr<IUnknown> children;
  ASSERT_EQ(TypeParam::GetChildNodes(session.Get(), children.GetAddressOf()), S_OK);
  EXPECT_EQ(TypeParam::GetNodeListCount(children.Get()), 2);
  EXPECT_EQ(TypeParam::HasChildNode(session.Get()), VARIANT_TRUE);
  // The text node is a real leaf. The ep:confID element would not do here, since its text is
  // itself a child node. The temporary pointer lives until the call is finished.
  EXPECT_EQ(TypeParam::HasChildNode(Select<TypeParam>(this->m_doc.Get(), L"//ep:confID/text()").Get()),
            VARIANT_FALSE);

  ComPtr<IUnknown> parent;
  ASSERT_EQ(TypeParam::GetParentNode(session.Get(), parent.GetAddressOf()), S_OK);
  EXPECT_EQ(NameOf(parent.Get()), L"serv:bodyContent");

  CDebugOutputCapture capture;
  ComPtr<IUnknown> none;
  // The document node is the top of the tree and has no parent, so this is E_FAIL; a null output
  // pointer gives E_POINTER.
  EXPECT_EQ(TypeParam::GetParentNode(this->m_doc.Get(), none.GetAddressOf()), E_FAIL);
  EXPECT_EQ(TypeParam::GetParentNode(session.Get(), nullptr), E_POINTER);
  EXPECT_EQ(TypeParam::GetChildNodes(nullptr, none.GetAddressOf()), E_POINTER);
  EXPECT_EQ(TypeParam::HasChildNode(nullptr), VARIANT_FALSE);
  EXPECT_EQ(capture.Text(),
            "CMSDom::GetParentNode: get_parentNode FAILED!\n"
            "CMSDom::GetParentNode: input para is NULL!\n"
            "CMSDom::GetChildNodes: can not get IXMLDOMNode!\n"
            "CMSDom:: HasChildNode : Can not get IXMDOMNode\n");
}

TYPED_TEST(MSDomSelect, NodeNamesAreQualified) {
  CComBSTR name;
  ASSERT_EQ(
      TypeParam::GetNodeNameInternal(Select<TypeParam>(this->m_doc.Get(), L"//ep:confID").Get(), name.Put()),
      S_OK);
  EXPECT_STREQ(name.Get(), L"ep:confID");
  CDebugOutputCapture capture;
  EXPECT_EQ(TypeParam::GetNodeNameInternal(nullptr, name.Put()), E_POINTER);
  EXPECT_EQ(capture.Text(), "CMSDom::GetNodeNameInternal: can not get IXMLDOMNode!\n");
}

TEST_F(CXmlTest, GetNodeNameAssignsTheQualifiedName) {
  ComPtr<IUnknown> doc = LoadDom<CMSDom>(kReply);
  // The old content shows that the name replaces the string and is not appended to it.
  CStringEx name(L"old");
  ASSERT_EQ(CMSDom::GetNodeName(Select<CMSDom>(doc.Get(), L"//serv:result").Get(), name), S_OK);
  EXPECT_STREQ(name.GetString(), L"serv:result");
  CDebugOutputCapture capture;
  EXPECT_EQ(CMSDom::GetNodeName(nullptr, name), E_POINTER);
  EXPECT_EQ(capture.Text(), "CMSDom::GetNodeName: can not get IXMLDOMNode!\n");
}

// --- SelectNodeByChildText (general edition) ---

struct ChildTextCase {
  // Becomes the last part of the test name, so it has to be unique and made of letters, digits and
  // underscores.
  const char* name;
  const wchar_t* text;
  const wchar_t* confID;  // of the parent found; NULL: none
  HRESULT result;
};

class MSDomChildText : public CXmlTest, public ::testing::WithParamInterface<ChildTextCase> {};

TEST_P(MSDomChildText, FindsTheParentOfTheNodeWithExactlyThatText) {
  ComPtr<IUnknown> doc = LoadDom<CMSDom>(kReply);
  ComPtr<IUnknown> parent;
  EXPECT_EQ(CMSDom::SelectNodeByChildText(doc.Get(), L"//ep:session/ep:name", GetParam().text,
                                          parent.GetAddressOf()),
            GetParam().result);
  // Without an expected id the output pointer must still be null, and returning here avoids
  // reading a child of it.
  if (!GetParam().confID) {
    EXPECT_FALSE(parent);
    return;
  }
  CStringEx id;
  EXPECT_EQ(CMSDom::GetChildNodeValue(parent.Get(), L"ep:confID", id), S_OK);
  EXPECT_STREQ(id.GetString(), GetParam().confID);
}

// An XPath literal is enclosed in one kind of quote and has no escape, so a text with both kinds
// cannot be written as one and gives E_INVALIDARG, although session 1003 has that very name.
// "It's" fails because the whole text must match. The last text contains path syntax but has to be
// compared as plain text, which matches no name.
INSTANTIATE_TEST_SUITE_P(
    Texts, MSDomChildText,
    ::testing::Values(ChildTextCase{"apostrophe", L"It's ours", L"1001", S_OK},
                      ChildTextCase{"double_quotes", L"Say \"hi\"", L"1002", S_OK},
                      ChildTextCase{"both_quotes", L"both ' and \"", nullptr, E_INVALIDARG},
                      ChildTextCase{"part_only", L"It's", nullptr, E_FAIL},
                      ChildTextCase{"closing_the_literal", L"x'] | //*[1", nullptr, E_FAIL}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CXmlTest, SelectNodeByChildNumberFindsTheDecimalText) {
  ComPtr<IUnknown> doc = LoadDom<CMSDom>(kReply);
  ComPtr<IUnknown> parent;
  // The number overload looks for the text "1003". The word "both" occurs in that session's name
  // alone, so it identifies the parent found.
  ASSERT_EQ(CMSDom::SelectNodeByChildText(doc.Get(), L"//ep:session/ep:confID", 1003, parent.GetAddressOf()),
            S_OK);
  EXPECT_NE(XmlOf(parent.Get()).find(L"both"), std::wstring::npos);
  ComPtr<IUnknown> none;
  EXPECT_EQ(CMSDom::SelectNodeByChildText(doc.Get(), L"//ep:session/ep:confID", 1004, none.GetAddressOf()),
            E_FAIL);
}

// --- What only the reply edition writes ---
// (Paths that the parser refuses would show more of them, but Wine's parser crashes on those.)

TEST_F(CXmlTest, OnlyTheReplyEditionWritesSelectionMisses) {
  struct Miss {
    const char* line;
    // A plain function pointer is enough because the lambdas capture nothing; the document and the
    // choice of edition come in as arguments. Both editions must return the same code, and the
    // debug text alone may differ.
    void (*run)(IUnknown* doc, bool reply);
  };
  const Miss misses[] = {
      {"CMSDom::SelectSingleNode: raw_selectSingleNode FAILED!\n",
       [](IUnknown* doc, bool reply) {
         ComPtr<IUnknown> child;
         EXPECT_EQ(reply ? CMSDomReply::SelectSingleChild(doc, L"//nothing", child.GetAddressOf())
                         : CMSDom::SelectSingleChild(doc, L"//nothing", child.GetAddressOf()),
                   E_FAIL);
       }},
      {"CMSDom::GetNodeCount: Failed to get IXMLDOMNodePtr\n",
       [](IUnknown* doc, bool reply) {
         ComPtr<IUnknown> stream;
         ASSERT_EQ(::CreateStreamOnHGlobal(nullptr, TRUE, reinterpret_cast<IStream**>(stream.GetAddressOf())),
                   S_OK);
         EXPECT_EQ(reply ? CMSDomReply::GetNodeCount(stream.Get(), L"//a")
                         : CMSDom::GetNodeCount(stream.Get(), L"//a"),
                   -1);
       }},
      {"CMSDom::GetChildNodeValueInternal: raw_selectSingleNode FAILED!\n",
       [](IUnknown* doc, bool reply) {
         CStringEx value;
         EXPECT_EQ(reply ? CMSDomReply::GetChildNodeValue(doc, L"//nothing", value)
                         : CMSDom::GetChildNodeValue(doc, L"//nothing", value),
                   E_FAIL);
       }},
      {"CMSDom::GetNodeAttributeInternal: raw_getAttribute FAILED!\n",
       [](IUnknown* doc, bool reply) {
         // The session is selected through CMSDom in both runs, so the attribute read is the one
         // step that changes with the edition.
         ComPtr<IUnknown> session = Select<CMSDom>(doc, L"//ep:session");
         LONG value = 0;
         EXPECT_EQ(reply ? CMSDomReply::GetNodeAttribute(session.Get(), L"absent", value)
                         : CMSDom::GetNodeAttribute(session.Get(), L"absent", value),
                   E_FAIL);
       }},
  };
  ComPtr<IUnknown> doc = LoadDom<CMSDomReply>(kReply);
  for (const Miss& miss : misses) {
    CDebugOutputCapture capture;
    // The general edition goes first and must write nothing. After Clear the same miss through the
    // reply edition must write exactly its one line.
    miss.run(doc.Get(), false);
    EXPECT_EQ(capture.Text(), "") << miss.line;
    capture.Clear();
    miss.run(doc.Get(), true);
    EXPECT_EQ(capture.Text(), miss.line);
  }
}

}  // namespace
