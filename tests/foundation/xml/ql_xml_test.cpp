/*
 * Checks CQLXML, a small element tree that parses text by itself and can be written back as text,
 * to a file or into a DOM document. The helpers Xml, Value and Name turn its output parameters
 * into strings that compare easily, and DomText sends a tree through SaveToDOM. The tests follow
 * an element from parsing through typed reads, editing and sorting to output, including what the
 * parser leaves behind when it cannot read the text.
 */
#include "foundation/xml/ql_xml.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/xml/ms_dom.h"
#include "foundation/xml/xml_test_support.h"

namespace {

using kx::test::CXmlTest;
using Microsoft::WRL::ComPtr;

std::wstring Xml(CQLXML& element) {
  CStringEx xml;
  element.GetXML(xml);
  return xml.GetString();
}

std::wstring Value(const CQLXML& element) {
  CStringEx value;
  element.GetValue(value);
  return value.GetString();
}

// Accepts null so that the result of a child lookup can be passed in directly.
std::wstring Name(const CQLXML* element) {
  if (!element) return L"(none)";
  CStringEx name;
  element->GetName(name);
  return name.GetString();
}

// The tree written into a new document, as the document's text; "" when SaveToDOM fails.
std::wstring DomText(CQLXML& element) {
  ComPtr<IUnknown> doc;
  // This text differs from the empty string of a failed SaveToDOM, so the two failures cannot be
  // confused.
  if (FAILED(CMSDom::MSDomCreate(&doc))) return L"(no document)";
  ComPtr<IXMLDOMDocument> document;
  doc.As(&document);
  if (!element.SaveToDOM(document.Get(), nullptr)) return L"";
  return kx::test::XmlOf(doc.Get());
}

TEST(QLXML, ParsesNestedElementsIntoDocumentOrder) {
  CQLXML root;
  root.LoadXML(L"<r><a>1</a><b><c>2</c><d>3</d></b></r>");
  EXPECT_EQ(Name(&root), L"r");
  ASSERT_EQ(root.GetChildCount(), 2);
  EXPECT_EQ(Name(root.GetChild(0)), L"a");
  EXPECT_EQ(Value(*root.GetChild(0)), L"1");
  ASSERT_EQ(root.GetChild(1)->GetChildCount(), 2);
  EXPECT_EQ(Name(root.GetChild(1)->GetChild(1)), L"d");
  EXPECT_EQ(Xml(root), L"<r><a>1</a><b><c>2</c><d>3</d></b></r>");
}

TEST(QLXML, ParseLeavesWhatSurroundsTheLastElement) {
  struct Row {
    const wchar_t* text;
    int result;
    const wchar_t* name;
    const wchar_t* value;
    int children;
    const wchar_t* left;
  };
  // The result is 1 for an element with children, 0 for a leaf, -1 when the element cannot be read
  // and -2 for texts as short as "<". A parsed element is cut out of the text: of
  // "<a>1</a><b>2</b>" the last one, b, is taken and a stays. Pieces of text between children are
  // joined, so x, y and z give "xyz". An attribute makes the parse fail, but the name is already
  // set by then.
  const Row rows[] = {
      {L"<?xml version=\"1.0\"?>\r\n<r><a>1</a></r>tail", 1, L"r", L"", 1,
       L"<?xml version=\"1.0\"?>\r\ntail"},
      {L"<leaf>  > text  </leaf>", 0, L"leaf", L"text", 0, L""},
      {L"<e id='1'><a>1</a></e>", -1, L"e", L"", 0, L"<e id='1'><a>1</a></e>"},
      {L"<p>x<a>1</a>y<b>2</b>z</p>", 1, L"p", L"xyz", 2, L""},
      {L"<r><r>in</r></r>", 1, L"r", L"", 1, L""},
      {L"<r>no closing", -1, L"", L"", 0, L"<r>no closing"},
      {L"<", -2, L"", L"", 0, L"<"},
      {L"", -2, L"", L"", 0, L""},
      {L"<a>1</a><b>2</b>", 0, L"b", L"2", 0, L"<a>1</a>"},
  };
  for (const Row& row : rows) {
    CQLXML element;
    // Parse changes the string it is given, so it gets a copy whose remainder is compared below.
    CStringEx text(row.text);
    EXPECT_EQ(element.Parse(text), row.result) << testing::PrintToString(row.text);
    EXPECT_EQ(Name(&element), row.name) << testing::PrintToString(row.text);
    EXPECT_EQ(Value(element), row.value) << testing::PrintToString(row.text);
    EXPECT_EQ(element.GetChildCount(), row.children) << testing::PrintToString(row.text);
    EXPECT_STREQ(text.GetString(), row.left) << testing::PrintToString(row.text);
  }
}

TEST_F(CXmlTest, SaveToDOMWritesElementsTextsAndCData) {
  CQLXML root;
  root.LoadXML(L"<r><a>x &amp; y</a><c><![CDATA[<b>bold</b>]]></c><e></e></r>");
  EXPECT_EQ(Value(*root.FindChild(L"c")), L"<![CDATA[<b>bold</b>]]>");
  // The value is unescaped before it reaches the document, which escapes it again; otherwise &amp;
  // would come out as &amp;amp;. The CDATA wrapper is part of the value and decides that a CDATA
  // section is written.
  EXPECT_EQ(DomText(root), L"<r><a>x &amp; y</a><c><![CDATA[<b>bold</b>]]></c><e/></r>");

  CQLXML attributed;
  attributed.LoadXML(L"<e id='1'><a>1</a></e>");
  // The failed parse kept nothing but the name, so the attribute and the child are absent from the
  // document.
  EXPECT_EQ(DomText(attributed), L"<e/>");

  CQLXML empty;
  empty.LoadXML(L"");
  EXPECT_EQ(DomText(empty), L"");
  EXPECT_EQ(empty.SaveToDOM(nullptr, nullptr), 0);
}

TEST(QLXML, ValuesAreEscapedAndReadBack) {
  CQLXML element;
  element.SetName(L"v");
  element.SetValue(L"a \"b\" & 'c' <d>");
  EXPECT_EQ(Xml(element), L"<v>a &quot;b&quot; &amp; &apos;c&apos; &lt;d&gt;</v>");
  EXPECT_EQ(Value(element), L"a \"b\" & 'c' <d>");
  // SetValue takes plain text, not markup. The ampersand is escaped on the way in and unescaped
  // once on the way out, so the four characters return unchanged.
  element.SetValue(L"&lt;");
  EXPECT_EQ(Value(element), L"&lt;");

  CQLXML parsed;
  parsed.LoadXML(L"<v>1 &lt; 2</v>");
  EXPECT_EQ(Value(parsed), L"1 < 2");
  EXPECT_EQ(Xml(parsed), L"<v>1 &lt; 2</v>");
}

TEST(QLXML, TypedChildValues) {
  CQLXML root;
  root.LoadXML(
      L"<r><n>-42x</n><d>-1.5</d><dd>a1b.2.3</dd><y>YES</y><t>2</t><f>no</f><e></e><c><![CDATA[ 7 "
      L"]]></c></r>");
  int number = 0;
  EXPECT_EQ(root.GetChildValue(L"n", number), CQLXML::kChildFound);
  EXPECT_EQ(number, -42);
  struct DoubleRow {
    const wchar_t* name;
    double value;
  };
  // The double reader passes over characters that do not fit and ignores a second point: "a1b.2.3"
  // leaves 1.23. In c it reads the 7 inside the CDATA wrapper.
  for (const DoubleRow& row : {DoubleRow{L"d", -1.5}, DoubleRow{L"dd", 1.23}, DoubleRow{L"c", 7.0}}) {
    double value = 0;
    EXPECT_EQ(root.GetChildValue(row.name, value), CQLXML::kChildFound);
    EXPECT_DOUBLE_EQ(value, row.value) << testing::PrintToString(row.name);
  }
  struct FlagRow {
    const wchar_t* name;
    bool value;
  };
  for (const FlagRow& row : {FlagRow{L"y", true}, FlagRow{L"t", true}, FlagRow{L"f", false}}) {
    // Starts as the opposite of the expected value, so a call that writes nothing is noticed.
    bool flag = !row.value;
    EXPECT_EQ(root.GetChildValue(row.name, flag), CQLXML::kChildFound);
    EXPECT_EQ(flag, row.value) << testing::PrintToString(row.name);
  }
  WORD word = 9;
  // An empty child and a missing one have different codes, and both leave the variable at 9.
  EXPECT_EQ(root.GetChildValue(L"e", word), CQLXML::kEmptyValue);
  EXPECT_EQ(root.GetChildValue(L"missing", word), CQLXML::kNoSuchChild);
  EXPECT_EQ(word, 9);
  CStringEx text;
  EXPECT_EQ(root.GetChildValue(L"c", text), CQLXML::kChildFound);
  EXPECT_STREQ(text.GetString(), L" 7 ");  // only the wrapper goes
}

TEST(QLXML, BuildingEditingAndSorting) {
  CQLXML root;
  root.SetName(L"list");
  root.AddChild(L"i", L"b", false);
  root.AddChild(L"i", 10);
  root.AddChild(L"i", L"", true);
  root.AddChild(L"j", L"A");
  // Changes the first i and leaves the others alone. The next call finds no k and therefore
  // appends one.
  root.SetChildValue(L"i", L"B");
  root.SetChildValue(L"k", 3);
  EXPECT_EQ(Xml(root), L"<list><i>B</i><i>10</i><i></i><j>A</j><k>3</k></list>");
  // Values are ordered as text, not as numbers: the empty one comes first, and "10" stands before
  // "3" because 1 sorts before 3.
  root.SortChildrenByValue();
  EXPECT_EQ(Xml(root), L"<list><i></i><i>10</i><k>3</k><j>A</j><i>B</i></list>");
  std::vector<CQLXML*> found;
  root.FindChildren(L"i", found);
  EXPECT_EQ(found.size(), 3u);
  root.RemoveChildrenByName(L"i");
  // Two children are left at this point, so index 5 is out of range and the call changes nothing.
  root.RemoveChildAt(5);
  root.RemoveChild(root.FindChild(L"k"));
  EXPECT_EQ(Xml(root), L"<list><j>A</j></list>");

  CQLXML copy;
  copy.CopyFrom(&root);
  // The copy has children of its own, so clearing the original does not affect it. Clear removes
  // the children but keeps the name.
  root.Clear();
  EXPECT_EQ(Xml(root), L"<list></list>");
  EXPECT_EQ(Xml(copy), L"<list><j>A</j></list>");

  CQLXML people;
  people.LoadXML(L"<p><e><n>bob</n></e><e><n>Al</n></e><e></e><e><n>al</n></e></p>");
  // Sorts the e elements by the text of their n child. The one without such a child counts as
  // empty and moves to the front.
  people.SortChildrenByChildValue(L"n");
  EXPECT_EQ(Xml(people), L"<p><e></e><e><n>Al</n></e><e><n>al</n></e><e><n>bob</n></e></p>");
}

TEST(QLXML, FilesRoundTrip) {
  wchar_t folder[MAX_PATH] = {};
  ASSERT_NE(::GetTempPathW(MAX_PATH, folder), 0u);
  // GetTempPathW returns the folder with a backslash at the end, so the file name can be appended
  // directly.
  const std::wstring path = std::wstring(folder) + L"kx_ql_xml_test.xml";
  CQLXML root;
  root.LoadXML(L"<r><a>1</a></r>");
  ASSERT_TRUE(root.SaveFile(path.c_str()));
  CQLXML loaded;
  loaded.LoadFile(path.c_str());
  ::DeleteFileW(path.c_str());
  // The file is deleted by now, so the loaded tree must hold its content in memory.
  EXPECT_EQ(Xml(loaded), L"<r><a>1</a></r>");
}

TEST(QLXML, ALargeFlatReplyParsesCompletely) {
  std::wstring text = L"<?xml version=\"1.0\"?>\n<list>\n";
  constexpr int kCount = 40000;
  for (int i = 0; i < kCount; ++i) text += L"  <item><id>" + std::to_wstring(i) + L"</id><v>x</v></item>\n";
  text += L"</list>";
  CQLXML root;
  root.LoadXML(text.c_str());
  ASSERT_EQ(root.GetChildCount(), kCount);
  int last = 0;
  EXPECT_EQ(root.GetChild(kCount - 1)->GetChildValue(L"id", last), CQLXML::kChildFound);
  EXPECT_EQ(last, kCount - 1);
  // The line feeds and spaces between the items do not become part of the root's value.
  EXPECT_EQ(Value(root), L"");
}

}  // namespace
