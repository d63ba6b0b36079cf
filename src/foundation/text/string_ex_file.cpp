// CStringEx: reading and writing a whole file.
#include <cstring>
#include <cwchar>
#include <vector>

#include "foundation/text/string_ex.h"
#include "platform/unique_resource.h"

namespace {

constexpr unsigned char kUtf16LeMark[] = {0xFF, 0xFE};
// Zero bytes after the file's own, so that any text read ends in a NUL.
constexpr DWORD kReadSlackBytes = 10;

bool WriteAll(HANDLE file, const void* data, DWORD bytes) {
  DWORD written = 0;
  return ::WriteFile(file, data, bytes, &written, nullptr) && written == bytes;
}

}  // namespace

void CStringEx::LoadFromFile(const wchar_t* path) {
  if (path == nullptr) return;
  const kx::platform::CHandle file(
      ::CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return;
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.Get(), &size) || size.LowPart == 0) return;
  const DWORD bytes = size.LowPart;

  std::vector<char> block(static_cast<size_t>(bytes) + kReadSlackBytes, '\0');
  DWORD read = 0;
  if (!::ReadFile(file.Get(), block.data(), bytes, &read, nullptr) || read == 0) return;

  if (read >= sizeof(kUtf16LeMark) && static_cast<unsigned char>(block[0]) == kUtf16LeMark[0] &&
      static_cast<unsigned char>(block[1]) == kUtf16LeMark[1]) {
    const size_t units = (block.size() - sizeof(kUtf16LeMark)) / sizeof(wchar_t);
    std::vector<wchar_t> text(units, L'\0');
    std::memcpy(text.data(), block.data() + sizeof(kUtf16LeMark), read - sizeof(kUtf16LeMark));
    SetString(text.data());
  } else {
    SetString(block.data());
  }
}

BOOL CStringEx::SaveToFile(const wchar_t* path) const {
  if (path == nullptr) return FALSE;
  const kx::platform::CHandle file(
      ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return FALSE;
  const std::wstring_view text = View();
  if (!WriteAll(file.Get(), kUtf16LeMark, sizeof(kUtf16LeMark))) return FALSE;
  if (!text.empty() &&
      !WriteAll(file.Get(), text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)))) {
    return FALSE;
  }
  return TRUE;
}
