// CProfile: the name/value pairs of a browser preference file (prefs.js), in file order.
//
// Each line of the form user_pref("name", value); gives one entry; texts are narrow, as in the
// file. Comments between "/*" and "*/" are ignored. The reader keeps inside its buffer whatever the
// file holds; a file that cannot be read gives an empty profile.
#pragma once

#include <string>
#include <vector>

class CProfile {
 public:
  // Reads the file at path (ANSI code page); NULL gives an empty profile.
  explicit CProfile(const char* lpszPath);
  CProfile(const CProfile&) = delete;
  CProfile& operator=(const CProfile&) = delete;
  virtual ~CProfile();

  // The value of the first entry whose name equals lpszName exactly; NULL when there is none. The
  // text lives as long as the profile.
  const char* GetValue(const char* lpszName) const;

 private:
  struct Entry {
    std::string name;
    std::string value;
  };

  // text holds length bytes of the file and at least two zero bytes after them.
  void ReadLines(char* text, size_t length);
  void ReadLine(const char* begin, const char* end);

  std::vector<Entry> m_entries;
};
