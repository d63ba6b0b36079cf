/*
 * Checks how a TIME_ZONE_INFORMATION is written below an XML node and read back. The fixture
 * starts COM and builds a document with an empty zone element for each test. TimeZone2XML fills
 * that root and Xml() gives its text for comparison, while XML2TimeZone reads either the same root
 * or one that Load() parsed from a literal.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/time/time_api.h"
#include "foundation/xml/ms_dom.h"
#include "platform/bstr.h"
#include "platform/com_init.h"
#include "support/debug_output.h"
#include "time_samples.h"

namespace {

using kx::platform::CComBSTR;
using kx::test::EasternZone;
using Microsoft::WRL::ComPtr;

class TimeZoneXml : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use m_root
    // without checking it.
    ASSERT_TRUE(m_com.Succeeded());
    ASSERT_EQ(CMSDom::MSDomCreate(CComBSTR(L"<zone/>"), m_doc.GetAddressOf()), S_OK);
    ASSERT_EQ(CMSDom::GetRootNode(m_doc.Get(), m_root.GetAddressOf()), S_OK);
  }

  ComPtr<IUnknown> Load(const std::wstring& xml) {
    ComPtr<IUnknown> doc;
    ComPtr<IUnknown> root;
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns a pointer. On failure the caller gets whatever root holds, which may
    // be null.
    EXPECT_EQ(CMSDom::MSDomCreate(CComBSTR(xml.c_str()), doc.GetAddressOf()), S_OK);
    EXPECT_EQ(CMSDom::GetRootNode(doc.Get(), root.GetAddressOf()), S_OK);
    return root;
  }

  // The serialised root without the line breaks and indentation the parser may add.
  std::wstring Xml() {
    CComBSTR xml;
    EXPECT_EQ(CMSDom::GetXML(m_root.Get(), xml.Put()), S_OK);
    // A BSTR may be null, and building a std::wstring from a null pointer is undefined.
    std::wstring text = xml.Get() ? xml.Get() : L"";
    // Blanks stay, because zone names such as "Eastern Standard Time" contain them.
    std::erase_if(text, [](wchar_t ch) { return ch == L'\t' || ch == L'\r' || ch == L'\n'; });
    return text;
  }

  // Declared first and so destroyed last: the document and root pointers are released before COM
  // initialisation is undone.
  kx::platform::CComInit m_com;
  ComPtr<IUnknown> m_doc;
  ComPtr<IUnknown> m_root;
};

TEST_F(TimeZoneXml, WritesEveryFieldAndReadsThemBack) {
  const TIME_ZONE_INFORMATION eastern = EasternZone();
  ASSERT_TRUE(CTimeApi::TimeZone2XML(&eastern, m_root.Get()));
  const std::wstring xml = Xml();
  EXPECT_NE(xml.find(L"<Bias>300</Bias><StandardName>Eastern Standard Time</StandardName>"),
            std::wstring::npos)
      << xml;
  EXPECT_NE(xml.find(L"<StandardDate><Year>0</Year><Month>11</Month><DayOfWeek>0</DayOfWeek><Day>1</Day>"
                     L"<Hour>2</Hour><Minute>0</Minute><Second>0</Second><Milliseconds>0</Milliseconds>"
                     L"</StandardDate><StandardBias>0</StandardBias>"),
            std::wstring::npos)
      << xml;
  EXPECT_NE(xml.find(L"<DaylightName>Eastern Daylight Time</DaylightName><DaylightDate><Year>0</Year>"
                     L"<Month>3</Month>"),
            std::wstring::npos)
      << xml;
  EXPECT_NE(xml.find(L"<DaylightBias>-60</DaylightBias></zone>"), std::wstring::npos) << xml;

  TIME_ZONE_INFORMATION back{};
  ASSERT_TRUE(CTimeApi::XML2TimeZone(m_root.Get(), &back));
  // Compares every byte, including the characters behind the names' terminators. That works
  // because both structs start zeroed and wcsncpy fills the rest of its 31 characters with zeros.
  EXPECT_EQ(std::memcmp(&back, &eastern, sizeof(back)), 0);
}

TEST_F(TimeZoneXml, ADateWrittenAsOneNumberIsAYearlyRuleWhenItsYearIs2000) {
  // The same form of date is read in two ways: year 2000 comes back as wYear 0, which marks a
  // yearly rule, while 2021 stays an absolute date.
  SYSTEMTIME rule = kx::test::MakeTime(2000, 10, 29, 3);
  double variantTime = 0.0;
  ASSERT_TRUE(::SystemTimeToVariantTime(&rule, &variantTime));
  SYSTEMTIME absolute = kx::test::MakeTime(2021, 3, 28, 2);
  double absoluteTime = 0.0;
  ASSERT_TRUE(::SystemTimeToVariantTime(&absolute, &absoluteTime));
  // std::to_wstring writes six decimals. 03:00 is exactly .125 of a day, but 02:00 becomes
  // .083333, about 0.03 seconds short; only the year and day of that second date are compared.
  const ComPtr<IUnknown> root = Load(
      L"<zone><Bias>-60</Bias><StandardName>W. Europe Standard Time</StandardName>"
      L"<StandardDate>" +
      std::to_wstring(variantTime) + L"</StandardDate><DaylightDate>" + std::to_wstring(absoluteTime) +
      L"</DaylightDate><DaylightBias>-60</DaylightBias></zone>");
  TIME_ZONE_INFORMATION zone{};
  ASSERT_TRUE(CTimeApi::XML2TimeZone(root.Get(), &zone));
  EXPECT_EQ(zone.Bias, -60);
  EXPECT_EQ(zone.DaylightBias, -60);
  EXPECT_STREQ(zone.StandardName, L"W. Europe Standard Time");
  EXPECT_EQ(zone.StandardDate.wYear, 0);
  EXPECT_EQ(zone.StandardDate.wMonth, 10);
  EXPECT_EQ(zone.StandardDate.wDay, 29);
  EXPECT_EQ(zone.StandardDate.wHour, 3);
  EXPECT_EQ(zone.DaylightDate.wYear, 2021);
  EXPECT_EQ(zone.DaylightDate.wDay, 28);
}

TEST_F(TimeZoneXml, MissingArgumentsAreRefusedWithTheirLines) {
  kx::test::CDebugOutputCapture debug;
  TIME_ZONE_INFORMATION zone{};
  EXPECT_FALSE(CTimeApi::TimeZone2XML(nullptr, m_root.Get()));
  EXPECT_TRUE(debug.Contains("CTimeApi::TimeZone2XML: input para is NULL!\n"));
  EXPECT_FALSE(CTimeApi::XML2TimeZone(nullptr, &zone));
  EXPECT_TRUE(debug.Contains("CTimeApi::XML2TimeZone: input para is NULL!\n"));
  // A readable document is refused too when its Bias element is missing.
  EXPECT_FALSE(CTimeApi::XML2TimeZone(Load(L"<zone><Name>x</Name></zone>").Get(), &zone));  // no Bias
}

}  // namespace
