// A small seeded mutation engine for the readers of outside data. A target is a set of valid seed
// inputs and a function that feeds one input to the code under test and checks what must hold;
// the engine mutates the seeds for a bounded time and runs every mutant through the function.
//
// - Seeded: KX_FUZZ_SEED (decimal or 0x-hexadecimal) replays a run; without it the seed comes
//   from the clock. The seed is printed first. The same seed gives the same inputs in the same
//   order, however long the run.
// - Bounded: each target runs for KX_FUZZ_SECONDS (default 3) and at least over every seed once.
//   An input that runs longer than KX_FUZZ_INPUT_MS (default 30000) is a hang. Under Wine a stack
//   overflow is not delivered as an exception but stops the thread, so it shows as a hang too.
// - A crash (a structured exception that nothing under test handled), a hang or a failed check is
//   reported with the target, the seed and the input number, and the input is saved to a file in
//   KX_FUZZ_OUT (default: the temporary folder). A crash also names the faulting module and offset
//   and the return addresses on the stack, for a symboliser. A crash or hang ends the process at once, since
//   its state can no longer be trusted; a failed check fails the test.
// - KX_FUZZ_INPUT=path runs only that file through the target (a saved input, for a replay).
// - Regression inputs: every file of tests/fuzz/seeds/<target>/ is a seed, run as it is first.
//
// Inputs are bytes. Wide-text targets read them through WideOf, which lets the byte mutations reach
// invalid UTF-16 as well.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kx::fuzz {

// splitmix64: small, fast and the same on every platform.
class CRandom {
 public:
  explicit CRandom(uint64_t seed) : m_state(seed) {}
  uint64_t Next();
  // Uniform in [0, n); 0 for n of 0.
  size_t Below(size_t n);
  bool OneIn(size_t n) { return Below(n) == 0; }

 private:
  uint64_t m_state;
};

struct CTarget {
  std::string name;                 // also the seed folder's name
  std::vector<std::string> seeds;   // valid inputs as the code expects them
  std::vector<std::string> tokens;  // words worth inserting: tags, keys, markers
  // Pairs that wrap a span to blow its nesting up: {"<a>", "</a>"}, {"[", "]"}.
  std::vector<std::pair<std::string, std::string>> nests;
  size_t maxSize = 64 * 1024;  // mutants are cut to this many bytes
  // Feeds the input; throws CCheckFailure (KX_FUZZ_CHECK) when a property does not hold.
  std::function<void(const std::string&)> run;
};

// A property of the code under test that an input broke.
class CCheckFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

#define KX_FUZZ_CHECK(condition, what)                                                          \
  do {                                                                                          \
    if (!(condition)) throw ::kx::fuzz::CCheckFailure(std::string(what) + " [" #condition "]"); \
  } while (0)

class CMutator {
 public:
  CMutator(CRandom& random, const CTarget& target) : m_random(random), m_target(target) {}
  // One to four stacked mutations of base; other corpus entries serve for splicing.
  std::string Mutate(const std::string& base, const std::vector<std::string>& corpus);

 private:
  void MutateOnce(std::string& data, const std::vector<std::string>& corpus);
  size_t Pos(const std::string& data) { return m_random.Below(data.size() + 1); }
  void NumberToExtreme(std::string& data);
  void LengthFieldToExtreme(std::string& data);
  void BlowUpNesting(std::string& data);
  void RepeatSpan(std::string& data);

  CRandom& m_random;
  const CTarget& m_target;
};

struct CRunStats {
  uint64_t seed = 0;
  size_t inputs = 0;
  size_t seedInputs = 0;
};

// Runs the target as the environment says; a failed check is a test failure (and stops the run).
CRunStats RunTarget(const CTarget& target);

// --- Helpers for targets ---

// Bytes as UTF-16: UTF-8 where it is well-formed, three-byte forms of lone surrogates (ED A0..BF xx)
// as those units, every other byte as the unit of the same value. NUL bytes are kept.
std::wstring WideOf(const std::string& bytes);
// Up to the first NUL unit, as the readers that take a C string see it.
std::wstring WideText(const std::string& bytes);
// Well-formed UTF-8 (empty included). JSON strings carry text: bytes that are not UTF-8 need not
// survive a writer, so round trips are checked for UTF-8 inputs only.
bool IsUtf8(const std::string& bytes);
// UTF-8 of a wide text (lone surrogates as their three-byte forms), for seeds.
std::string BytesOf(const std::wstring& text);
// A registry value from bytes: the first byte chooses the type, the rest is the data. For a text
// type or REG_BINARY an even first byte stores the rest as the UTF-16 units of WideOf (no terminator added),
// an odd one stores the bytes as they are, as a careless writer would.
struct CRegistryValue {
  DWORD type = REG_SZ;
  bool utf16 = false;
  std::string text;  // the bytes after the first
  std::string data;  // what goes into the value
};
CRegistryValue RegistryValueOf(const std::string& bytes);
// The files of tests/fuzz/seeds/<folder>/, in name order.
std::vector<std::string> SeedFiles(const std::string& folder);
// A seed file by name under tests/fuzz/seeds/; fails the test when missing.
std::string SeedFile(const std::string& relativePath);

}  // namespace kx::fuzz
