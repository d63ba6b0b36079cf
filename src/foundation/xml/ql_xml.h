// CQLXML: a light XML element tree (tag name, text value, child elements; no attributes) with its
// own text parser and writer, and a copy into a document of the system parser.
//
// - A value is kept escaped, as written in the source: SetValue escapes & < > " ' and GetValue
//   undoes that. A value that is a character-data section keeps its markers, and SaveToDOM writes
//   it as such a section.
// - The text form is "<name>" value, the children's text forms in order, "</name>": no attributes,
//   no declaration, no line breaks. GetXML rebuilds it first.
// - The parser knows elements without attributes, text and character-data sections. It reads from
//   the end of the text: the last closing tag names the element, the last matching opening tag
//   before it opens it, and nested closing tags between them make children. An opening tag with
//   attributes does not match, so such an element keeps only its name. Parsing takes time linear
//   in the length of the text (times the depth of the tree at most). The tree ends at its 256th
//   level: deeper markup is not parsed into elements.
// - An element owns its children and deletes them with itself. An object belongs to one thread.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/text/string_ex.h"
#include "foundation/xml/dom_types.h"

namespace kx::xml {
class CQLXMLParser;
}

class CQLXML {
 public:
  CQLXML();
  virtual ~CQLXML();
  CQLXML(const CQLXML&) = delete;
  CQLXML& operator=(const CQLXML&) = delete;

  // --- Reading text, writing documents ---

  // Deletes all children and parses text into this element (Parse). Name, value and text form keep
  // their old contents until the parser sets them; a NULL text empties them instead. A text that
  // does not parse leaves the element partly filled: check the result of SaveToDOM.
  void LoadXML(const wchar_t* text);
  void LoadXML(const CStringEx& text);
  // Parses the last element of text into this element and leaves in text what came before its
  // opening tag followed by what came after its closing tag. 1: an element with children or whose
  // content ends in a character-data section; 0: a leaf; -1 or -2: no element (-2: fewer than two
  // characters). On failure the name may already be set.
  int Parse(CStringEx& text);
  // Appends this element and its subtree to parent, or to the document itself when parent is NULL:
  // a value that is a character-data section becomes one, any other value the element's text.
  // 1 on success; 0 for a NULL document or an element without name (nothing is added), or when a
  // child is not written. Errors of the document raise _com_error.
  int SaveToDOM(IXMLDOMDocument* document, IXMLDOMNode* parent);

  void GetName(CStringEx& name) const;
  // The value unescaped.
  void GetValue(CStringEx& value) const;
  // The text form, rebuilt first.
  void GetXML(CStringEx& xml);
  // Rebuilds the text form from the name, the value and the children's text forms.
  void UpdateXML();

  // --- Building and editing ---

  // Appends child, which this element then owns, and rebuilds the text form. NULL is ignored.
  void AddChild(CQLXML* child);
  // A new child with that name and value ("%d", "%f" for numbers), appended; this element is
  // rebuilt when rebuild is set. The child stays owned by this element.
  CQLXML* AddChild(const wchar_t* name, const wchar_t* value, bool rebuild = true);
  CQLXML* AddChild(const wchar_t* name, int value, bool rebuild = true);
  CQLXML* AddChild(const wchar_t* name, double value, bool rebuild = true);
  // Set, then rebuild. SetValue escapes the text; NULL counts as empty.
  void SetName(const wchar_t* name);
  void SetValue(const wchar_t* value);
  // Sets the value of the first child with that name, or appends one.
  void SetChildValue(const wchar_t* name, const wchar_t* value);
  void SetChildValue(const wchar_t* name, int value);

  // --- Children ---

  // The first child whose name equals name (case-sensitive), or NULL.
  CQLXML* FindChild(const wchar_t* name) const;
  // Appends every child with that name to children.
  void FindChildren(const wchar_t* name, std::vector<CQLXML*>& children) const;
  // NULL outside 0..count-1.
  CQLXML* GetChild(int index) const;
  int GetChildCount() const;
  // Results of GetChildValue.
  static constexpr int kChildFound = 0;
  static constexpr int kNoSuchChild = 1;
  static constexpr int kEmptyValue = 3;
  // The child's unescaped value, without a character-data wrapper.
  int GetChildValue(const wchar_t* name, CStringEx& value) const;
  // Typed, kEmptyValue for an empty value. Integers by their leading decimal. A double from its
  // digits and its first point, every other character skipped, negative when a minus sign comes
  // before the first digit. The truth value takes bool (BOOL is int, the number form): "yes" or
  // "true" ignoring case, else a non-zero leading decimal.
  int GetChildValue(const wchar_t* name, short& value) const;
  int GetChildValue(const wchar_t* name, int& value) const;
  int GetChildValue(const wchar_t* name, long& value) const;
  int GetChildValue(const wchar_t* name, WORD& value) const;
  int GetChildValue(const wchar_t* name, double& value) const;
  int GetChildValue(const wchar_t* name, bool& value) const;

  // Remove and delete.
  void RemoveChild(CQLXML* child);
  void RemoveChildAt(int index);
  void RemoveChildrenByName(const wchar_t* name);
  void RemoveAllChildren();
  // Removes all children, empties the value and rebuilds.
  void Clear();
  // A deep copy of other's name, value, text form and children; NULL only removes the children.
  void CopyFrom(const CQLXML* other);

  // Stable ascending orders, ignoring letter case; an empty key comes first. By the value of each
  // child's child of that name (none counts as empty), or by each child's own unescaped value.
  void SortChildrenByChildValue(const wchar_t* name);
  void SortChildrenByValue();

  // --- Files ---

  // The whole file (UTF-16 after a byte-order mark, else ANSI) through Parse.
  void LoadFile(const wchar_t* path);
  // The text form, as UTF-16 with a byte-order mark. FALSE when the file cannot be written.
  BOOL SaveFile(const wchar_t* path);

  // Removes a character-data wrapper: when "<![CDATA[" occurs in the first 30 characters and "]]>"
  // in the last 30, trims white space and every leading "<![CDATA[" and trailing "]]>"; true then.
  static bool StripCDATA(CStringEx& text);

 private:
  friend class kx::xml::CQLXMLParser;

  void AppendTextForm(std::wstring& out) const;

  CStringEx m_strXML;
  CStringEx m_strValue;
  CStringEx m_strName;
  std::vector<std::unique_ptr<CQLXML>> m_arrChildren;
};
