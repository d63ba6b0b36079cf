// CXML: one XML document of the system parser, for the short texts that the sign-in code and the
// site clients exchange with the site. Declare it on the stack, load one text, work on it, and let
// it go; the destructor releases the document.
//
// - The document is the version-independent DOMDocument. A text or file with a document type
//   declaration does not load, so no entity is ever resolved or expanded from one; white-space-only
//   text between elements is not kept.
// - By tag: the elements of the whole document whose qualified name (prefix included, as written,
//   case-sensitive) equals the tag, in document order. A tag must be an XML name or "*". The
//   operations that take one element by tag need it to occur exactly once; otherwise they fail
//   and change nothing.
// - By path: the parser's single-node selection on the document. Prefixed names match qualified
//   names as written; no namespace mapping is declared.
// - The text of a node is the character data of the node and all its descendants.
// - Only the two loads create the document; before one succeeded every other operation fails.
// - Every failure is a FALSE, false or null result, with the outputs unchanged. Nothing throws and
//   nothing is traced: callers trace outcomes themselves.
// - Buffer forms take the buffer's capacity in characters, NUL included. A text that does not fit
//   is refused (FALSE, buffer unchanged); the buffer is never written past its capacity.
// - An object and its document belong to the thread that loaded it (apartment-threaded).
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "foundation/xml/dom_types.h"

class CXML {
 public:
  CXML() noexcept;
  virtual ~CXML();
  CXML(const CXML&) = delete;
  CXML& operator=(const CXML&) = delete;

  // --- Life cycle and whole document ---

  // Initialises COM for the calling thread (apartment-threaded; a thread where COM already runs
  // is accepted) and creates the document when there is none. FALSE when creation fails; the next
  // load tries again. Called by the loads; callers need not call it.
  BOOL Init();
  // Loads the file completely before returning; true when the parser reports success.
  bool Load(const wchar_t* path);
  // Parses the text, replacing what the document held; true when it parsed.
  bool LoadXML(const wchar_t* text);
  BOOL Save(const wchar_t* path) const;
  // The whole document serialised as text.
  BOOL GetXML(std::wstring& xml) const;
  // The elements by tag (possibly none); a null list without a document or for a tag that is no
  // XML name.
  IXMLDOMNodeListPtr GetElementsByTagName(const wchar_t* tag) const;

  // --- Reading ---

  // The text of the only element of that tag.
  BOOL GetNodeValue(const wchar_t* tag, std::wstring& value) const;
  BOOL GetNodeValue(const wchar_t* tag, WCHAR* value, size_t capacity) const;
  // The only element of parentTag must have exactly one direct child whose node name is childName
  // (case-sensitive): its text.
  BOOL GetChildNodeValue(const wchar_t* parentTag, const wchar_t* childName, WCHAR* value,
                         size_t capacity) const;
  BOOL GetChildNodeValue(const wchar_t* parentTag, const wchar_t* childName, std::wstring& value) const;
  // The attribute's text on the only element of that tag.
  BOOL GetAttribute(const wchar_t* tag, const wchar_t* attrName, WCHAR* value, size_t capacity) const;
  // The first of the result elements by tag, under the count rule of the XML-interface request
  // type nType: 31 needs exactly 3 and 28 exactly 2 elements whose texts all begin with "SUCCESS"
  // (ignoring case), 23 exactly 3, 14 exactly 2, 26, 33 and 35 at least 1, any other exactly 1.
  // For 31 and 28 the first text is copied once the count matched, even when a text failed the
  // check and the result is FALSE.
  BOOL GetResultValue(const wchar_t* tag, WCHAR* value, size_t capacity, int nType) const;
  // The text of the first node that path selects.
  BOOL SelectNodeValue(const wchar_t* path, std::wstring& value) const;
  // ParseBool of that text. The truth value takes bool: BOOL is int, the number form below.
  BOOL SelectNodeValue(const wchar_t* path, bool& value) const;
  // The leading decimal integer of that text (white space and a sign accepted; no digits: 0).
  BOOL SelectNodeValue(const wchar_t* path, int& value) const;
  // The module's yes/no rule: yes/no, true/false, t/f, y/n, 1/0 ignoring case; any other text
  // gives its leading decimal integer itself ("2" gives 2); NULL gives FALSE.
  static BOOL ParseBool(const wchar_t* text);

  // --- Changing ---

  // Appends a new empty element (no namespace) as the last child of the only element of parentTag.
  IXMLDOMNodePtr CreateNode(const wchar_t* parentTag, const wchar_t* name);
  // Appends a new element with that text (NULL: empty) as the last child of parent.
  IXMLDOMNodePtr CreateNode(IXMLDOMNodePtr parent, const wchar_t* name, const wchar_t* text);
  // As the first form, then sets the new element's text (NULL: empty).
  BOOL CreateNode(const wchar_t* parentTag, const wchar_t* name, const wchar_t* text);
  // Replaces all children of the only element of that tag by one text node.
  BOOL SetNodeValue(const wchar_t* tag, const wchar_t* text);
  // Adds or replaces an attribute; an existing attribute keeps its place and is not doubled.
  BOOL SetAttribute(const wchar_t* tag, const wchar_t* name, const wchar_t* value);
  BOOL SetAttribute(IXMLDOMNodePtr node, const wchar_t* name, const wchar_t* value);
  // Removes every element of that tag from its parent; TRUE when all went (also when none occur).
  BOOL RemoveNodes(const wchar_t* tag);

 private:
  IXMLDOMNodePtr SingleElement(const wchar_t* tag) const;

  BOOL m_bInit = FALSE;
  Microsoft::WRL::ComPtr<IXMLDOMDocument> m_pDoc;
};
