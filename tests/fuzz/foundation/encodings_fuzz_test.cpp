// Mutated Base64, hexadecimal, URL-escaped, XML-escaped and log texts through the encoders of the
// crypto library, with round trips where the format promises one.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/crypto/encode_api.h"
#include "foundation/crypto/encrypt_func.h"
#include "foundation/text/conversions.h"
#include "fuzz/engine/fuzz_engine.h"

namespace kx::fuzz {
namespace {

// Runs the decoder three times: to measure with a null buffer, to write, and to be refused. For
// Zm8= it must measure 2, fill a buffer of 3 with two data bytes and a zero, and then refuse a
// buffer of 2. The result leaves out the zero byte, and empty text returns before the decoder is
// called.
std::vector<BYTE> Decode(const std::string& text) {
  const UINT length = static_cast<UINT>(text.size());
  if (length == 0) return {};
  const UINT needed = EncryptFunc::base64Decode(nullptr, 0, text.data(), length);
  // The filler is not zero, so the zero byte checked below can only come from the decoder.
  std::vector<BYTE> out(needed + 1, 0xCC);
  const UINT written = EncryptFunc::base64Decode(out.data(), out.size(), text.data(), length);
  KX_FUZZ_CHECK(written == needed, "the decoder measured another length than it wrote");
  KX_FUZZ_CHECK(out[written] == 0, "the decoder wrote no zero byte after the data");
  // One byte short of the data and its zero byte: nothing may be written.
  if (needed > 0) {
    // This size holds the data but not its zero byte. The case needed == 0 is left out because an
    // empty vector may give a null pointer, which is how the measuring call is made.
    std::vector<BYTE> small(needed, 0xCC);
    KX_FUZZ_CHECK(EncryptFunc::base64Decode(small.data(), small.size(), text.data(), length) == 0,
                  "a buffer too small was written");
    for (const BYTE b : small) KX_FUZZ_CHECK(b == 0xCC, "a buffer too small was written");
  }
  out.resize(written);
  return out;
}

// The buffer is one character longer than the announced length, and the resize drops what follows
// the text. Empty input gives empty text without a call.
std::string Encode(const std::vector<BYTE>& bytes) {
  if (bytes.empty()) return {};
  std::string out(EncryptFunc::base64EncodedLength(bytes.size()) + 1, '\x7F');
  const UINT n =
      EncryptFunc::base64Encode(out.data(), out.size(), bytes.data(), static_cast<UINT>(bytes.size()));
  KX_FUZZ_CHECK(n == EncryptFunc::base64EncodedLength(bytes.size()), "the encoder wrote another length");
  out.resize(n);
  return out;
}

// Input may be any bytes, zeros included. The first checks work on the raw bytes; the later ones
// on the text up to its first zero, since those functions take strings.
CTarget Base64Target() {
  CTarget target;
  target.name = "base64";
  target.seeds = {
      "Zm9vYmFy", "Zm9vYg==",   "Zm8=",         "YWJjAAA=",
      "AP/+",     "eyJhIjoxfQ", "TWFu\r\nTWFu", "PD94bWwgdmVyc2lvbj0iMS4wIj8+PHJvb3Q+PC9yb290Pg=="};
  target.tokens = {"=", "==", "===", "+", "/", "-", "_", "A", "AAAA", "\n"};
  target.run = [](const std::string& input) {
    // Decoding, measuring and the bounds of the caller's buffer.
    const std::vector<BYTE> bytes = Decode(input);
    // Whatever it decodes to encodes to a text that decodes back to the same bytes.
    KX_FUZZ_CHECK(Decode(Encode(bytes)) == bytes, "Base64 round trip of decoded bytes");
    // Raw bytes of any kind survive the module's own encoder.
    const std::string encoded = CEncodeApi::Base64EncodeBytes(reinterpret_cast<const BYTE*>(input.data()),
                                                              static_cast<int>(input.size()));
    KX_FUZZ_CHECK(Decode(encoded) == std::vector<BYTE>(input.begin(), input.end()),
                  "Base64 round trip of bytes");

    // The text forms: the site's UTF-8 form with its two zero bytes, and the caller's buffer.
    CStringEx text(WideText(input).c_str());
    CEncodeApi::Base64DecodeUtf8(text);
    std::vector<BYTE> buffer(input.size() + 1, 0xCC);
    // The length goes in as the buffer's capacity and comes back as the decoded size, which is why
    // it is checked again after the call.
    int length = static_cast<int>(input.size());
    CEncodeApi::Base64DecodeToBuffer(input, buffer.data(), &length);
    KX_FUZZ_CHECK(length >= 0 && static_cast<size_t>(length) <= input.size(), "decoded past the buffer");
    // Well-formed Base64 decodes to about three quarters of its length, so half is too little: 8
    // characters give 6 bytes, but the capacity told is 4. The outcome is not compared; the call
    // only has to return.
    int small = static_cast<int>(input.size() / 2);
    CEncodeApi::Base64DecodeToBuffer(input, buffer.data(), &small);

    const std::wstring plain = WideText(input);
    bool hasSurrogate = false;
    // WideText can yield a lone surrogate, which UTF-8 cannot carry. One surrogate of any kind,
    // paired or not, turns the comparison off, though both calls still run.
    for (const wchar_t ch : plain) hasSurrogate |= ch >= 0xD800 && ch <= 0xDFFF;
    CStringEx roundTrip(plain.c_str());
    CEncodeApi::Base64EncodeUtf8(roundTrip);
    CEncodeApi::Base64DecodeUtf8(roundTrip);
    if (!hasSurrogate) KX_FUZZ_CHECK(plain == roundTrip.GetString(), "UTF-8 Base64 round trip");
  };
  return target;
}

TEST(Fuzz, Base64) { RunTarget(Base64Target()); }

bool HasAny(const std::wstring& text, const wchar_t* set) {
  return text.find_first_of(set) != std::wstring::npos;
}

// Each group of calls below starts from its own copy of the input, because the escaping functions
// change their argument in place.
CTarget TextEncodingsTarget() {
  CTarget target;
  target.name = "text_encodings";
  target.seeds = {"00fFa57",
                  "000FA5FF",
                  "a b&c=d/e?f#g%25h+i",
                  "https://localhost:8443/acme?x=1&PW=secret",
                  "<a href=\"x\">'it'</a>",
                  "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
                  "GET /x?SK=abc&session_ticket=t&refresh_token=r HTTP/1.1\r\nAuthorization: Bearer tok\r\n",
                  "{\"access_token\":\"A\",\"refresh_token\":\"R\"}",
                  "<use:ticket>T</use:ticket><password>p</password>",
                  "%41%2541%zz%4",
                  "7fffffff"};
  target.tokens = {"&PW=",        "&PNPW=",           "SK=", "password=", "TK=", "Bearer ", "<password>",
                   "</password>", "\"access_token\"", "%25", "%0A",       "%0D", "%2B",     "0x"};
  target.run = [](const std::string& input) {
    // Hexadecimal: pairs of digits become bytes that print as the same digits.
    std::string hex = input;
    BYTE* raw = nullptr;
    const int count = CEncodeApi::HexToBytes(hex, &raw);
    // The block is the caller's to free with delete[]. Taking it over before the checks covers
    // every way out of the function.
    const std::unique_ptr<BYTE[]> bytes(raw);
    KX_FUZZ_CHECK(count >= 0 && (count == 0) == (raw == nullptr), "hex result and block disagree");
    if (count > 0) {
      // Only the digits that were used are compared, in upper case, as BytesToHex prints them. If
      // 00fFa57 gives 3 bytes, the expected text is 00FFA5 and the odd last digit is left out.
      std::string expected = input.substr(0, static_cast<size_t>(count) * 2);
      // The cast to unsigned char is needed: toupper is undefined for the negative values that
      // bytes from 0x80 up have in a signed char.
      for (char& ch : expected) ch = static_cast<char>(::toupper(static_cast<unsigned char>(ch)));
      KX_FUZZ_CHECK(CEncodeApi::BytesToHex(bytes.get(), count) == expected, "hex round trip");
    }
    CEncodeApi::HexToInt(input.c_str());

    const std::wstring text = WideText(input);
    // The URL interface's escape is undone by its unescape, line breaks apart.
    CStringEx escaped(text.c_str());
    CEncodeApi::UrlEscape(escaped);
    // The percent sign is missing from this set because the escapes themselves begin with it.
    KX_FUZZ_CHECK(!HasAny(escaped.GetString(), L" &?=/#+\r\n"), "UrlEscape left a reserved character");
    CEncodeApi::UrlUnescape(escaped);
    if (!HasAny(text, L"\r\n")) KX_FUZZ_CHECK(text == escaped.GetString(), "URL escape round trip");
    // Unescapes the raw input as well, so that broken escapes such as %zz or a cut-off %4 reach
    // the decoder, which UrlEscape would not produce.
    CStringEx unescaped(text.c_str());
    CEncodeApi::UrlUnescape(unescaped);

    CStringEx xml(text.c_str());
    CEncodeApi::XmlEscape(xml);
    // The ampersand is not looked for, since the entities that replace the markup start with one.
    KX_FUZZ_CHECK(!HasAny(xml.GetString(), L"<>\"'"), "XmlEscape left markup");

    const CStringEx masked = CEncodeApi::MaskLogText(CP_UTF8, text.c_str());
    if (text.find(L"&PW=secret") != std::wstring::npos)
      KX_FUZZ_CHECK(std::wstring(masked.GetString()).find(L"secret") == std::wstring::npos ||
                        text.find(L"secret", text.find(L"&PW=secret") + 1) != std::wstring::npos,
                    "a password reached the log text");
    CEncodeApi::MaskLogText(0, text.c_str());

    // Without a zero byte find gives npos, and substr then keeps the whole input.
    const std::string narrow = input.substr(0, input.find('\0'));
    const CStringEx percent = CEncodeApi::PercentEncodeBytes(narrow.c_str());
    // Every byte becomes a percent sign and two digits, letters and digits too. The two bytes C3
    // A9 give the six characters %C3%A9.
    KX_FUZZ_CHECK(static_cast<size_t>(percent.GetLength()) == narrow.size() * 3, "percent-encoded length");
    CEncodeApi::PercentEncodeText(CP_UTF8, text.c_str());

    // UTF-8 and back keeps every text that holds no surrogate.
    const std::wstring wide = Utf8ToWide(narrow.c_str());
    bool hasSurrogate = false;
    for (const wchar_t ch : text) hasSurrogate |= ch >= 0xD800 && ch <= 0xDFFF;
    if (!hasSurrogate)
      KX_FUZZ_CHECK(Utf8ToWide(WideToUtf8(text.c_str()).c_str()) == text, "UTF-8 round trip");
    // The ANSI code page may lack some characters, so nothing is compared; the two conversions
    // only have to cope with the text.
    const std::string ansi = WideToAnsi(wide);
    AnsiToWide(ansi);
  };
  return target;
}

TEST(Fuzz, TextEncodings) { RunTarget(TextEncodingsTarget()); }

}  // namespace
}  // namespace kx::fuzz
