// Short fixed texts that the module keeps scrambled, so that their plain bytes do not appear in its
// file: Scramble runs only at compile time, and CRevealedText rebuilds the plain text at run time
// for the length of one call and wipes it afterwards. Thread-safe: nothing is shared but constants.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>

namespace kx::crypto {

// Stored byte i is the plain byte XOR kScrambleTable[i % 50].
inline constexpr std::array<unsigned char, 50> kScrambleTable = {
    0x80, 0x35, 0x35, 0xF4, 0xDA, 0xE3, 0x1C, 0x23, 0xFC, 0xAD, 0xBC, 0xE1, 0x57, 0xD6, 0xF5, 0x29, 0xF8,
    0x22, 0x0C, 0x2C, 0xF5, 0xE5, 0x2B, 0x44, 0x39, 0xAC, 0x44, 0x77, 0xE7, 0x98, 0x76, 0x19, 0xA9, 0xF4,
    0x6C, 0xEE, 0x9C, 0xC8, 0xC9, 0xDA, 0xE4, 0xEF, 0xD1, 0xE8, 0x62, 0xEF, 0xAB, 0x30, 0xBB, 0xF1};

// The stored form of a text of Length bytes.
template <size_t Length>
struct CScrambledText {
  std::array<unsigned char, Length> m_bytes;
};

// Length is the literal's size without its NUL. The plain text may not hold a NUL of its own.
template <size_t Size>
consteval CScrambledText<Size - 1> Scramble(const char (&plain)[Size]) {
  CScrambledText<Size - 1> stored{};
  for (size_t i = 0; i + 1 < Size; ++i) {
    if (plain[i] == '\0') throw "a scrambled text may not contain a NUL";  // stops the compilation
    stored.m_bytes[i] = static_cast<unsigned char>(plain[i]) ^ kScrambleTable[i % kScrambleTable.size()];
  }
  return stored;
}

// The plain, NUL-terminated text of a stored value, wiped when the object goes.
template <size_t Length>
class CRevealedText {
 public:
  explicit CRevealedText(const CScrambledText<Length>& stored) noexcept {
    // Read through volatile: the optimiser would otherwise fold the constants back into plain bytes.
    const volatile unsigned char* bytes = stored.m_bytes.data();
    for (size_t i = 0; i < Length; ++i) {
      m_text[i] = static_cast<char>(bytes[i] ^ kScrambleTable[i % kScrambleTable.size()]);
    }
    m_text[Length] = '\0';
  }
  CRevealedText(const CRevealedText&) = delete;
  CRevealedText& operator=(const CRevealedText&) = delete;
  ~CRevealedText() { ::SecureZeroMemory(m_text, sizeof(m_text)); }

  const char* c_str() const noexcept { return m_text; }
  static constexpr size_t length() noexcept { return Length; }

 private:
  char m_text[Length + 1];
};

}  // namespace kx::crypto
