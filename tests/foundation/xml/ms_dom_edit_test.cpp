/*
 * Exercises the calls that change a document: creating, removing, sorting, copying and replacing
 * nodes and attributes. A test loads a small document, selects nodes in it, edits through those
 * pointers and compares the serialised result, so the order of siblings is checked along with
 * their content. Typed tests run against CMSDom and CMSDomReply, the others against CMSDom alone.
 * The edits within a test build on one another, so moving a call changes the expected text.
 */
#include <gtest/gtest.h>

#include "foundation/xml/ms_dom.h"
#include "foundation/xml/xml_test_support.h"
#include "support/debug_output.h"

namespace {

using kx::platform::CComBSTR;
using kx::test::CDebugOutputCapture;
using kx::test::CXmlTest;
using kx::test::LoadDom;
using kx::test::Select;
using kx::test::XmlOf;
using Microsoft::WRL::ComPtr;

template <class Dom>
class MSDomEdit : public CXmlTest {};
using Editions = ::testing::Types<CMSDom, CMSDomReply>;
TYPED_TEST_SUITE(MSDomEdit, Editions);

TYPED_TEST(MSDomEdit, CreateNodeAppendsTextsAndNumbers) {
  ComPtr<IUnknown> doc = LoadDom<TypeParam>(L"<r><old/></r>");
  ComPtr<IUnknown> root = Select<TypeParam>(doc.Get(), L"/r");
  ComPtr<IUnknown> text;
  // The value is taken as text, not as markup, so the ampersand comes out escaped.
  EXPECT_EQ(TypeParam::CreateNode(root.Get(), L"t", L"a&b", &text), S_OK);
  EXPECT_EQ(TypeParam::CreateNode(root.Get(), L"n", LONG{42}), S_OK);
  // The prefix ep is declared nowhere in this document, and the node must be created all the same.
  EXPECT_EQ(TypeParam::CreateNode(root.Get(), L"ep:x", nullptr), S_OK);
  EXPECT_EQ(XmlOf(text.Get()), L"<t>a&amp;b</t>");
  EXPECT_EQ(XmlOf(root.Get()), L"<r><old/><t>a&amp;b</t><n>42</n><ep:x/></r>");

  CDebugOutputCapture capture;
  EXPECT_EQ(TypeParam::CreateNode(root.Get(), L"", nullptr), E_INVALIDARG);
  // New nodes are made by the parent's owner document. A document node has none, so it cannot
  // serve as the parent here, and CreateRootNode is the call for that.
  EXPECT_EQ(TypeParam::CreateNode(doc.Get(), L"second", nullptr), E_POINTER);
  EXPECT_EQ(capture.Text(),
            "CMSDom::CreateNode: Invalid argument\n"
            "CMSDom::CreateNode: Failed to get ownerDocument\n");
}

TEST_F(CXmlTest, GeneralNumbersAreWrittenInTheirFormats) {
  ComPtr<IUnknown> doc = LoadDom<CMSDom>(L"<r><s/></r>");
  ComPtr<IUnknown> root = Select<CMSDom>(doc.Get(), L"/r");
  EXPECT_EQ(CMSDom::CreateNode(root.Get(), L"d", 1.5, nullptr), S_OK);
  // The number does not fit in 32 bits, so a narrower conversion on the way would show in the
  // text. The double is written with six decimals, and true as 1.
  EXPECT_EQ(CMSDom::CreateNode(root.Get(), L"i", -9000000000LL, nullptr), S_OK);
  EXPECT_EQ(CMSDom::SetChildNodeValue(root.Get(), L"s", true), S_OK);
  EXPECT_EQ(XmlOf(root.Get()), L"<r><s>1</s><d>1.500000</d><i>-9000000000</i></r>");
  EXPECT_EQ(CMSDom::SetChildNodeValue(root.Get(), L"s", L"text"), S_OK);
  // Setting a value does not create a missing child and reports E_FAIL; UpdateChildNode is the
  // call that creates one.
  EXPECT_EQ(CMSDom::SetChildNodeValue(root.Get(), L"missing", 3), E_FAIL);
  EXPECT_EQ(XmlOf(Select<CMSDom>(root.Get(), L"s").Get()), L"<s>text</s>");
}

TYPED_TEST(MSDomEdit, CreateRootNodeKeepsEveryTextAndNeedsNoOutput) {
  struct Row {
    const wchar_t* text;
    const wchar_t* xml;
  };
  // Texts of two, one and no characters are tried, so a slip in the length check would show; the
  // empty one gives an element without content.
  const Row rows[] = {{L"x", L"<root>x</root>"}, {L"xy", L"<root>xy</root>"}, {L"", L"<root/>"}};
  for (const Row& row : rows) {
    ComPtr<IUnknown> doc;
    // Each row needs a fresh document, because a document can hold only one root element.
    ASSERT_EQ(TypeParam::MSDomCreate(&doc), S_OK);
    EXPECT_EQ(TypeParam::CreateRootNode(doc.Get(), L"root", row.text, nullptr), S_OK);
    ComPtr<IUnknown> root;
    ASSERT_EQ(TypeParam::GetRootNode(doc.Get(), &root), S_OK);
    EXPECT_EQ(XmlOf(root.Get()), row.xml);
  }
  CDebugOutputCapture capture;
  EXPECT_EQ(TypeParam::CreateRootNode(nullptr, L"root", L"", nullptr), E_FAIL);
  EXPECT_EQ(capture.Text(), "CMSDom::CreateRootNode: can not get IXMLDOMDocument or bstrPath is empty!\n");
}

TYPED_TEST(MSDomEdit, RemovalsOfNodesChildrenAndLists) {
  ComPtr<IUnknown> doc = LoadDom<TypeParam>(L"<r><a>t<!--c--><b/>u</a><i/><i/><i/><k/></r>");
  ComPtr<IUnknown> root = Select<TypeParam>(doc.Get(), L"/r");
  // The four children of a are a text, a comment, an element and another text; all go, while a
  // itself stays.
  EXPECT_EQ(TypeParam::RemoveAllChildNodes(Select<TypeParam>(root.Get(), L"a").Get()), S_OK);
  // A selection keeps its items while they go, so every selected node is removed.
  EXPECT_EQ(TypeParam::RemoveNodes(root.Get(), L"i"), S_OK);
  EXPECT_EQ(TypeParam::RemoveNodes(root.Get(), "k"), S_OK);
  EXPECT_EQ(XmlOf(root.Get()), L"<r><a/></r>");

  CDebugOutputCapture capture;
  EXPECT_EQ(TypeParam::RemoveSingleNode(root.Get()), S_OK);  // the root's parent is the document
  // The pointer still holds the element after its removal, but it no longer has a parent to be
  // removed from, so the second call fails.
  EXPECT_EQ(TypeParam::RemoveSingleNode(root.Get()), E_FAIL);
  // The cast selects the overload that takes a node list alone.
  EXPECT_EQ(TypeParam::RemoveNodes(static_cast<IUnknown*>(nullptr)), E_INVALIDARG);
  EXPECT_EQ(capture.Text(),
            "CMSDom::RemoveSingleNode: Failed to get parent IXMLDOMNodePtr\n"
            "CMSDom::RemoveNodes: Invalid Argument\n");
}

TYPED_TEST(MSDomEdit, AttributesAreReplacedInPlaceNotDoubled) {
  ComPtr<IUnknown> doc = LoadDom<TypeParam>(L"<r xmlns:xsi='urn:i'><e xsi:type='a' id='1'/></r>");
  ComPtr<IUnknown> e = Select<TypeParam>(doc.Get(), L"//e");
  EXPECT_EQ(TypeParam::SetNodeAttribute(e.Get(), L"xsi:type", L"b"), S_OK);
  EXPECT_EQ(TypeParam::SetNodeAttribute(e.Get(), CComBSTR(L"new"), CComBSTR(L"v")), S_OK);
  // The replaced attribute keeps its place ahead of id, and the new one goes to the end.
  EXPECT_EQ(XmlOf(e.Get()), L"<e xsi:type=\"b\" id=\"1\" new=\"v\"/>");
  // The text still parses: no attribute occurs twice.
  CComBSTR xml;
  ASSERT_EQ(TypeParam::GetXML(doc.Get(), xml.Put()), S_OK);
  ComPtr<IUnknown> again = LoadDom<TypeParam>(xml.Get());
  // A document is not an element and has no attributes, which gives E_POINTER.
  EXPECT_EQ(TypeParam::SetNodeAttribute(doc.Get(), L"a", L"b"), E_POINTER);
}

TEST_F(CXmlTest, RemoveNodeAttributeRemovesOnlyWhatIsThere) {
  ComPtr<IUnknown> doc = LoadDom<CMSDom>(L"<e a='1' b='2'/>");
  ComPtr<IUnknown> e = Select<CMSDom>(doc.Get(), L"/e");
  EXPECT_EQ(CMSDom::RemoveNodeAttribute(e.Get(), L"a"), S_OK);
  // Removing an attribute that is already gone is an error, not a silent success.
  EXPECT_EQ(CMSDom::RemoveNodeAttribute(e.Get(), CComBSTR(L"a")), E_FAIL);
  EXPECT_EQ(CMSDom::RemoveNodeAttribute(doc.Get(), L"b"), E_POINTER);
  EXPECT_EQ(CMSDom::RemoveNodeAttribute(e.Get(), static_cast<const wchar_t*>(nullptr)), E_INVALIDARG);
  EXPECT_EQ(XmlOf(e.Get()), L"<e b=\"2\"/>");
}

TEST_F(CXmlTest, SortChildNodesOrdersElementsByNameAndDropsTheRest) {
  struct Row {
    int mode;
    const wchar_t* xml;
  };
  // Sorting goes down into the children: z and y inside b change places between the two rows. The
  // root, with several child elements, loses its text and comment, while the element named only,
  // which has a single child element, keeps the text around it.
  const Row rows[] = {
      {kx::xml::kSortDescending, L"<r><only>t<k/>u</only><c/><b><z/><y/></b><A/></r>"},
      {0, L"<r><A/><b><y/><z/></b><c/><only>t<k/>u</only></r>"},
  };
  for (const Row& row : rows) {
    ComPtr<IUnknown> doc = LoadDom<CMSDom>(L"<r><b><z/><y/></b>text<A/><!--c--><c/><only>t<k/>u</only></r>");
    EXPECT_EQ(CMSDom::SortChildNodes(doc.Get(), row.mode), S_OK);
    EXPECT_EQ(XmlOf(Select<CMSDom>(doc.Get(), L"/r").Get()), row.xml) << row.mode;
  }
  ComPtr<IUnknown> doc = LoadDom<CMSDom>(L"<r><x n='1'/><X n='2'/><x n='3'/></r>");
  EXPECT_EQ(CMSDom::SortChildNodes(doc.Get(), kx::xml::kSortDescending), S_OK);
  // x and X count as equal names, and equal names keep their document order even when sorting
  // downwards; a case-sensitive or unstable sort would move the second element.
  EXPECT_EQ(XmlOf(Select<CMSDom>(doc.Get(), L"/r").Get()), L"<r><x n=\"1\"/><X n=\"2\"/><x n=\"3\"/></r>");
  EXPECT_EQ(CMSDom::SortChildNodes(nullptr, 0), E_FAIL);
}

TEST_F(CXmlTest, CopyChildNodeByDeepKeepsMixedContentAndAttributes) {
  ComPtr<IUnknown> src = LoadDom<CMSDom>(
      L"<m xmlns='urn:d' k='v' xmlns:ep='urn:e'>a<b/>c<![CDATA[<d>]]><!--no--><ep:x>y</ep:x></m>");
  ComPtr<IUnknown> dst = LoadDom<CMSDom>(L"<out/>");
  ComPtr<IUnknown> out = Select<CMSDom>(dst.Get(), L"/out");
  EXPECT_EQ(CMSDom::CopyChildNodeByDeep(Select<CMSDom>(src.Get(), L"/*").Get(), out.Get()), S_OK);
  EXPECT_EQ(XmlOf(out.Get()),
            L"<out><m k=\"v\" xmlns:ep=\"urn:e\">a<b/>c<![CDATA[<d>]]><ep:x>y</ep:x></m></out>");

  ComPtr<IUnknown> all = LoadDom<CMSDom>(L"<all/>");
  ComPtr<IUnknown> target = Select<CMSDom>(all.Get(), L"/all");
  // The target comes first here and the source second, the reverse of CopyChildNodeByDeep. Only
  // the children are copied, so no m element appears.
  EXPECT_EQ(CMSDom::MapAllChildNodesIgnoreNS(target.Get(), Select<CMSDom>(src.Get(), L"/*").Get()), S_OK);
  EXPECT_EQ(XmlOf(target.Get()), L"<all>a<b/>c<![CDATA[<d>]]><ep:x>y</ep:x></all>");
}

TYPED_TEST(MSDomEdit, CopiesAndClonesAreDeepAndDetached) {
  ComPtr<IUnknown> doc = LoadDom<TypeParam>(L"<r><s a='1'>x<t/></s><d/></r>");
  ComPtr<IUnknown> s = Select<TypeParam>(doc.Get(), L"//s");
  ComPtr<IUnknown> clone;
  ASSERT_EQ(TypeParam::CloneNode(s.Get(), &clone), S_OK);
  ComPtr<IUnknown> parent;
  // A clone belongs to no parent until it is inserted somewhere.
  EXPECT_EQ(TypeParam::GetParentNode(clone.Get(), &parent), E_FAIL);
  EXPECT_EQ(XmlOf(clone.Get()), L"<s a=\"1\">x<t/></s>");

  // Copying a node's children into itself ends with them doubled.
  EXPECT_EQ(TypeParam::MapAllChildNodes(s.Get(), s.Get()), S_OK);
  // Two children become four and no more: the copying must not go on to the nodes that it has just
  // appended, or it would never end.
  EXPECT_EQ(XmlOf(s.Get()), L"<s a=\"1\">x<t/>x<t/></s>");

  ComPtr<IUnknown> copy;
  ASSERT_EQ(TypeParam::CloneDocument(doc.Get(), &copy), S_OK);
  EXPECT_EQ(XmlOf(copy.Get()), XmlOf(doc.Get()));
  // Removing from the copy must leave the source alone, which the comparison below confirms.
  EXPECT_EQ(TypeParam::RemoveSingleNode(Select<TypeParam>(copy.Get(), L"//d").Get()), S_OK);
  EXPECT_NE(XmlOf(copy.Get()), XmlOf(doc.Get()));
}

// The copy is made by loading the source's text, so a document without a root has none.
TYPED_TEST(MSDomEdit, ADocumentWithoutRootCannotBeCloned) {
  ComPtr<IUnknown> empty;
  ASSERT_EQ(TypeParam::MSDomCreate(&empty), S_OK);
  ComPtr<IUnknown> onlyComment;
  ASSERT_EQ(TypeParam::MSDomCreate(&onlyComment), S_OK);
  ComPtr<IXMLDOMDocument> document;
  ASSERT_EQ(onlyComment.As(&document), S_OK);
  // A document holding just a comment serialises to text that is not empty but has no root
  // element, so loading that text fails. It is built through the DOM because no load would produce
  // it.
  ComPtr<IXMLDOMComment> comment;
  ASSERT_EQ(document->createComment(CComBSTR(L"c").Get(), &comment), S_OK);
  ComPtr<IXMLDOMNode> appended;
  ASSERT_EQ(document->appendChild(comment.Get(), &appended), S_OK);

  for (IUnknown* source : {empty.Get(), onlyComment.Get()}) {
    CDebugOutputCapture capture;
    IUnknown* copy = nullptr;
    EXPECT_EQ(TypeParam::CloneDocument(source, &copy), E_FAIL);
    // Unlike MSDomCreate with empty text, a failed clone hands out nothing, so the raw pointer
    // needs no release.
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(capture.Count("CMSDom::CloneDocument: MSDomCreate FAILED!\n"), 1u) << capture.Text();
    EXPECT_FALSE(capture.Contains("Create new dom failed!")) << capture.Text();
  }
}

TEST_F(CXmlTest, UpdateSyncAndReplaceCreateWhatIsMissing) {
  ComPtr<IUnknown> src = LoadDom<CMSDom>(L"<s><v>7</v><list><i>1</i><i>2</i></list></s>");
  ComPtr<IUnknown> dst = LoadDom<CMSDom>(L"<d><w>old</w><list><x/></list></d>");
  ComPtr<IUnknown> s = Select<CMSDom>(src.Get(), L"/s");
  ComPtr<IUnknown> d = Select<CMSDom>(dst.Get(), L"/d");
  ComPtr<IUnknown> created;
  // An existing child gets the new value in place, while a missing one is created at the end, as u
  // is in the next call.
  EXPECT_EQ(CMSDom::UpdateChildNode(d.Get(), L"w", L"new", nullptr), S_OK);
  EXPECT_EQ(CMSDom::UpdateChildNode(d.Get(), L"u", L"made", &created), S_OK);
  EXPECT_EQ(kx::test::NameOf(created.Get()), L"u");
  EXPECT_EQ(CMSDom::SyncNodeValue(s.Get(), L"v", d.Get(), L"w"), S_OK);
  EXPECT_EQ(CMSDom::CopyNodeValue(s.Get(), L"v", d.Get(), L"c"), S_OK);
  // The target's node and path come first, the source's after them, whereas SyncNodeValue and
  // CopyNodeValue take the source first. The list element keeps its place and only its children
  // change.
  EXPECT_EQ(CMSDom::ReplaceChildNodes(d.Get(), L"list", s.Get(), L"list"), S_OK);
  EXPECT_EQ(XmlOf(d.Get()), L"<d><w>7</w><list><i>1</i><i>2</i></list><u>made</u><c>7</c></d>");
  // A missing target is created, but a missing source is an error.
  EXPECT_EQ(CMSDom::CopyNodeValue(s.Get(), L"missing", d.Get(), L"c"), E_FAIL);
}

TEST_F(CXmlTest, InsertBeforeAndAfterAndComments) {
  ComPtr<IUnknown> doc = LoadDom<CMSDom>(L"<r><a/><b/></r>");
  ComPtr<IUnknown> root = Select<CMSDom>(doc.Get(), L"/r");
  ComPtr<IUnknown> last;
  EXPECT_EQ(CMSDom::InsertNodeBefore(Select<CMSDom>(root.Get(), L"a").Get(), L"first", nullptr), S_OK);
  EXPECT_EQ(CMSDom::InsertNodeAfter(Select<CMSDom>(root.Get(), L"a").Get(), L"mid", nullptr), S_OK);
  // b is the last child, so there is no next sibling to insert before and the new node must go to
  // the end.
  EXPECT_EQ(CMSDom::InsertNodeAfter(Select<CMSDom>(root.Get(), L"b").Get(), L"last", &last), S_OK);
  EXPECT_EQ(CMSDom::AddCommentsNode(root.Get(), L"  note "), S_OK);
  EXPECT_EQ(CMSDom::CreateCDATASection(root.Get(), L"<x>"), S_OK);
  // The comment keeps its outer spaces, and the CDATA text is written unescaped.
  EXPECT_EQ(XmlOf(root.Get()), L"<r><first/><a/><mid/><b/><last/><!--  note --><![CDATA[<x>]]></r>");
  EXPECT_EQ(kx::test::NameOf(last.Get()), L"last");
  ComPtr<IUnknown> comment;
  // The search finds the comment although its stored text has spaces around the word, but it does
  // distinguish upper and lower case.
  EXPECT_EQ(CMSDom::GetCommentsNode(root.Get(), L"note", &comment), S_OK);
  EXPECT_EQ(CMSDom::GetCommentsNode(root.Get(), L"Note", &comment), E_FAIL);
  // A sibling needs a parent to go into, and a document has none.
  EXPECT_EQ(CMSDom::InsertNodeBefore(doc.Get(), L"x", nullptr), E_FAIL);
}

}  // namespace
