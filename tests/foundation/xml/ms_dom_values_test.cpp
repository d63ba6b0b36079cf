/*
 * Checks how texts and attributes in a document become numbers, truth values and strings in CMSDom
 * and CMSDomReply. The typed tests run once per edition against kValues, and the fixture hands
 * them its root element as the starting point for short relative paths. Output variables are
 * preset, because the overloads differ in whether an empty, missing or unreadable text overwrites
 * them and in whether it counts as a failure. The last test compares the yes/no rule of both
 * editions with that of CXML.
 */
#include <gtest/gtest.h>

#include <climits>

#include "foundation/xml/compact_xml.h"
#include "foundation/xml/ms_dom.h"
#include "foundation/xml/xml_test_support.h"
#include "platform/variant.h"
#include "support/debug_output.h"

namespace {

using kx::platform::CComBSTR;
using kx::test::CDebugOutputCapture;
using kx::test::CXmlTest;
using kx::test::LoadDom;
using kx::test::Select;
using Microsoft::WRL::ComPtr;

// Each element is one conversion case: trailing letters, no text, a leading space and sign, a
// number too large for 64 bits, an exponent, a word, and text spread over nested elements.
constexpr wchar_t kValues[] =
    L"<v xmlns:ep='urn:e'>"
    L"<mixed>12abc</mixed><empty/><negative> -42</negative><huge>99999999999999999999</huge>"
    L"<real>2.5e1x</real><word>Yes</word><two>2</two><none>abc</none>"
    L"<ep:deep>a<b>b</b>c</ep:deep>"
    L"<item id='17' bad='12abc' name='first'/>"
    L"</v>";

template <class Dom>
class MSDomValues : public CXmlTest {
 protected:
  ComPtr<IUnknown> m_doc = LoadDom<Dom>(kValues);
  // Members are initialized in the order they are declared, so m_doc has to stay above m_root,
  // which is selected from it.
  ComPtr<IUnknown> m_root = Select<Dom>(m_doc.Get(), L"/v");
};
using Editions = ::testing::Types<CMSDom, CMSDomReply>;
TYPED_TEST_SUITE(MSDomValues, Editions);

// Each row: a path, what a LONG, a ULONG and a double read there, and the result.
struct NumberRow {
  const wchar_t* path;
  HRESULT result;
  LONG longValue;
  ULONG ulongValue;
  double doubleValue;
};

// A start value that no row converts to. It tells "not written" apart from a stored 0.
constexpr LONG kUntouched = 777;

TYPED_TEST(MSDomValues, ChildNumbersAreTheLeadingDecimalOfTheText) {
  // Reading stops at the first character that does not fit: "12abc" gives 12, and "2.5e1x" gives 2
  // as an integer but 2.5e1 = 25 as a double. Too large a number becomes the largest value of its
  // type, and a negative one becomes 0 as ULONG. An empty node is a success that writes nothing; a
  // missing one fails and writes nothing either.
  const NumberRow rows[] = {
      {L"mixed", S_OK, 12, 12, 12.0},
      {L"negative", S_OK, -42, 0, -42.0},
      {L"huge", S_OK, LONG_MAX, ULONG_MAX, 1e20},
      {L"real", S_OK, 2, 2, 25.0},
      {L"none", S_OK, 0, 0, 0.0},  // no digits read as 0; an unreadable double stores 0.0
      {L"empty", S_OK, kUntouched, kUntouched, kUntouched},
      {L"missing", E_FAIL, kUntouched, kUntouched, kUntouched},
  };
  for (const NumberRow& row : rows) {
    LONG longValue = kUntouched;
    ULONG ulongValue = kUntouched;
    double doubleValue = kUntouched;
    EXPECT_EQ(TypeParam::GetChildNodeValue(this->m_root.Get(), row.path, longValue), row.result);
    EXPECT_EQ(TypeParam::GetChildNodeValue(this->m_root.Get(), row.path, ulongValue), row.result);
    EXPECT_EQ(TypeParam::GetChildNodeValue(this->m_root.Get(), row.path, doubleValue), row.result);
    EXPECT_EQ(longValue, row.longValue) << testing::PrintToString(row.path);
    EXPECT_EQ(ulongValue, row.ulongValue) << testing::PrintToString(row.path);
    EXPECT_DOUBLE_EQ(doubleValue, row.doubleValue) << testing::PrintToString(row.path);
  }
}

TEST_F(CXmlTest, SixtyFourBitChildNumbersSaturate) {
  ComPtr<IUnknown> doc =
      LoadDom<CMSDom>(L"<v><big>9223372036854775806</big><huge>-99999999999999999999</huge></v>");
  __int64 value = 0;
  EXPECT_EQ(CMSDom::GetChildNodeValue(doc.Get(), L"/v/big", value), S_OK);
  // This is one below the 64-bit maximum. A detour through double would round it, so the exact
  // match shows that it is read as an integer.
  EXPECT_EQ(value, 9223372036854775806LL);
  EXPECT_EQ(CMSDom::GetChildNodeValue(doc.Get(), L"/v/huge", value), S_OK);
  EXPECT_EQ(value, LLONG_MIN);
}

TYPED_TEST(MSDomValues, ChildTruthValuesFollowTheYesNoRule) {
  // The start value 5 is neither TRUE nor a value in the document, so the first read has to store
  // something.
  BOOL value = 5;
  EXPECT_EQ(TypeParam::GetChildNodeValue(this->m_root.Get(), L"word", value), S_OK);
  EXPECT_EQ(value, TRUE);
  EXPECT_EQ(TypeParam::GetChildNodeValue(this->m_root.Get(), L"two", value), S_OK);
  // A number is kept as it is and not reduced to TRUE, so a BOOL read this way should be tested
  // against zero, not compared with TRUE.
  EXPECT_EQ(value, 2);
  EXPECT_EQ(TypeParam::GetChildNodeValue(this->m_root.Get(), L"empty", value), S_OK);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(TypeParam::GetChildNodeValue(this->m_root.Get(), L"missing", value), E_FAIL);
  EXPECT_EQ(value, 2);
}

TYPED_TEST(MSDomValues, TextsAreTheCharacterDataOfAllDescendants) {
  CStringEx text;
  ASSERT_EQ(TypeParam::GetChildNodeValue(this->m_root.Get(), L"ep:deep", text), S_OK);
  // The text inside the nested element is joined with the text around it in document order: a, b
  // and c give "abc".
  EXPECT_STREQ(text.GetString(), L"abc");
  CComBSTR raw;
  ASSERT_EQ(TypeParam::GetChildNodeValueInternal(this->m_root.Get(), CComBSTR(L"ep:deep"), raw.Put()), S_OK);
  EXPECT_STREQ(raw.Get(), L"abc");
}

TEST_F(CXmlTest, AMissedChildTextEmptiesTheGeneralStringButNotTheReplyOne) {
  ComPtr<IUnknown> general = LoadDom<CMSDom>(kValues);
  ComPtr<IUnknown> reply = LoadDom<CMSDomReply>(kValues);
  CStringEx generalText(L"before");
  CStringEx replyText(L"before");
  EXPECT_EQ(CMSDom::GetChildNodeValue(general.Get(), L"/v/missing", generalText), E_FAIL);
  EXPECT_EQ(CMSDomReply::GetChildNodeValue(reply.Get(), L"/v/missing", replyText), E_FAIL);
  // The general edition clears the string on a miss, while the reply edition keeps the caller's
  // text. Code that relies on a default value works with the second alone.
  EXPECT_STREQ(generalText.GetString(), L"");
  EXPECT_STREQ(replyText.GetString(), L"before");

  CComBSTR text;
  EXPECT_EQ(CMSDomReply::GetChildNodeValue(reply.Get(), L"/v/mixed", text.Put()), S_OK);
  EXPECT_STREQ(text.Get(), L"12abc");
}

TEST_F(CXmlTest, IsChildNodeValueEmptyForMissingAndEmptyNodes) {
  ComPtr<IUnknown> doc = LoadDom<CMSDom>(kValues);
  EXPECT_TRUE(CMSDom::IsChildNodeValueEmpty(doc.Get(), L"/v/empty"));
  // Missing and empty nodes give the same answer here, so a caller who must tell them apart needs
  // another check such as IsNode.
  EXPECT_TRUE(CMSDom::IsChildNodeValueEmpty(doc.Get(), L"/v/missing"));
  EXPECT_FALSE(CMSDom::IsChildNodeValueEmpty(doc.Get(), L"/v/mixed"));
}

// --- The node's own text ---

TYPED_TEST(MSDomValues, OwnNumbersAndTruthValues) {
  LONG longValue = 0;
  int intValue = 0;
  DOUBLE doubleValue = 0;
  bool flag = false;
  EXPECT_EQ(TypeParam::GetNodeValue(Select<TypeParam>(this->m_root.Get(), L"mixed").Get(), longValue), S_OK);
  EXPECT_EQ(TypeParam::GetNodeValue(Select<TypeParam>(this->m_root.Get(), L"negative").Get(), intValue),
            S_OK);
  EXPECT_EQ(TypeParam::GetNodeValue(Select<TypeParam>(this->m_root.Get(), L"real").Get(), doubleValue), S_OK);
  EXPECT_EQ(TypeParam::GetNodeValue(Select<TypeParam>(this->m_root.Get(), L"word").Get(), flag), S_OK);
  EXPECT_EQ(longValue, 12);
  EXPECT_EQ(intValue, -42);
  EXPECT_DOUBLE_EQ(doubleValue, 25.0);
  EXPECT_TRUE(flag);

  // Reading a node's own text differs from the child version: "abc" is again a success, but the
  // double keeps its 3.0 and does not become 0.0.
  doubleValue = 3.0;
  EXPECT_EQ(TypeParam::GetNodeValue(Select<TypeParam>(this->m_root.Get(), L"none").Get(), doubleValue), S_OK);
  EXPECT_DOUBLE_EQ(doubleValue, 3.0);  // unreadable: unchanged
}

TYPED_TEST(MSDomValues, AnEmptyOwnTextFailsWithItsLineAndLeavesTheValue) {
  ComPtr<IUnknown> empty = Select<TypeParam>(this->m_root.Get(), L"empty");
  bool flag = true;
  LONG longValue = 9;
  int intValue = 9;
  DOUBLE doubleValue = 9;
  CDebugOutputCapture capture;
  // The child readers accept an empty text as a success, but these three overloads report it as
  // E_FAIL. The int overload returns S_OK, so switching a variable between LONG and int changes
  // the result.
  EXPECT_EQ(TypeParam::GetNodeValue(empty.Get(), flag), E_FAIL);
  EXPECT_EQ(TypeParam::GetNodeValue(empty.Get(), longValue), E_FAIL);
  EXPECT_EQ(TypeParam::GetNodeValue(empty.Get(), doubleValue), E_FAIL);
  EXPECT_EQ(TypeParam::GetNodeValue(empty.Get(), intValue), S_OK);  // silently untouched
  EXPECT_EQ(capture.Text(),
            "CMSDom::GetNodeValue(IUnknown *pINode, BOOL &bValue): Node Text is empty.\n"
            "CMSDom::GetNodeValue(IUnknown *pINode, LONG &lValue): Node Text is empty.\n"
            "CMSDom::GetNodeValue(IUnknown *pINode, DOUBLE &dbValue): Node Text is empty.\n");
  EXPECT_TRUE(flag);
  EXPECT_EQ(longValue, 9);
  EXPECT_EQ(intValue, 9);
  EXPECT_DOUBLE_EQ(doubleValue, 9);
}

TEST_F(CXmlTest, GetNodeValueIntoAStringIsAssignedInEveryCase) {
  ComPtr<IUnknown> doc = LoadDom<CMSDom>(kValues);
  CStringEx text(L"before");
  EXPECT_EQ(CMSDom::GetNodeValue(Select<CMSDom>(doc.Get(), L"//ep:deep").Get(), text), S_OK);
  EXPECT_STREQ(text.GetString(), L"abc");
  EXPECT_EQ(CMSDom::GetNodeValue(Select<CMSDom>(doc.Get(), L"//empty").Get(), text), S_OK);
  EXPECT_STREQ(text.GetString(), L"");
  // Set again so that the clearing done by the failed call below can be seen.
  text = L"before";
  ComPtr<IUnknown> stream;
  ASSERT_EQ(::CreateStreamOnHGlobal(nullptr, TRUE, reinterpret_cast<IStream**>(stream.GetAddressOf())), S_OK);
  EXPECT_EQ(CMSDom::GetNodeValue(stream.Get(), text), E_POINTER);
  EXPECT_STREQ(text.GetString(), L"");
  CDebugOutputCapture capture;
  EXPECT_EQ(CMSDom::GetNodeValue(nullptr, text), E_POINTER);
  EXPECT_EQ(capture.Text(), "CMSDom::GetNodeValue: Invalid Argument\n");
}

// --- Attributes ---

TYPED_TEST(MSDomValues, AttributesAsNumbersAndTexts) {
  ComPtr<IUnknown> item = Select<TypeParam>(this->m_root.Get(), L"item");
  LONG number = 0;
  EXPECT_EQ(TypeParam::GetNodeAttribute(item.Get(), L"id", number), S_OK);
  EXPECT_EQ(number, 17);
  // An attribute has to convert as a whole. The text "12abc" fails here, though as an element's
  // text it reads as 12, and the number keeps its 17.
  EXPECT_TRUE(FAILED(TypeParam::GetNodeAttribute(item.Get(), L"bad", number)));
  EXPECT_EQ(number, 17);
  EXPECT_EQ(TypeParam::GetNodeAttribute(item.Get(), L"absent", number), E_FAIL);
  EXPECT_EQ(number, 17);

  BSTR text = ::SysAllocString(L"previous");
  EXPECT_EQ(TypeParam::GetNodeAttribute(item.Get(), L"name", &text), S_OK);
  EXPECT_STREQ(text, L"first");
  // The failed read leaves the string from the read before it in place, so the pointer stays valid
  // and the test frees it at the end.
  EXPECT_EQ(TypeParam::GetNodeAttribute(item.Get(), L"absent", &text), E_FAIL);
  EXPECT_STREQ(text, L"first");
  ::SysFreeString(text);

  kx::platform::CComVariant raw;
  // A missing name and a node that cannot have attributes, here the document itself, both give
  // E_FAIL.
  EXPECT_EQ(TypeParam::GetNodeAttributeInternal(item.Get(), nullptr, raw.Put()), E_FAIL);
  EXPECT_EQ(TypeParam::GetNodeAttributeInternal(this->m_doc.Get(), CComBSTR(L"id"), raw.Put()), E_FAIL);
  ASSERT_EQ(TypeParam::GetNodeAttributeInternal(item.Get(), CComBSTR(L"id"), raw.Put()), S_OK);
  // The internal reader returns the attribute as text without converting it. The type is asserted
  // first because bstrVal is meaningful for VT_BSTR alone.
  ASSERT_EQ(raw.vt, VT_BSTR);
  EXPECT_STREQ(raw.bstrVal, L"17");
}

TEST_F(CXmlTest, GetNodeAttributeIntoAStringLeavesItOnFailure) {
  ComPtr<IUnknown> doc = LoadDom<CMSDom>(kValues);
  ComPtr<IUnknown> item = Select<CMSDom>(doc.Get(), L"//item");
  CStringEx text(L"before");
  // The failing read comes first, while the string still has its old text. Unlike CMSDom's child
  // text reader, the attribute reader does not clear it.
  EXPECT_EQ(CMSDom::GetNodeAttribute(item.Get(), L"absent", text), E_FAIL);
  EXPECT_STREQ(text.GetString(), L"before");
  EXPECT_EQ(CMSDom::GetNodeAttribute(item.Get(), L"name", text), S_OK);
  EXPECT_STREQ(text.GetString(), L"first");
}

// --- The yes/no rule, shared with CXML ---

TEST(ParseBool, WordsDigitsAndOtherTexts) {
  struct Row {
    const wchar_t* text;
    BOOL value;
  };
  // Words match in either case but must be the whole text: "yes " and "trueish" fall through to
  // the number rule and give 0. That rule skips leading spaces and stops at the first letter, so "
  // 7x" gives 7, and -1 stays -1. Null counts as FALSE.
  const Row rows[] = {{L"YES", TRUE}, {L"False", FALSE}, {L"T", TRUE},    {L"f", FALSE},
                      {L"y", TRUE},   {L"N", FALSE},     {L"1", TRUE},    {L"0", FALSE},
                      {L"2", 2},      {L"-1", -1},       {L" 7x", 7},     {L"maybe", 0},
                      {L"", 0},       {L"yes ", 0},      {L"trueish", 0}, {nullptr, FALSE}};
  for (const Row& row : rows) {
    EXPECT_EQ(CMSDom::ParseBool(row.text), row.value) << testing::PrintToString(row.text);
    EXPECT_EQ(CMSDomReply::ParseBool(row.text), row.value) << testing::PrintToString(row.text);
    EXPECT_EQ(CXML::ParseBool(row.text), row.value) << testing::PrintToString(row.text);
  }
}

}  // namespace
