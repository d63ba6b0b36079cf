// Texts and files that name an external entity load without it: the parser neither reads the
// local file nor contacts the host that the entity names.
#include <gtest/gtest.h>

#include <string>

#include "foundation/xml/compact_xml.h"
#include "foundation/xml/loopback_listener.h"
#include "foundation/xml/ms_dom.h"
#include "foundation/xml/xml_test_support.h"
#include "support/fixtures.h"

namespace {

using kx::test::CLoopbackListener;
using kx::test::CTempDir;
using kx::test::CXmlTest;
using kx::test::WriteBytes;
using Microsoft::WRL::ComPtr;

constexpr char kSecret[] = "TOPSECRET-7f3a";

class ExternalEntity : public CXmlTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteBytes(m_dir.File(L"secret.txt"), kSecret));
    std::wstring file = m_dir.File(L"secret.txt");
    for (wchar_t& ch : file) {
      if (ch == L'\\') ch = L'/';
    }
    m_fileEntity = Document(L"file:///" + file);
    m_urlEntity = Document(m_listener.Url(L"/entity"));
  }

  // A reply whose element "v" holds a reference to an external entity at location.
  static std::wstring Document(const std::wstring& location) {
    return L"<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY ext SYSTEM \"" + location +
           L"\">]>\n<r><v>a&ext;b</v></r>";
  }

  std::wstring InFile(const std::wstring& text, const wchar_t* name) {
    const std::wstring path = m_dir.File(name);
    std::string narrow(text.begin(), text.end());
    EXPECT_TRUE(WriteBytes(path, narrow));
    return path;
  }

  CTempDir m_dir;
  CLoopbackListener m_listener;
  std::wstring m_fileEntity;
  std::wstring m_urlEntity;
};

template <class Dom>
std::wstring ValueAfterLoadFromString(const std::wstring& text) {
  ComPtr<IUnknown> doc;
  EXPECT_EQ(Dom::MSDomCreate(doc.GetAddressOf()), S_OK);
  EXPECT_EQ(Dom::LoadFromString(doc.Get(), text.c_str()), VARIANT_TRUE);
  CStringEx value;
  Dom::GetChildNodeValue(doc.Get(), L"/r/v", value);
  return value.GetString();
}

template <class Dom>
std::wstring ValueAfterLoadXmlFile(const std::wstring& path) {
  ComPtr<IUnknown> doc;
  EXPECT_EQ(Dom::MSDomCreate(doc.GetAddressOf()), S_OK);
  EXPECT_EQ(Dom::LoadXmlFile(doc.Get(), path.c_str()), VARIANT_TRUE);
  CStringEx value;
  Dom::GetChildNodeValue(doc.Get(), L"/r/v", value);
  return value.GetString();
}

std::wstring ValueAfterCXmlLoadXml(const std::wstring& text) {
  CXML xml;
  EXPECT_TRUE(xml.LoadXML(text.c_str()));
  std::wstring value;
  xml.GetNodeValue(L"v", value);
  return value;
}

std::wstring ValueAfterCXmlLoad(const std::wstring& path) {
  CXML xml;
  EXPECT_TRUE(xml.Load(path.c_str()));
  std::wstring value;
  xml.GetNodeValue(L"v", value);
  return value;
}

TEST_F(ExternalEntity, IsNotResolvedByAnyLoad) {
  const std::wstring fileInFile = InFile(m_fileEntity, L"file_entity.xml");
  const std::wstring urlInFile = InFile(m_urlEntity, L"url_entity.xml");
  for (const std::wstring* text : {&m_fileEntity, &m_urlEntity}) {
    EXPECT_EQ(ValueAfterLoadFromString<CMSDom>(*text), L"ab");
    EXPECT_EQ(ValueAfterLoadFromString<CMSDomReply>(*text), L"ab");
    EXPECT_EQ(ValueAfterCXmlLoadXml(*text), L"ab");
  }
  for (const std::wstring* path : {&fileInFile, &urlInFile}) {
    EXPECT_EQ(ValueAfterLoadXmlFile<CMSDom>(*path), L"ab");
    EXPECT_EQ(ValueAfterLoadXmlFile<CMSDomReply>(*path), L"ab");
    EXPECT_EQ(ValueAfterCXmlLoad(*path), L"ab");
  }
  EXPECT_FALSE(m_listener.WasContacted());
}

TEST_F(ExternalEntity, NeverReachesTheSerialisedDocument) {
  ComPtr<IUnknown> doc;
  ASSERT_EQ(CMSDom::MSDomCreate(m_fileEntity.c_str(), doc.GetAddressOf()), S_OK);
  EXPECT_EQ(kx::test::XmlOf(doc.Get()).find(L"TOPSECRET"), std::wstring::npos);
  CXML xml;
  ASSERT_TRUE(xml.LoadXML(m_fileEntity.c_str()));
  std::wstring text;
  ASSERT_TRUE(xml.GetXML(text));
  EXPECT_EQ(text.find(L"TOPSECRET"), std::wstring::npos);
}

}  // namespace
