// What the XML-catalogue tests share: a client configured for the test site's "acme" as the user
// alice with a session ticket, a window for its answers (their records released at the end), and
// a reply that the site plays instead of its own.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "site_client_support.h"
#include "siteapi/request/site_messages.h"
#include "siteapi/xml/rv_xml_ctrl.h"

namespace kx::test {

class XmlCatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SignOutOfOAuth();
    ResetSite();
    m_client.m_strServer = SiteServer();
    m_client.m_strSiteName = L"acme";
    m_client.m_strUserId = L"alice";
    m_client.m_strSessionTicket = L"TICKET1";
  }
  void TearDown() override {
    for (const CResultWindow::Message& m : m_window.Messages()) {
      if (m.message == WM_XMLRESPONSE && m.lParam) reinterpret_cast<CXMLParam*>(m.lParam)->Release();
    }
  }
  // The next request to the XML service gets this reply, cut after that many bytes when not -1,
  // held back for delayMs when not 0.
  static bool ScriptReply(const std::string& body, int cutAfterBytes = -1, int delayMs = 0) {
    Json::Value script;
    script["match"]["path"] = "/TVOService/XMLService";
    script["reply"]["status"] = 200;
    script["reply"]["body"] = body;
    script["times"] = 1;
    if (cutAfterBytes >= 0) script["cutAfterBytes"] = cutAfterBytes;
    if (delayMs > 0) script["delayMs"] = delayMs;
    return AddSiteScript(Json::FastWriter().write(script));
  }
  // Sends with the builder and waits for its answer: the record it carries, or NULL.
  CXMLParam* Answer(const std::function<BOOL(CRvXMLCtrl&, HWND)>& send) {
    const size_t before = m_window.Count(WM_XMLRESPONSE);
    if (!send(m_client, m_window.Get())) return nullptr;
    return NextAnswer(before);
  }
  // Waits for the answer after the first `before` ones: the record it carries, or NULL.
  CXMLParam* NextAnswer(size_t before) {
    if (!m_window.WaitFor(WM_XMLRESPONSE, before + 1)) return nullptr;
    m_wParam = m_window.Messages().back().wParam;
    return reinterpret_cast<CXMLParam*>(m_window.Messages().back().lParam);
  }
  int Result() const { return LOWORD(m_wParam); }

  CResultWindow m_window;
  CRvXMLCtrl m_client;
  WPARAM m_wParam = 0;
};

}  // namespace kx::test
