#include "foundation/xml/compact_xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/xml/xml_test_support.h"
#include "support/fixtures.h"

namespace {

using kx::test::CTempDir;
using kx::test::CXmlTest;
using kx::test::ReadFileBytes;
using kx::test::WriteBytes;

constexpr wchar_t kSsoConfig[] =
    L"<serv:message xmlns:serv='urn:s' xmlns:xsi='urn:xsi'>"
    L"<serv:header><serv:response><serv:result>SUCCESS</serv:result></serv:response></serv:header>"
    L"<serv:body><bodyContent xsi:type='java:old'><ssoconfig><status>ON</status><url>x</url></ssoconfig>"
    L"<RAHostList><Status>1</Status><Status>2</Status></RAHostList>"
    L"<password>secret</password><twice>1</twice><twice>2</twice></bodyContent></serv:body></serv:message>";

// A buffer with a guard after the capacity the operation is told about.
struct GuardedBuffer {
  static constexpr size_t kCapacity = 8;
  WCHAR chars[kCapacity + 4];
  GuardedBuffer() { std::fill(std::begin(chars), std::end(chars), L'#'); }
  bool GuardIntact() const {
    return std::all_of(chars + kCapacity, std::end(chars), [](WCHAR c) { return c == L'#'; });
  }
  bool Untouched() const {
    return std::all_of(std::begin(chars), std::end(chars), [](WCHAR c) { return c == L'#'; });
  }
};

class CompactXml : public CXmlTest {
 protected:
  void SetUp() override { ASSERT_TRUE(m_xml.LoadXML(kSsoConfig)); }
  // The document as text, without the line breaks and tabs that some parsers add for display.
  std::wstring Text() {
    std::wstring text;
    EXPECT_TRUE(m_xml.GetXML(text));
    std::erase_if(text, [](wchar_t c) { return c == L'\r' || c == L'\n' || c == L'\t'; });
    return text;
  }
  CXML m_xml;
};

TEST_F(CXmlTest, AWrapperThatNeverLoadedFailsEverything) {
  CXML xml;
  std::wstring text = L"keep";
  WCHAR buffer[16] = L"keep";
  bool flag = true;
  int number = 5;
  EXPECT_FALSE(xml.GetXML(text));
  EXPECT_FALSE(xml.GetElementsByTagName(L"a"));
  EXPECT_FALSE(xml.GetNodeValue(L"a", text));
  EXPECT_FALSE(xml.GetNodeValue(L"a", buffer, std::size(buffer)));
  EXPECT_FALSE(xml.GetChildNodeValue(L"a", L"b", buffer, std::size(buffer)));
  EXPECT_FALSE(xml.GetChildNodeValue(L"a", L"b", text));
  EXPECT_FALSE(xml.GetAttribute(L"a", L"b", buffer, std::size(buffer)));
  EXPECT_FALSE(xml.GetResultValue(L"a", buffer, std::size(buffer), 1));
  EXPECT_FALSE(xml.SelectNodeValue(L"/a", text));
  EXPECT_FALSE(xml.SelectNodeValue(L"/a", flag));
  EXPECT_FALSE(xml.SelectNodeValue(L"/a", number));
  EXPECT_FALSE(xml.CreateNode(L"a", L"b"));
  EXPECT_FALSE(xml.CreateNode(L"a", L"b", L"c"));
  EXPECT_FALSE(xml.SetNodeValue(L"a", L"b"));
  EXPECT_FALSE(xml.SetAttribute(L"a", L"b", L"c"));
  EXPECT_FALSE(xml.RemoveNodes(L"a"));
  CTempDir dir;
  EXPECT_FALSE(xml.Save(dir.File(L"never.xml").c_str()));
  EXPECT_EQ(text, L"keep");
  EXPECT_STREQ(buffer, L"keep");
  EXPECT_TRUE(flag);
  EXPECT_EQ(number, 5);
}

TEST_F(CXmlTest, TextsThatDoNotParseAreRefusedAndLeaveNoElements) {
  CXML xml;
  EXPECT_FALSE(xml.LoadXML(L""));
  EXPECT_FALSE(xml.LoadXML(nullptr));
  ASSERT_TRUE(xml.LoadXML(L"<a><b>1</b></a>"));
  EXPECT_FALSE(xml.LoadXML(L"<a><b>1</a>"));
  std::wstring value;
  EXPECT_FALSE(xml.GetNodeValue(L"b", value));
  // The same object loads again afterwards.
  ASSERT_TRUE(xml.LoadXML(L"<c>2</c>"));
  EXPECT_TRUE(xml.GetNodeValue(L"c", value));
  EXPECT_EQ(value, L"2");
}

TEST_F(CompactXml, TagsMatchQualifiedNamesAsWritten) {
  std::wstring value;
  EXPECT_TRUE(m_xml.GetNodeValue(L"serv:result", value));
  EXPECT_EQ(value, L"SUCCESS");
  EXPECT_FALSE(m_xml.GetNodeValue(L"result", value));     // the local name alone
  EXPECT_FALSE(m_xml.GetNodeValue(L"SSOCONFIG", value));  // letter case counts
  long count = 0;
  ASSERT_TRUE(m_xml.GetElementsByTagName(L"*"));
  m_xml.GetElementsByTagName(L"*")->get_length(&count);
  EXPECT_EQ(count, 15);
}

TEST_F(CompactXml, TagsThatAreNoNamesMatchNothing) {
  std::wstring value = L"keep";
  const std::wstring before = Text();
  for (const wchar_t* tag :
       {L"//status", L"status|url", L"ssoconfig/status", L"status[1]", L"", L"serv:", L"1a"}) {
    EXPECT_FALSE(m_xml.GetNodeValue(tag, value)) << testing::PrintToString(tag);
    EXPECT_FALSE(m_xml.GetElementsByTagName(tag)) << testing::PrintToString(tag);
    EXPECT_TRUE(m_xml.RemoveNodes(tag)) << testing::PrintToString(tag);
  }
  EXPECT_EQ(value, L"keep");
  EXPECT_EQ(Text(), before);
}

TEST_F(CompactXml, ElementsByTagMustBeUnique) {
  std::wstring value = L"keep";
  const std::wstring before = Text();
  EXPECT_FALSE(m_xml.GetNodeValue(L"twice", value));
  EXPECT_FALSE(m_xml.SetNodeValue(L"twice", L"3"));
  EXPECT_FALSE(m_xml.CreateNode(L"twice", L"child"));
  EXPECT_FALSE(m_xml.CreateNode(L"twice", L"child", L"t"));
  EXPECT_FALSE(m_xml.SetAttribute(L"twice", L"a", L"b"));
  EXPECT_FALSE(m_xml.GetNodeValue(L"absent", value));
  EXPECT_EQ(value, L"keep");
  EXPECT_EQ(Text(), before);
}

TEST_F(CompactXml, GetChildNodeValueNeedsExactlyOneChildOfThatName) {
  WCHAR buffer[16] = L"keep";
  EXPECT_TRUE(m_xml.GetChildNodeValue(L"ssoconfig", L"status", buffer, std::size(buffer)));
  EXPECT_STREQ(buffer, L"ON");
  wcscpy_s(buffer, L"keep");
  EXPECT_FALSE(m_xml.GetChildNodeValue(L"RAHostList", L"Status", buffer, std::size(buffer)));
  EXPECT_FALSE(m_xml.GetChildNodeValue(L"ssoconfig", L"Status", buffer, std::size(buffer)));
  EXPECT_FALSE(m_xml.GetChildNodeValue(L"ssoconfig", nullptr, buffer, std::size(buffer)));
  EXPECT_STREQ(buffer, L"keep");
  std::wstring text;
  EXPECT_TRUE(m_xml.GetChildNodeValue(L"ssoconfig", L"url", text));
  EXPECT_EQ(text, L"x");
}

TEST_F(CompactXml, BufferFormsRefuseTextsLongerThanTheCapacity) {
  ASSERT_TRUE(m_xml.LoadXML(L"<r a='1234567' b='12345678'><fits>1234567</fits><long>12345678</long></r>"));
  GuardedBuffer fits;
  EXPECT_TRUE(m_xml.GetNodeValue(L"fits", fits.chars, GuardedBuffer::kCapacity));
  EXPECT_STREQ(fits.chars, L"1234567");
  EXPECT_TRUE(fits.GuardIntact());
  GuardedBuffer attribute;
  EXPECT_TRUE(m_xml.GetAttribute(L"r", L"a", attribute.chars, GuardedBuffer::kCapacity));
  EXPECT_STREQ(attribute.chars, L"1234567");

  GuardedBuffer tooLong;
  EXPECT_FALSE(m_xml.GetNodeValue(L"long", tooLong.chars, GuardedBuffer::kCapacity));
  EXPECT_FALSE(m_xml.GetChildNodeValue(L"r", L"long", tooLong.chars, GuardedBuffer::kCapacity));
  EXPECT_FALSE(m_xml.GetAttribute(L"r", L"b", tooLong.chars, GuardedBuffer::kCapacity));
  EXPECT_FALSE(m_xml.GetResultValue(L"long", tooLong.chars, GuardedBuffer::kCapacity, 1));
  EXPECT_FALSE(m_xml.GetNodeValue(L"fits", tooLong.chars, 0));
  EXPECT_TRUE(tooLong.Untouched());
}

TEST_F(CompactXml, GetAttributeReadsTheOnlyElementOfTheTag) {
  WCHAR buffer[32] = L"keep";
  EXPECT_TRUE(m_xml.GetAttribute(L"bodyContent", L"xsi:type", buffer, std::size(buffer)));
  EXPECT_STREQ(buffer, L"java:old");
  wcscpy_s(buffer, L"keep");
  EXPECT_FALSE(m_xml.GetAttribute(L"bodyContent", L"absent", buffer, std::size(buffer)));
  EXPECT_STREQ(buffer, L"keep");
}

// --- GetResultValue ---

struct ResultCase {
  const char* name;
  int nType;
  std::vector<const wchar_t*> results;
  BOOL expected;
  const wchar_t* buffer;  // afterwards
};

class ResultValue : public CXmlTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultValue, FollowsTheCountRuleOfTheRequestType) {
  std::wstring text = L"<serv:message xmlns:serv='urn:s'>";
  for (const wchar_t* result : GetParam().results)
    text += std::wstring(L"<r><serv:result>") + result + L"</serv:result></r>";
  text += L"</serv:message>";
  CXML xml;
  ASSERT_TRUE(xml.LoadXML(text.c_str()));
  WCHAR buffer[64] = L"unchanged";
  EXPECT_EQ(xml.GetResultValue(L"serv:result", buffer, std::size(buffer), GetParam().nType),
            GetParam().expected);
  EXPECT_STREQ(buffer, GetParam().buffer);
}

INSTANTIATE_TEST_SUITE_P(
    Types, ResultValue,
    ::testing::Values(ResultCase{"t28_second_failed", 28, {L"SUCCESS", L"FAILURE"}, FALSE, L"SUCCESS"},
                      ResultCase{"t28_first_failed", 28, {L"FAILURE", L"SUCCESS"}, FALSE, L"FAILURE"},
                      ResultCase{"t28_both", 28, {L"SUCCESS", L"success"}, TRUE, L"SUCCESS"},
                      ResultCase{"t28_three", 28, {L"SUCCESS", L"SUCCESS", L"SUCCESS"}, FALSE, L"unchanged"},
                      ResultCase{
                          "t31_lower_case", 31, {L"success", L"success", L"successful"}, TRUE, L"success"},
                      ResultCase{"t31_short", 31, {L"SUCCESS", L"SUCCES", L"SUCCESS"}, FALSE, L"SUCCESS"},
                      ResultCase{"t23_unchecked", 23, {L"FAILURE", L"x", L"y"}, TRUE, L"FAILURE"},
                      ResultCase{"t14_two", 14, {L"a", L"b"}, TRUE, L"a"},
                      ResultCase{"t14_one", 14, {L"a"}, FALSE, L"unchanged"},
                      ResultCase{"t35_five", 35, {L"one", L"two", L"three", L"four", L"five"}, TRUE, L"one"},
                      ResultCase{"t26_none", 26, {}, FALSE, L"unchanged"},
                      ResultCase{"t33_one", 33, {L"FAILURE"}, TRUE, L"FAILURE"},
                      ResultCase{"t1_one", 1, {L"FAILURE"}, TRUE, L"FAILURE"},
                      ResultCase{"t32_two", 32, {L"SUCCESS", L"SUCCESS"}, FALSE, L"unchanged"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Paths ---

TEST_F(CompactXml, SelectNodeValueByPath) {
  std::wstring text;
  EXPECT_TRUE(m_xml.SelectNodeValue(L"//serv:body/bodyContent/ssoconfig/status", text));
  EXPECT_EQ(text, L"ON");
  int number = 0;
  EXPECT_TRUE(m_xml.SelectNodeValue(L"serv:message/serv:body//RAHostList", number));
  EXPECT_EQ(number, 12);
  bool flag = false;
  EXPECT_TRUE(m_xml.SelectNodeValue(L"//RAHostList/Status", flag));
  EXPECT_TRUE(flag);

  flag = true;
  number = 4;
  text = L"keep";
  EXPECT_FALSE(m_xml.SelectNodeValue(L"//missing", flag));
  EXPECT_FALSE(m_xml.SelectNodeValue(L"//missing", number));
  EXPECT_FALSE(m_xml.SelectNodeValue(nullptr, text));
  EXPECT_TRUE(flag);
  EXPECT_EQ(number, 4);
  EXPECT_EQ(text, L"keep");
}

// --- Changing ---

TEST_F(CompactXml, CreateNodeAppendsElementsWithoutNamespace) {
  IXMLDOMNodePtr created = m_xml.CreateNode(L"ssoconfig", L"extra");
  ASSERT_TRUE(created);
  EXPECT_TRUE(m_xml.CreateNode(created, L"inner", L"t&<"));
  EXPECT_TRUE(m_xml.CreateNode(L"bodyContent", L"tavroId", L"u1"));
  EXPECT_TRUE(m_xml.CreateNode(created, L"empty", nullptr));
  EXPECT_FALSE(m_xml.CreateNode(IXMLDOMNodePtr(), L"x", L"y"));
  const std::wstring text = Text();
  EXPECT_NE(text.find(L"<url>x</url><extra><inner>t&amp;&lt;</inner><empty/></extra></ssoconfig>"),
            std::wstring::npos)
      << text;
  EXPECT_NE(text.find(L"<tavroId>u1</tavroId></bodyContent>"), std::wstring::npos) << text;
}

TEST_F(CompactXml, SetNodeValueReplacesAllChildren) {
  ASSERT_TRUE(m_xml.SetNodeValue(L"ssoconfig", L"plain"));
  std::wstring value;
  EXPECT_TRUE(m_xml.GetNodeValue(L"ssoconfig", value));
  EXPECT_EQ(value, L"plain");
  EXPECT_FALSE(m_xml.GetNodeValue(L"status", value));
}

TEST_F(CompactXml, SetAttributeReplacesAParsedAttributeInPlace) {
  ASSERT_TRUE(m_xml.SetAttribute(L"bodyContent", L"xsi:type", L"java:new"));
  ASSERT_TRUE(m_xml.SetAttribute(L"ssoconfig", L"added", L"1"));
  const std::wstring text = Text();
  EXPECT_NE(text.find(L"<bodyContent xsi:type=\"java:new\">"), std::wstring::npos) << text;
  EXPECT_NE(text.find(L"<ssoconfig added=\"1\">"), std::wstring::npos) << text;
  // Still one attribute, so the text loads again.
  CXML again;
  ASSERT_TRUE(again.LoadXML(text.c_str()));
  WCHAR type[32] = {};
  EXPECT_TRUE(again.GetAttribute(L"bodyContent", L"xsi:type", type, std::size(type)));
  EXPECT_STREQ(type, L"java:new");

  EXPECT_FALSE(m_xml.SetAttribute(IXMLDOMNodePtr(), L"a", L"b"));
  IXMLDOMNodePtr textNode;
  m_xml.GetElementsByTagName(L"url")->get_item(0, &textNode);
  IXMLDOMNodePtr child;
  textNode->get_firstChild(&child);
  EXPECT_FALSE(m_xml.SetAttribute(child, L"a", L"b"));  // a text node is no element
}

TEST_F(CompactXml, RemoveNodesRemovesTheElementsOfTheTag) {
  const std::wstring before = Text();
  EXPECT_TRUE(m_xml.RemoveNodes(L"absent"));
  EXPECT_EQ(Text(), before);
  EXPECT_TRUE(m_xml.RemoveNodes(L"password"));
  EXPECT_EQ(Text().find(L"password"), std::wstring::npos);
  EXPECT_EQ(Text().find(L"secret"), std::wstring::npos);
  EXPECT_TRUE(m_xml.RemoveNodes(L"twice"));
  EXPECT_EQ(Text().find(L"twice"), std::wstring::npos);
  EXPECT_FALSE(m_xml.RemoveNodes(nullptr));
}

// --- Files ---

TEST_F(CompactXml, SavesAndLoadsFiles) {
  CTempDir dir;
  ASSERT_TRUE(m_xml.SetNodeValue(L"url", L"\u00e9"));
  ASSERT_TRUE(m_xml.Save(dir.File(L"saved.xml").c_str()));
  EXPECT_FALSE(ReadFileBytes(dir.File(L"saved.xml")).empty());
  CXML loaded;
  ASSERT_TRUE(loaded.Load(dir.File(L"saved.xml").c_str()));
  std::wstring value;
  EXPECT_TRUE(loaded.GetNodeValue(L"url", value));
  EXPECT_EQ(value, L"\u00e9");

  EXPECT_FALSE(m_xml.Save(dir.File(L"no\\such\\folder\\x.xml").c_str()));
  CXML missing;
  EXPECT_FALSE(missing.Load(dir.File(L"missing.xml").c_str()));
  ASSERT_TRUE(WriteBytes(dir.File(L"bad.xml"), "<a><b></a>"));
  EXPECT_FALSE(missing.Load(dir.File(L"bad.xml").c_str()));
  EXPECT_FALSE(missing.GetNodeValue(L"a", value));
}

TEST_F(CXmlTest, WhiteSpaceBetweenElementsIsNotKept) {
  CXML xml;
  ASSERT_TRUE(xml.LoadXML(L"<a>\n  <b>x</b>\n  <c>y</c>\n</a>"));
  IXMLDOMNodePtr a;
  ASSERT_EQ(xml.GetElementsByTagName(L"a")->get_item(0, &a), S_OK);
  Microsoft::WRL::ComPtr<IXMLDOMNodeList> children;
  ASSERT_EQ(a->get_childNodes(&children), S_OK);
  long count = 0;
  children->get_length(&count);
  EXPECT_EQ(count, 2);
}

}  // namespace
