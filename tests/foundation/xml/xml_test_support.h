// What the XML tests share: an apartment per test, documents loaded from text, files.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "foundation/xml/ms_dom.h"
#include "platform/com_init.h"

namespace kx::test {

class CXmlTest : public ::testing::Test {
 protected:
  kx::platform::CComInit m_com;
};

// A document of the edition loaded with xml; fails the test when it does not load.
template <class Dom>
Microsoft::WRL::ComPtr<IUnknown> LoadDom(const wchar_t* xml) {
  Microsoft::WRL::ComPtr<IUnknown> doc;
  EXPECT_EQ(Dom::MSDomCreate(xml, doc.GetAddressOf()), S_OK) << "loading " << testing::PrintToString(xml);
  return doc;
}

// The node that path selects under node, or null.
template <class Dom>
Microsoft::WRL::ComPtr<IUnknown> Select(IUnknown* node, const wchar_t* path) {
  Microsoft::WRL::ComPtr<IUnknown> found;
  Dom::SelectSingleChild(node, path, found.GetAddressOf());
  return found;
}

// The qualified name of a node, or "" when it has none.
std::wstring NameOf(IUnknown* node);
// The node serialised, or "". Some parsers indent element-only content; the line breaks and tabs
// they add are left out, so that one expectation holds for all.
std::wstring XmlOf(IUnknown* node);

// Writes bytes to a file; false when it cannot.
bool WriteBytes(const std::wstring& path, const std::string& bytes);

}  // namespace kx::test
