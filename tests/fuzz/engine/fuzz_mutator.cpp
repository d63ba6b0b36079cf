/*
 * Makes damaged variants of inputs, with every choice drawn from one CRandom, so that the seed and
 * the corpus decide what comes out. Mutate copies a base, passes it through MutateOnce one to four
 * times and only then cuts it to maxSize. MutateOnce picks one of fourteen changes: the short ones
 * sit in its switch, the longer ones in helpers that edit the same string. A draw added, dropped
 * or moved changes the later inputs of a seed.
 */
#include <algorithm>
#include <cstring>
#include <iterator>

#include "fuzz/engine/fuzz_engine.h"

namespace kx::fuzz {
namespace {

// Numbers that readers get wrong: signs, the edges of 32 and 64 bits, overlong digit runs.
const char* const kExtremeNumbers[] = {"0",
                                       "-1",
                                       "1",
                                       "2147483647",
                                       "2147483648",
                                       "-2147483648",
                                       "-2147483649",
                                       "4294967295",
                                       "4294967296",
                                       "9223372036854775807",
                                       "9223372036854775808",
                                       "-9223372036854775809",
                                       "18446744073709551616",
                                       "99999999999999999999999999999999",
                                       "1e308",
                                       "-1e309",
                                       "0x7FFFFFFF",
                                       "00000000000000000001",
                                       "-0",
                                       "+5",
                                       " 7",
                                       "NaN",
                                       ""};

// Bytes and words that every reader of text should meet now and then: invalid UTF-8, lone
// surrogates (ED A0 80, ED BF BF), byte-order marks, escapes cut short.
const char* const kCommonTokens[] = {"\xC0\x80",
                                     "\xED\xA0\x80",
                                     "\xED\xBF\xBF",
                                     "\xF8\x88\x80\x80\x80",
                                     "\xFF\xFE",
                                     "\xEF\xBB\xBF",
                                     "\x80",
                                     "\xC3",
                                     "\xE2\x82",
                                     "%",
                                     "%0",
                                     "%FF",
                                     "%00",
                                     "&",
                                     "&amp;",
                                     "&#0;",
                                     "&#xD800;",
                                     "&#1114112;",
                                     "<![CDATA[",
                                     "]]>",
                                     "<",
                                     ">",
                                     "</",
                                     "\"",
                                     "'",
                                     "\\",
                                     "\\u",
                                     "\\uD800",
                                     "=",
                                     "&&",
                                     "==",
                                     "\r\n",
                                     "\t",
                                     "null",
                                     "true",
                                     "false",
                                     "{}",
                                     "[]",
                                     "{",
                                     "}",
                                     "[",
                                     "]",
                                     ",",
                                     ":",
                                     "//",
                                     "/*",
                                     "*/"};

// Values for a 32-bit length or offset field.
const uint32_t kExtremeWords[] = {0,          1,          2,          3,         4,        0x7F,
                                  0x80,       0xFF,       0xFFFF,     0x10000,   0x3FFFFC, 0x400000,
                                  0x7FFFFFFF, 0x80000000, 0xFFFFFFF0, 0xFFFFFFFF};

// Compares with ASCII bounds because mutated bytes may be negative as char, for which std::isdigit
// is undefined.
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

// The state only steps by an odd constant, so it takes 2^64 calls to come round; the shifts and
// multiplications scramble a copy. All arithmetic wraps modulo 2^64, which the unsigned type
// guarantees.
uint64_t CRandom::Next() {
  uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// For n of 0 no number is drawn, so the sequence does not advance and the modulo never divides by
// zero.
size_t CRandom::Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(Next() % n); }

std::string CMutator::Mutate(const std::string& base, const std::vector<std::string>& corpus) {
  std::string data = base;
  const size_t rounds = 1 + m_random.Below(4);
  for (size_t i = 0; i < rounds; ++i) MutateOnce(data, corpus);
  // The cut comes after the last round, so data may exceed maxSize between rounds. The helpers
  // that compute room allow for this by taking it as 0.
  if (data.size() > m_target.maxSize) data.resize(m_target.maxSize);
  return data;
}

void CMutator::MutateOnce(std::string& data, const std::vector<std::string>& corpus) {
  switch (m_random.Below(14)) {
    case 0:  // a bit flip
      // The right side of the assignment is evaluated first, so the bit is drawn before the
      // position. Empty data is left alone, since it has no byte to index.
      if (!data.empty()) data[m_random.Below(data.size())] ^= static_cast<char>(1u << m_random.Below(8));
      break;
    case 1:  // a byte set to any value
      if (!data.empty()) data[m_random.Below(data.size())] = static_cast<char>(m_random.Below(256));
      break;
    case 2: {  // random bytes inserted
      std::string bytes(1 + m_random.Below(8), '\0');
      for (char& ch : bytes) ch = static_cast<char>(m_random.Below(256));
      data.insert(Pos(data), bytes);
      break;
    }
    case 3: {  // a span deleted
      if (data.empty()) break;
      const size_t at = m_random.Below(data.size());
      // Deletes 1 to 64 bytes and never past the end: with 10 bytes and at 7, the length is 1 to
      // 3.
      data.erase(at, 1 + m_random.Below(std::min<size_t>(data.size() - at, 64)));
      break;
    }
    case 4: {  // a span duplicated in place
      if (data.empty()) break;
      const size_t at = m_random.Below(data.size());
      // substr shortens the span at the end of data. The copy then goes in front of the original,
      // which stays whole.
      const std::string span = data.substr(at, 1 + m_random.Below(64));
      data.insert(at, span);
      break;
    }
    case 5: {  // spliced with another input: this one's head, the other's tail
      if (corpus.empty()) break;
      const std::string& other = corpus[m_random.Below(corpus.size())];
      // Both cut points may lie at the very end, so either part can be empty, and the result can
      // be as long as both inputs together.
      data = data.substr(0, Pos(data)) + other.substr(m_random.Below(other.size() + 1));
      break;
    }
    case 6:  // truncated
      data.resize(Pos(data));
      break;
    case 7:
      NumberToExtreme(data);
      break;
    case 8:
      LengthFieldToExtreme(data);
      break;
    case 9: {  // a token of the target's or a common one
      const size_t own = m_target.tokens.size();
      // One index covers both lists. With 5 tokens of the target, picks 0 to 4 are its own and 5
      // is the first common one.
      const size_t pick = m_random.Below(own + std::size(kCommonTokens));
      const std::string token = pick < own ? m_target.tokens[pick] : kCommonTokens[pick - own];
      if (m_random.OneIn(3) && !data.empty()) {
        const size_t at = m_random.Below(data.size());
        // Overwrites as many bytes as the token has, or those that are left: a 5-byte token placed
        // 2 bytes before the end replaces 2 and lengthens data by 3.
        data.replace(at, std::min(token.size(), data.size() - at), token);
      } else {
        data.insert(Pos(data), token);
      }
      break;
    }
    case 10:
      BlowUpNesting(data);
      break;
    case 11:
      RepeatSpan(data);
      break;
    case 12:  // a byte that no UTF-8 text holds, or a NUL
      if (!data.empty()) {
        const char bad[] = {'\xC0', '\xC1', '\xF5', '\xFF', '\x80', '\xBF', '\0'};
        data[m_random.Below(data.size())] = bad[m_random.Below(std::size(bad))];
      }
      break;
    default: {  // two spans swapped
      if (data.size() < 4) break;
      // At most half of data, so 4 bytes give spans of 1 or 2. The starts below are drawn so that
      // a whole span fits after them.
      const size_t length = 1 + m_random.Below(std::min<size_t>(data.size() / 2, 32));
      const size_t a = m_random.Below(data.size() - length + 1);
      const size_t b = m_random.Below(data.size() - length + 1);
      // Both spans are copied before either is written, as the first replace may change bytes of
      // the second. Where they overlap, the later write wins; the size stays the same.
      std::string first = data.substr(a, length);
      std::string second = data.substr(b, length);
      data.replace(a, length, second);
      data.replace(b, length, first);
      break;
    }
  }
}

void CMutator::NumberToExtreme(std::string& data) {
  // The digit runs; one of them becomes an extreme number.
  std::vector<std::pair<size_t, size_t>> runs;
  // Collects each run as its start and length: a12b3 gives (1, 2) and (4, 1). A sign is not part
  // of a run, so -12 can become --1.
  for (size_t i = 0; i < data.size();) {
    if (!IsDigit(data[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < data.size() && IsDigit(data[end])) ++end;
    runs.emplace_back(i, end - i);
    i = end;
  }
  const char* number = kExtremeNumbers[m_random.Below(std::size(kExtremeNumbers))];
  // Without digits there is nothing to replace, so the number is inserted at a random place
  // instead.
  if (runs.empty()) {
    data.insert(Pos(data), number);
    return;
  }
  const auto [at, length] = runs[m_random.Below(runs.size())];
  data.replace(at, length, number);
}

void CMutator::LengthFieldToExtreme(std::string& data) {
  if (data.size() < 4) return;
  uint32_t value = kExtremeWords[m_random.Below(std::size(kExtremeWords))];
  // One time in four the value lies near the real size, from size - 4 to size + 4, to hit
  // off-by-a-few bounds checks. For 100 bytes that is 96 to 104.
  if (m_random.OneIn(4)) value = static_cast<uint32_t>(data.size() + m_random.Below(9) - 4);
  // Aligned offsets most of the time, as the fields of a layout are.
  size_t at = m_random.Below(data.size() - 3);
  // Rounding down can't push the field past the end. With 10 bytes at is 0 to 6, and 6 becomes 4,
  // so the four bytes still fit.
  if (!m_random.OneIn(4)) at &= ~size_t{3};
  // memcpy writes the value in the machine's byte order and works at offsets that are not aligned
  // for a uint32_t.
  std::memcpy(data.data() + at, &value, sizeof(value));
}

void CMutator::BlowUpNesting(std::string& data) {
  if (m_target.nests.empty()) return;
  const auto& [open, close] = m_target.nests[m_random.Below(m_target.nests.size())];
  // Deep enough to find a recursion without a bound, within the target's size.
  const size_t pair = open.size() + close.size();
  // Data that already exceeds maxSize gives 0 here; the plain subtraction would wrap to a huge
  // number.
  const size_t room = m_target.maxSize > data.size() ? m_target.maxSize - data.size() : 0;
  // Half of the time 1 to 64 levels, otherwise as many as fit. With 65500 bytes of room and a
  // 7-byte pair that is 9357 levels. The max keeps a pair of two empty strings from dividing by
  // zero.
  size_t depth = m_random.OneIn(2) ? 1 + m_random.Below(64) : room / std::max<size_t>(pair, 1);
  depth = std::min(depth, room / std::max<size_t>(pair, 1));
  if (depth == 0) return;
  const size_t at = Pos(data);
  // The wrapped span may be empty, which leaves bare nesting with nothing inside.
  const size_t length = m_random.Below(data.size() - at + 1);
  std::string wrapped;
  // Built apart in one reserved buffer, because thousands of single inserts into data would each
  // move its tail.
  wrapped.reserve(data.size() + depth * pair);
  wrapped.append(data, 0, at);
  for (size_t i = 0; i < depth; ++i) wrapped += open;
  wrapped.append(data, at, length);
  for (size_t i = 0; i < depth; ++i) wrapped += close;
  wrapped.append(data, at + length, std::string::npos);
  data = std::move(wrapped);
}

void CMutator::RepeatSpan(std::string& data) {
  // A span repeated up to the target's size: long names, long values, many elements.
  if (data.empty()) return;
  const size_t at = m_random.Below(data.size());
  // At least one byte long, since at lies inside data; the division by span.size() below relies on
  // that.
  const std::string span = data.substr(at, 1 + m_random.Below(32));
  const size_t room = m_target.maxSize > data.size() ? m_target.maxSize - data.size() : 0;
  // Either at most 16 copies or as many as fit. A 10-byte span with 100 bytes of room gives 10 in
  // both cases; with 1000 it gives 16 or 100.
  const size_t times = std::min(room / span.size(), m_random.OneIn(2) ? size_t{16} : room);
  std::string repeated;
  repeated.reserve(times * span.size());
  for (size_t i = 0; i < times; ++i) repeated += span;
  data.insert(at, repeated);
}

}  // namespace kx::fuzz
