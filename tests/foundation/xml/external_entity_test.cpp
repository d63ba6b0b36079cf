// Texts and files that name an external entity do not load (they carry a document type
// declaration), and the parser neither reads the local file nor contacts the host that the entity
// names.
#include <gtest/gtest.h>

#include <functional>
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

// The load helpers search for the literal "TOPSECRET", so a new value here must keep that
// beginning or their searches would pass without proving anything.
constexpr char kSecret[] = "TOPSECRET-7f3a";

class ExternalEntity : public CXmlTest {
 protected:
  // The target file is really written, so an entity that did get resolved would bring text that
  // the searches can find.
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

  // Narrowing keeps the low byte of a character, so the text must be ASCII, the temporary folder's
  // path inside m_fileEntity included.
  std::wstring InFile(const std::wstring& text, const wchar_t* name) {
    const std::wstring path = m_dir.File(name);
    std::string narrow(text.begin(), text.end());
    EXPECT_TRUE(WriteBytes(path, narrow));
    return path;
  }

  CTempDir m_dir;
  // Its port goes into m_urlEntity, so it has to be listening before SetUp runs; as a member it
  // is.
  CLoopbackListener m_listener;
  std::wstring m_fileEntity;
  std::wstring m_urlEntity;
};

// The text left in the document is searched after a refused load too, so content that was read and
// then rejected would still show.
template <class Dom>
bool LoadsFromString(const std::wstring& text) {
  ComPtr<IUnknown> doc;
  EXPECT_EQ(Dom::MSDomCreate(doc.GetAddressOf()), S_OK);
  const bool loaded = Dom::LoadFromString(doc.Get(), text.c_str()) == VARIANT_TRUE;
  EXPECT_EQ(kx::test::XmlOf(doc.Get()).find(L"TOPSECRET"), std::wstring::npos);
  return loaded;
}

template <class Dom>
bool LoadsXmlFile(const std::wstring& path) {
  ComPtr<IUnknown> doc;
  EXPECT_EQ(Dom::MSDomCreate(doc.GetAddressOf()), S_OK);
  const bool loaded = Dom::LoadXmlFile(doc.Get(), path.c_str()) == VARIANT_TRUE;
  EXPECT_EQ(kx::test::XmlOf(doc.Get()).find(L"TOPSECRET"), std::wstring::npos);
  return loaded;
}

bool CXmlLoads(const std::function<bool(CXML&)>& load) {
  CXML xml;
  const bool loaded = load(xml);
  std::wstring text;
  // GetXML may fail after a refused load; then there is no text to search.
  if (xml.GetXML(text)) EXPECT_EQ(text.find(L"TOPSECRET"), std::wstring::npos);
  return loaded;
}

TEST_F(ExternalEntity, NoLoadTakesItNorReadsWhatItNames) {
  const std::wstring fileInFile = InFile(m_fileEntity, L"file_entity.xml");
  const std::wstring urlInFile = InFile(m_urlEntity, L"url_entity.xml");
  for (const std::wstring* text : {&m_fileEntity, &m_urlEntity}) {
    EXPECT_FALSE(LoadsFromString<CMSDom>(*text));
    EXPECT_FALSE(LoadsFromString<CMSDomReply>(*text));
    EXPECT_FALSE(CXmlLoads([&](CXML& xml) { return xml.LoadXML(text->c_str()); }));
  }
  for (const std::wstring* path : {&fileInFile, &urlInFile}) {
    EXPECT_FALSE(LoadsXmlFile<CMSDom>(*path));
    EXPECT_FALSE(LoadsXmlFile<CMSDomReply>(*path));
    EXPECT_FALSE(CXmlLoads([&](CXML& xml) { return xml.Load(path->c_str()); }));
  }
  // One look at the end covers the six loads that name the URL, since the listener accepts nothing
  // and a connection would still be waiting.
  EXPECT_FALSE(m_listener.WasContacted());
}

}  // namespace
