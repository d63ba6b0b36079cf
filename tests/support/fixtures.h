// Small fixtures shared by the tests.
#pragma once

#include <string>
#include <vector>

namespace kx::test {

// A new empty folder under the user's temporary folder, removed with all its files at the end.
class CTempDir {
 public:
  CTempDir();
  ~CTempDir();
  CTempDir(const CTempDir&) = delete;
  CTempDir& operator=(const CTempDir&) = delete;
  const std::wstring& Path() const { return m_path; }  // ends with a backslash
  std::wstring File(const std::wstring& name) const { return m_path + name; }

 private:
  std::wstring m_path;
};

// Points the test trace library at a new file for its lifetime and reads back what it received.
class CTraceFile {
 public:
  CTraceFile();
  ~CTraceFile();
  // Each piece that the trace library received: "level|tag|text".
  std::vector<std::string> Records() const;
  // The texts of all pieces joined.
  std::string Text() const;
  bool Contains(const std::string& text) const { return Text().find(text) != std::string::npos; }

 private:
  CTempDir m_dir;
  std::wstring m_path;
  std::wstring m_previous;
  bool m_hadPrevious = false;
};

// The build folder and source folder, as Windows paths (from the test's environment).
std::wstring BuildDir();
std::wstring SourceDir();
// A whole file's bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::wstring& path);
bool CopyFileTo(const std::wstring& from, const std::wstring& to);

}  // namespace kx::test
