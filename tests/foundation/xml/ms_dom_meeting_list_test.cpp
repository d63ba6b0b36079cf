/*
 * Checks how CMSDomReply turns a reply with two meeting lists into one. RemoveListMeetingError
 * settles the two results and may drop a failed list; CombineListMeetingSummary then merges the
 * second list into the first and rewrites the total. Sessions, List and Reply build the input text
 * from the inside out, and Ids and Results flatten the changed document into short strings for
 * comparison. The calls change the document in place, so their order within a test matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/xml/ms_dom.h"
#include "foundation/xml/xml_test_support.h"
#include "support/debug_output.h"

namespace {

using kx::test::CDebugOutputCapture;
using kx::test::CXmlTest;
using kx::test::LoadDom;
using kx::test::Select;
using kx::test::XmlOf;
using Microsoft::WRL::ComPtr;

// The ids go into the markup unescaped, so they must not contain characters such as & or <.
std::wstring Sessions(std::initializer_list<const wchar_t*> ids) {
  std::wstring xml;
  for (const wchar_t* id : ids)
    xml.append(L"<ep:session><ep:confID>").append(id).append(L"</ep:confID></ep:session>");
  return xml;
}

// The total is written as given, not counted from the sessions, so a test can pass a wrong one and
// see it corrected.
std::wstring List(const std::wstring& sessions, int total) {
  return L"<serv:bodyContent>" + sessions + L"<ep:matchingRecords><serv:total>" + std::to_wstring(total) +
         L"</serv:total></ep:matchingRecords></serv:bodyContent>";
}

// A two-list reply with the given results and lists.
std::wstring Reply(const wchar_t* result1, const wchar_t* result2, const std::wstring& list1,
                   const std::wstring& list2) {
  std::wstring xml = L"<serv:message xmlns:serv='urn:s' xmlns:ep='urn:e'><serv:header>";
  for (const wchar_t* result : {result1, result2}) {
    // A null result leaves the response element out, while an empty string still makes a response
    // with an empty result. RemoveListMeetingError treats the two differently.
    if (result)
      xml.append(L"<serv:response><serv:result>").append(result).append(L"</serv:result></serv:response>");
  }
  return xml + L"</serv:header><serv:body>" + list1 + list2 + L"</serv:body></serv:message>";
}

// Makes one bracket group per list: two lists of one id give "[11111][22222]", a merged one
// "[11111 22222 33333]". A failed lookup counts as -1, so the loop does not run.
std::wstring Ids(IUnknown* doc) {
  std::wstring ids;
  ComPtr<IUnknown> list;
  CMSDomReply::GetNodeList(doc, L"//serv:bodyContent", &list);
  for (int i = 0; i < CMSDomReply::GetNodeListCount(list.Get()); ++i) {
    ComPtr<IUnknown> body;
    CMSDomReply::GetNodeFromList(list.Get(), i, &body);
    ids += L"[";
    ComPtr<IUnknown> sessions;
    CMSDomReply::GetNodeList(body.Get(), L"ep:session/ep:confID", &sessions);
    for (int j = 0; j < CMSDomReply::GetNodeListCount(sessions.Get()); ++j) {
      ComPtr<IUnknown> id;
      CMSDomReply::GetNodeFromList(sessions.Get(), j, &id);
      CStringEx text;
      CMSDomReply::GetChildNodeValue(id.Get(), L".", text);
      ids += (j ? L" " : L"") + std::wstring(text.GetString());
    }
    ids += L"]";
  }
  return ids;
}

std::wstring Results(IUnknown* doc) {
  std::wstring results;
  ComPtr<IUnknown> list;
  CMSDomReply::GetNodeList(doc, L"//serv:result", &list);
  for (int i = 0; i < CMSDomReply::GetNodeListCount(list.Get()); ++i) {
    ComPtr<IUnknown> node;
    CMSDomReply::GetNodeFromList(list.Get(), i, &node);
    // A new string per node keeps an earlier text from showing up again. An empty result still
    // takes its place, so "" and "FAILURE" give " FAILURE" with a leading space.
    CStringEx text;
    CMSDomReply::GetChildNodeValue(node.Get(), L".", text);
    results += (i ? L" " : L"") + std::wstring(text.GetString());
  }
  return results;
}

TEST_F(CXmlTest, RemoveListMeetingErrorDropsTheFailedHalf) {
  struct Row {
    const wchar_t* result1;
    const wchar_t* result2;
    const wchar_t* results;
    const wchar_t* ids;
    const char* line;
  };
  // Case does not matter in "success", and two successes keep both lists but one response. A
  // failure beside a success removes the failed response and the list at the same position. An
  // empty or unknown result leaves the document as it was and writes the line; a single response
  // leaves it as it was without one.
  const Row rows[] = {
      {L"SUCCESS", L"success", L"SUCCESS", L"[11111][22222]", ""},
      {L"FAILURE", L"SUCCESS", L"SUCCESS", L"[22222]", ""},
      {L"SUCCESS", L"FAILURE", L"SUCCESS", L"[11111]", ""},
      {L"", L"FAILURE", L" FAILURE", L"[11111][22222]", "incorrect result. RemoveListMeetingError"},
      {L"SUCCESS", L"X", L"SUCCESS X", L"[11111][22222]", "incorrect result. RemoveListMeetingError"},
      {L"SUCCESS", nullptr, L"SUCCESS", L"[11111][22222]", ""},
  };
  for (const Row& row : rows) {
    ComPtr<IUnknown> doc = LoadDom<CMSDomReply>(
        Reply(row.result1, row.result2, List(Sessions({L"11111"}), 1), List(Sessions({L"22222"}), 1))
            .c_str());
    CDebugOutputCapture capture;
    CMSDomReply::RemoveListMeetingError(doc.Get());
    EXPECT_EQ(Results(doc.Get()), row.results) << testing::PrintToString(row.result1);
    EXPECT_EQ(Ids(doc.Get()), row.ids) << testing::PrintToString(row.result1);
    EXPECT_EQ(capture.Text(), row.line);
  }
}

TEST_F(CXmlTest, CombineMergesNewMeetingsOnceAndCountsThem) {
  // Ids are compared without case, so abcde1 and ZZZZZ9 count as listed. NEW0001 is added, and
  // new0001 then matches that fresh copy. The short abcd is skipped, while 1234 stays because it
  // was in the first list already. That makes 3 + 1 = 4 meetings, whatever the totals 3 and 5
  // said.
  ComPtr<IUnknown> doc =
      LoadDom<CMSDomReply>(Reply(L"SUCCESS", L"SUCCESS", List(Sessions({L"AbCdE1", L"zzzzz9", L"1234"}), 3),
                                 List(Sessions({L"abcde1", L"NEW0001", L"ZZZZZ9", L"abcd", L"new0001"}), 5))
                               .c_str());
  CDebugOutputCapture capture;
  CMSDomReply::CombineListMeetingSummary(doc.Get());
  EXPECT_EQ(Ids(doc.Get()), L"[AbCdE1 zzzzz9 1234 NEW0001]");
  CStringEx total;
  EXPECT_EQ(CMSDomReply::GetChildNodeValue(doc.Get(), L"//serv:total", total), S_OK);
  EXPECT_STREQ(total.GetString(), L"4");
  EXPECT_EQ(CMSDomReply::GetNodeCount(doc.Get(), L"//ep:matchingRecords"), 1);
  EXPECT_TRUE(capture.Contains("Meeting is not listedNEW0001"));
  EXPECT_EQ(capture.Count("Meeting has already been listed"), 3u);
  EXPECT_EQ(capture.Count("Incorrect Meeting ID. ignore the node"), 4u);  // short ids, matchingRecords
}

TEST_F(CXmlTest, ASingleListIsCountedButNotMerged) {
  ComPtr<IUnknown> doc =
      LoadDom<CMSDomReply>(Reply(L"SUCCESS", nullptr, List(Sessions({L"11111", L"22222"}), 9), L"").c_str());
  CDebugOutputCapture capture;
  // With one list there is nothing to merge, but the count is still brought up to date: the stated
  // 9 becomes 2.
  CMSDomReply::CombineListMeetingSummary(doc.Get());
  EXPECT_EQ(capture.Text(), "Body Length is smaller than 2. Cannogt Combine List Meeting Summary");
  CStringEx total;
  EXPECT_EQ(CMSDomReply::GetChildNodeValue(doc.Get(), L"//serv:total", total), S_OK);
  EXPECT_STREQ(total.GetString(), L"2");
}

TEST_F(CXmlTest, TheWholeReplyRoadLeavesOneResponseAndOneList) {
  ComPtr<IUnknown> doc;
  ASSERT_EQ(CMSDomReply::MSDomCreate(Reply(L"SUCCESS", L"SUCCESS", List(Sessions({L"11111", L"22222"}), 2),
                                           List(Sessions({L"33333"}), 1))
                                         .c_str(),
                                     &doc),
            S_OK);
  // With two successes this step removes the second response and keeps both lists, which leaves
  // the merging to the next call.
  CMSDomReply::RemoveListMeetingError(doc.Get());
  CMSDomReply::CombineListMeetingSummary(doc.Get());
  // The parsers differ in whether a merged copy repeats its namespace declaration; the shape is
  // what counts.
  EXPECT_EQ(Results(doc.Get()), L"SUCCESS");
  EXPECT_EQ(Ids(doc.Get()), L"[11111 22222 33333]");
  EXPECT_EQ(CMSDomReply::GetNodeCount(doc.Get(), L"//serv:response"), 1);
  CStringEx total;
  EXPECT_EQ(CMSDomReply::GetChildNodeValue(doc.Get(), L"//serv:total", total), S_OK);
  EXPECT_STREQ(total.GetString(), L"3");
}

TEST_F(CXmlTest, ManyOverlappingSessionsMergeToTheirUnion) {
  std::wstring first, second;
  constexpr int kCount = 3000;
  // The first list runs from id100000 to id102999, the second from ID101500 to ID104499. They
  // share 1500 ids that differ in case alone, so the union has 3000 + 1500 = 4500 sessions.
  for (int i = 0; i < kCount; ++i) {
    first += Sessions({(L"id" + std::to_wstring(100000 + i)).c_str()});
    second += Sessions({(L"ID" + std::to_wstring(100000 + kCount / 2 + i)).c_str()});
  }
  ComPtr<IUnknown> doc =
      LoadDom<CMSDomReply>(Reply(L"SUCCESS", L"SUCCESS", List(first, kCount), List(second, kCount)).c_str());
  CMSDomReply::CombineListMeetingSummary(doc.Get());
  EXPECT_EQ(CMSDomReply::GetNodeCount(doc.Get(), L"//serv:bodyContent"), 1);
  EXPECT_EQ(CMSDomReply::GetNodeCount(doc.Get(), L"//ep:session"), kCount + kCount / 2);
  CStringEx total;
  CMSDomReply::GetChildNodeValue(doc.Get(), L"//serv:total", total);
  EXPECT_EQ(std::wstring(total.GetString()), std::to_wstring(kCount + kCount / 2));
}

TEST_F(CXmlTest, MeetingOperationsOnNoDocument) {
  ComPtr<IUnknown> doc =
      LoadDom<CMSDomReply>(Reply(L"SUCCESS", nullptr, List(Sessions({L"Mixed1"}), 1), L"").c_str());
  ComPtr<IUnknown> body = Select<CMSDomReply>(doc.Get(), L"//serv:bodyContent");
  // The whole id has to match, though not its case: "mIXED1" finds Mixed1, but its beginning
  // "Mixed" does not.
  EXPECT_TRUE(CMSDomReply::IsMeetingExists(body.Get(), L"mIXED1"));
  EXPECT_FALSE(CMSDomReply::IsMeetingExists(body.Get(), L"Mixed"));
  CDebugOutputCapture capture;
  EXPECT_FALSE(CMSDomReply::IsMeetingExists(body.Get(), nullptr));
  // A document created without text has no root element, which is a different failure from the
  // null document passed below.
  ComPtr<IUnknown> empty;
  ASSERT_EQ(CMSDomReply::MSDomCreate(&empty), S_OK);
  CMSDomReply::RemoveListMeetingError(empty.Get());
  // This one call writes the last two lines: after refusing to merge it still goes on to the
  // count, which refuses the null document in turn. The lines have no line feeds, so they run
  // together in the captured text.
  CMSDomReply::CombineListMeetingSummary(nullptr);
  EXPECT_EQ(capture.Text(),
            "Input Error: CMSDom::IsMeetingExists"
            "Root is NULL. Cannot RemoveListMeetingError"
            "Input DOM is NULL. Cannogt Combine List Meeting Summary"
            "Input DOM is NULL. Cannogt UpdateSNMeetingCount");
}

}  // namespace
