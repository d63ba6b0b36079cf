#include "parts/meeting_reply.h"

#include <cstdio>

namespace kx::bench {
namespace {

constexpr wchar_t kHead[] =
    L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    L"<serv:message xmlns:serv=\"http://www.tavro.example/schemas/2002/06/service\" "
    L"xmlns:ep=\"http://www.tavro.example/schemas/2002/06/service/ep\" "
    L"xmlns:ns1=\"http://www.tavro.example/schemas/2002/06/service/site\">"
    L"<serv:header>"
    L"<serv:response><serv:result>SUCCESS</serv:result><serv:gsbStatus>PRIMARY</serv:gsbStatus></"
    L"serv:response>"
    L"<serv:response><serv:result>SUCCESS</serv:result><serv:gsbStatus>PRIMARY</serv:gsbStatus></"
    L"serv:response>"
    L"</serv:header><serv:body>";
constexpr wchar_t kTail[] = L"</serv:body></serv:message>";

std::wstring Session(int meeting) {
  wchar_t text[1536];
  std::swprintf(text, sizeof(text) / sizeof(text[0]),
                L"<ep:session><ep:sessionKey>%09d</ep:sessionKey><ep:confName>Weekly review %d</ep:confName>"
                L"<ep:sessionType>3</ep:sessionType><ep:serviceType>GatherHall</ep:serviceType>"
                L"<ep:hostTavroID>alice</ep:hostTavroID><ep:hostFirstName>Alice</ep:hostFirstName>"
                L"<ep:hostLastName>Example</ep:hostLastName><ep:hostEmail>alice@example.test</ep:hostEmail>"
                L"<ep:startTime>%02d/%02d/2030 %02d:%02d:00</ep:startTime><ep:duration>60</ep:duration>"
                L"<ep:timeZoneID>20</ep:timeZoneID><ep:listStatus>PUBLIC</ep:listStatus>"
                L"<ep:status>NOT_INPROGRESS</ep:status><ep:passwordReq>false</ep:passwordReq>"
                L"<ep:hostJoined>false</ep:hostJoined><ep:isAudioOnly>false</ep:isAudioOnly>"
                L"<ep:confID>%d</ep:confID></ep:session>",
                100000000 + meeting, meeting, 1 + meeting % 12, 1 + meeting % 28, meeting % 24, meeting % 60,
                500000000 + meeting);
  return text;
}

std::wstring List(int first, int count) {
  std::wstring list = L"<serv:bodyContent>";
  for (int i = 0; i < count; ++i) list += Session(first + i);
  list += L"<ep:matchingRecords><serv:total>" + std::to_wstring(count) + L"</serv:total><serv:returned>" +
          std::to_wstring(count) + L"</serv:returned><serv:startFrom>1</serv:startFrom></ep:matchingRecords>";
  return list + L"</serv:bodyContent>";
}

}  // namespace

MeetingReply MakeMeetingReply(int sessions) {
  const int half = sessions / 2;
  const int repeated = sessions / 8;
  MeetingReply reply;
  reply.text = kHead + List(0, half) + List(half - repeated, half) + kTail;
  reply.sessions = 2 * half;
  reply.distinct = 2 * half - repeated;
  return reply;
}

}  // namespace kx::bench
