'use strict';
// A small reader for the XML that clients post to the site: elements, attributes, text, CDATA,
// comments and processing instructions, with namespace prefixes checked the way a namespace-aware
// parser checks them. Document type declarations are refused: nothing a client sends needs one.
//
// parseXml(text) returns the root element: { name, prefix, local, attributes (Map), children
// (elements), text (its own text, concatenated) }, or throws an XmlError.

class XmlError extends Error {}

const NAME = /[A-Za-z_][A-Za-z0-9_.-]*(?::[A-Za-z_][A-Za-z0-9_.-]*)?/y;
const SPACE = /[ \t\r\n]*/y;
const PREDEFINED = Object.freeze({lt: '<', gt: '>', amp: '&', quot: '"', apos: '\''});
const RESERVED_PREFIXES = new Set(['xml', 'xmlns']);

function decodeEntities(raw, at) {
  return raw.replace(/&([^;&]*);?/g, (whole, body) => {
    if (!whole.endsWith(';')) throw new XmlError(`an unterminated reference near offset ${at}`);
    const numeric = /^#(?:x([0-9A-Fa-f]+)|([0-9]+))$/.exec(body);
    if (numeric) {
      const code = numeric[1] !== undefined ? parseInt(numeric[1], 16) : Number(numeric[2]);
      if (!(code > 0 && code <= 0x10ffff)) throw new XmlError(`a bad character reference &${body};`);
      return String.fromCodePoint(code);
    }
    if (!Object.hasOwn(PREDEFINED, body)) throw new XmlError(`an unknown entity &${body};`);
    return PREDEFINED[body];
  });
}

class Reader {
  constructor(text) {
    this.text = text;
    this.at = 0;
  }

  fail(what) { throw new XmlError(`${what} at offset ${this.at}`); }

  startsWith(token) { return this.text.startsWith(token, this.at); }

  skipSpace() {
    SPACE.lastIndex = this.at;
    SPACE.exec(this.text);
    this.at = SPACE.lastIndex;
  }

  name() {
    NAME.lastIndex = this.at;
    const match = NAME.exec(this.text);
    if (!match) this.fail('a name is expected');
    this.at = NAME.lastIndex;
    return match[0];
  }

  // Skips to just after `end`, returning what came before it.
  until(end, what) {
    const stop = this.text.indexOf(end, this.at);
    if (stop < 0) this.fail(`an unterminated ${what}`);
    const content = this.text.slice(this.at, stop);
    this.at = stop + end.length;
    return content;
  }

  // Comments, processing instructions and white space between elements.
  skipMisc() {
    for (;;) {
      this.skipSpace();
      if (this.startsWith('<!--')) {
        this.at += 4;
        this.until('-->', 'comment');
      } else if (this.startsWith('<?')) {
        this.at += 2;
        this.until('?>', 'processing instruction');
      } else {
        return;
      }
    }
  }

  attributes() {
    const attributes = new Map();
    for (;;) {
      const before = this.at;
      this.skipSpace();
      if (this.startsWith('/>') || this.startsWith('>')) return attributes;
      if (this.at === before) this.fail('a space is expected between attributes');
      const name = this.name();
      this.skipSpace();
      if (!this.startsWith('=')) this.fail(`"=" is expected after ${name}`);
      this.at++;
      this.skipSpace();
      const quote = this.text[this.at];
      if (quote !== '"' && quote !== '\'') this.fail(`a quoted value is expected for ${name}`);
      this.at++;
      const raw = this.until(quote, 'attribute value');
      if (raw.includes('<')) this.fail(`"<" in the value of ${name}`);
      if (attributes.has(name)) this.fail(`the attribute ${name} twice`);
      attributes.set(name, decodeEntities(raw, this.at));
    }
  }

  // scope: the namespace prefixes in force (Map prefix -> URI).
  element(scope) {
    if (!this.startsWith('<')) this.fail('an element is expected');
    this.at++;
    const name = this.name();
    const attributes = this.attributes();
    const inner = new Map(scope);
    for (const [attribute, value] of attributes) {
      if (attribute === 'xmlns')
        inner.set('', value);
      else if (attribute.startsWith('xmlns:'))
        inner.set(attribute.slice(6), value);
    }
    const prefixOf = (qualified) => (qualified.includes(':') ? qualified.split(':')[0] : '');
    for (const qualified of [name, ...[...attributes.keys()].filter((a) => a.includes(':'))]) {
      const prefix = prefixOf(qualified);
      if (prefix && !RESERVED_PREFIXES.has(prefix) && !inner.has(prefix)) {
        this.fail(`the prefix "${prefix}" of ${qualified} is not declared`);
      }
    }
    const element = {
      name,
      prefix: prefixOf(name),
      local: name.includes(':') ? name.split(':')[1] : name,
      attributes,
      children: [],
      text: '',
    };
    if (this.startsWith('/>')) {
      this.at += 2;
      return element;
    }
    this.at++;
    for (;;) {
      const textEnd = this.text.indexOf('<', this.at);
      if (textEnd < 0) this.fail(`the end tag of ${name} is missing`);
      element.text += decodeEntities(this.text.slice(this.at, textEnd), this.at);
      this.at = textEnd;
      if (this.startsWith('</')) {
        this.at += 2;
        const closing = this.name();
        if (closing !== name) this.fail(`</${closing}> closes <${name}>`);
        this.skipSpace();
        if (!this.startsWith('>')) this.fail(`">" is expected after </${closing}`);
        this.at++;
        return element;
      }
      if (this.startsWith('<![CDATA[')) {
        this.at += 9;
        element.text += this.until(']]>', 'CDATA section');
      } else if (this.startsWith('<!--')) {
        this.at += 4;
        this.until('-->', 'comment');
      } else if (this.startsWith('<?')) {
        this.at += 2;
        this.until('?>', 'processing instruction');
      } else if (this.startsWith('<!')) {
        this.fail('a declaration inside an element');
      } else {
        element.children.push(this.element(inner));
      }
    }
  }
}

function parseXml(text) {
  const reader = new Reader(String(text).replace(/^\uFEFF/, ''));
  reader.skipMisc();
  if (reader.startsWith('<!')) reader.fail('a document type declaration');
  const root = reader.element(new Map([['xml', 'http://www.w3.org/XML/1998/namespace']]));
  reader.skipMisc();
  if (reader.at !== reader.text.length) reader.fail('content after the root element');
  return root;
}

// The element's children of that local name.
function childrenNamed(element, local) {
  return element ? element.children.filter((c) => c.local === local) : [];
}

function childNamed(element, local) { return childrenNamed(element, local)[0] ?? null; }

// The first element of that local name below `element`, in document order.
function descendantNamed(element, local) {
  for (const child of element?.children ?? []) {
    if (child.local === local) return child;
    const found = descendantNamed(child, local);
    if (found) return found;
  }
  return null;
}

// The text of the child of that local name, trimmed; '' when there is none.
function childText(element, local) { return childNamed(element, local)?.text.trim() ?? ''; }

module.exports = {
  parseXml,
  childrenNamed,
  childNamed,
  descendantNamed,
  childText,
  XmlError
};
