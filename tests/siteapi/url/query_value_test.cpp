// Values put into the module's query strings: what would end or change a parameter is escaped,
// white space as the bytes of its UTF-8 form, and everything else goes out as it is.
#include "siteapi/url/query_value.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(QueryValue, EscapesWhatWouldEndOrChangeAParameter) {
  struct Case {
    const wchar_t* value;
    const wchar_t* escaped;
  };
  const Case cases[] = {
      {L"", L""},
      {L"acme-17", L"acme-17"},
      {L"a&b", L"a%26b"},
      {L"123&QID=eve", L"123%26QID%3Deve"},
      {L"%;#+", L"%25%3B%23%2B"},
      {L"bob smith\t", L"bob%20smith%09"},
      {L"line\r\n", L"line%0D%0A"},
      {L"caf\u00e9/\u4e2d?", L"caf\u00e9/\u4e2d?"},
      {L"a\u00a0b", L"a%C2%A0b"},
      {L"a\u2003b", L"a%E2%80%83b"},
      {L"\u3000", L"%E3%80%80"},
      {L"\U0001F600", L"\U0001F600"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kx::siteapi::EscapeQueryValue(c.value), c.escaped);
  }
}

}  // namespace
