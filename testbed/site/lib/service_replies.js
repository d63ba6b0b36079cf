'use strict';
// The site's XML replies. The XML service answers with one "serv:message": a "serv:response" in its
// header and a "serv:bodyContent" in its body for every body the request held, in that order. A
// response says SUCCESS, or FAILURE with a reason, an exception id and sub-errors. The site's other
// pages answer with small documents of their own.
//
// An element is built as xmlElement(name, content, attributes): content is text (escaped here),
// an array of elements already built, or nothing.

const SCHEMA_BASE = 'http://www.tavro.example/schemas/2002/06/service';
const NAMESPACES = Object.freeze({
  'xmlns:serv': SCHEMA_BASE,
  'xmlns:com': `${SCHEMA_BASE}/common`,
  'xmlns:use': `${SCHEMA_BASE}/user`,
  'xmlns:ep': `${SCHEMA_BASE}/ep`,
  'xmlns:ns1': `${SCHEMA_BASE}/site`,
  'xmlns:xsi': 'http://www.w3.org/2001/XMLSchema-instance',
});
const DECLARATION = '<?xml version="1.0" encoding="UTF-8"?>\n';
const XML_HEADERS = Object.freeze({'Content-Type': 'text/xml; charset=utf-8', 'Cache-Control': 'no-store'});

// Exception ids that the site uses.
const EXCEPTION = Object.freeze({
  badRequest: '000001',
  noRecord: '000015',
  userNotFound: '030005',
  authenticationFailed: '030070',
  accessTokenExpired: '050007',
});

function escapeXml(value) {
  return String(value)
      .replace(/&/g, '&amp;')
      .replace(/</g, '&lt;')
      .replace(/>/g, '&gt;')
      .replace(/"/g, '&quot;')
      .replace(/'/g, '&apos;');
}

function xmlElement(name, content, attributes = {}) {
  const attributeText =
      Object.entries(attributes).map(([key, value]) => ` ${key}="${escapeXml(value)}"`).join('');
  if (content === undefined || content === null || (Array.isArray(content) && !content.length)) {
    return `<${name}${attributeText}/>`;
  }
  const inner = Array.isArray(content) ? content.join('') : escapeXml(content);
  return `<${name}${attributeText}>${inner}</${name}>`;
}

function xmlReply(body, status = 200) {
  return {status, headers: {...XML_HEADERS}, body: DECLARATION + body};
}

// failure: { reason, exceptionId, value, subErrors: [{ exceptionId, reason, value }] }.
function failure(reason, exceptionId, extra = {}) { return {reason, exceptionId, ...extra}; }

function responseXml(failed) {
  if (!failed) return xmlElement('serv:response', [xmlElement('serv:result', 'SUCCESS')]);
  const parts = [xmlElement('serv:result', 'FAILURE'), xmlElement('serv:reason', failed.reason)];
  parts.push(xmlElement('serv:exceptionID', failed.exceptionId));
  if (failed.value !== undefined) parts.push(xmlElement('serv:value', String(failed.value)));
  if (failed.subErrors?.length) {
    parts.push(xmlElement(
        'serv:subErrors',
        failed.subErrors.map(
            (sub) => xmlElement('serv:subError', [
              xmlElement('serv:exceptionID', sub.exceptionId),
              ...(sub.reason !== undefined ? [xmlElement('serv:reason', sub.reason)] : []),
              ...(sub.value !== undefined ? [xmlElement('serv:value', String(sub.value))] : []),
            ]))));
  }
  return xmlElement('serv:response', parts);
}

// answers: one per body of the request, { failure } or { type, content (elements) }.
function serviceMessage(answers) {
  const responses = answers.map((a) => responseXml(a.failure));
  const bodies = answers.map(
      (a) =>
          (a.failure ? xmlElement('serv:bodyContent') :
                       xmlElement('serv:bodyContent', a.content, {'xsi:type': a.type})));
  return xmlReply(xmlElement(
      'serv:message', [xmlElement('serv:header', responses), xmlElement('serv:body', bodies)], NAMESPACES));
}

module.exports = {
  xmlElement,
  xmlReply,
  escapeXml,
  failure,
  serviceMessage,
  EXCEPTION,
  NAMESPACES
};
