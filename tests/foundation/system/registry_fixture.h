// Registry fixtures of the system tests: keys of the tests' own, and values of the suite's keys
// that a test changes and puts back.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kx::test {

// A new key path "<parent>\KxTest<pid>-<n>" under root in the view given; the key and everything
// under it are removed at the end. The key itself is not created.
class CTestKey {
 public:
  CTestKey(HKEY hRoot, const std::wstring& parent, REGSAM samView = 0);
  ~CTestKey();
  CTestKey(const CTestKey&) = delete;
  CTestKey& operator=(const CTestKey&) = delete;

  HKEY Root() const { return m_hRoot; }
  const std::wstring& Path() const { return m_path; }
  const wchar_t* c_str() const { return m_path.c_str(); }
  // Writes raw bytes as the type given, creating the key.
  void SetRaw(const wchar_t* name, DWORD type, const void* data, DWORD bytes, REGSAM samView = 0) const;
  bool Exists(REGSAM samView = 0) const;

 private:
  HKEY m_hRoot;
  std::wstring m_path;
  REGSAM m_samView;
};

// Remembers one value (or its absence) and puts it back at the end; keys that it had to create are
// removed again when they are empty. Remove() deletes the value meanwhile.
class CSavedValue {
 public:
  CSavedValue(HKEY hRoot, std::wstring key, std::wstring name, REGSAM samView = 0);
  ~CSavedValue();
  CSavedValue(const CSavedValue&) = delete;
  CSavedValue& operator=(const CSavedValue&) = delete;
  void Remove() const;
  void SetString(const std::wstring& value) const;
  void SetDword(DWORD value) const;

 private:
  HKEY m_hRoot;
  std::wstring m_key;
  std::wstring m_name;
  REGSAM m_samView;
  bool m_bExisted = false;
  std::wstring m_existingAncestor;  // the longest part of the key path that existed before
  DWORD m_type = 0;
  std::vector<BYTE> m_data;
};

}  // namespace kx::test
