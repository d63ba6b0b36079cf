'use strict';
// The two SAML messages of the federated sign-in: the site's AuthnRequest (HTTP-Redirect binding:
// raw DEFLATE, then Base64) and the identity provider's Response (HTTP-POST binding: Base64). Both
// ends live in this process, so the site checks a Response by asking the provider whether it
// issued exactly these bytes, in place of an XML signature.

const crypto = require('node:crypto');
const zlib = require('node:zlib');
const {escapeHtml} = require('./html');

const NS_PROTOCOL = 'urn:oasis:names:tc:SAML:2.0:protocol';
const NS_ASSERTION = 'urn:oasis:names:tc:SAML:2.0:assertion';
const BINDING_POST = 'urn:oasis:names:tc:SAML:2.0:bindings:HTTP-POST';
const STATUS_SUCCESS = 'urn:oasis:names:tc:SAML:2.0:status:Success';
const NAMEID_EMAIL = 'urn:oasis:names:tc:SAML:1.1:nameid-format:emailAddress';
const ASSERTION_LIFETIME_MS = 5 * 60 * 1000;

function newId() { return '_' + crypto.randomBytes(16).toString('hex'); }

function attribute(xml, element, name) {
  const tag = new RegExp(`<${element}\\b[^>]*>`).exec(xml);
  if (!tag) return undefined;
  const value = new RegExp(`\\s${name}="([^"]*)"`).exec(tag[0]);
  return value ? value[1] : undefined;
}

// { id, encoded }: encoded goes into the SAMLRequest query parameter.
function buildAuthnRequest({issuer, acsUrl, destination}) {
  const id = newId();
  const [from, to, acs] = [issuer, destination, acsUrl].map(escapeHtml);
  const xml = `<samlp:AuthnRequest xmlns:samlp="${NS_PROTOCOL}" xmlns:saml="${NS_ASSERTION}" ID="${id}" ` +
      `Version="2.0" IssueInstant="${new Date().toISOString()}" Destination="${to}" ` +
      `AssertionConsumerServiceURL="${acs}" ProtocolBinding="${BINDING_POST}">` +
      `<saml:Issuer>${from}</saml:Issuer></samlp:AuthnRequest>`;
  return {id, encoded: zlib.deflateRawSync(Buffer.from(xml, 'utf8')).toString('base64')};
}

// { id, acsUrl } of an encoded AuthnRequest, or null when it is not one.
function readAuthnRequest(encoded) {
  let xml;
  try {
    xml = zlib.inflateRawSync(Buffer.from(String(encoded || ''), 'base64')).toString('utf8');
  } catch {
    return null;
  }
  const id = attribute(xml, 'samlp:AuthnRequest', 'ID');
  const acsUrl = attribute(xml, 'samlp:AuthnRequest', 'AssertionConsumerServiceURL');
  return id && acsUrl ? {id, acsUrl: acsUrl.replace(/&amp;/g, '&')} : null;
}

// { id, encoded }: encoded goes into the SAMLResponse form field.
function buildResponse({issuer, audience, acsUrl, inResponseTo, email}) {
  const id = newId();
  const now = new Date().toISOString();
  const until = new Date(Date.now() + ASSERTION_LIFETIME_MS).toISOString();
  const [from, to, about, audienceText, who] =
      [issuer, acsUrl, inResponseTo, audience, email].map(escapeHtml);
  const xml = `<samlp:Response xmlns:samlp="${NS_PROTOCOL}" xmlns:saml="${NS_ASSERTION}" ID="${id}" ` +
      `Version="2.0" IssueInstant="${now}" Destination="${to}" InResponseTo="${about}">` +
      `<saml:Issuer>${from}</saml:Issuer>` +
      `<samlp:Status><samlp:StatusCode Value="${STATUS_SUCCESS}"/></samlp:Status>` +
      `<saml:Assertion ID="${newId()}" Version="2.0" IssueInstant="${now}">` +
      `<saml:Issuer>${from}</saml:Issuer>` +
      `<saml:Subject><saml:NameID Format="${NAMEID_EMAIL}">${who}</saml:NameID></saml:Subject>` +
      `<saml:Conditions NotBefore="${now}" NotOnOrAfter="${until}">` +
      `<saml:AudienceRestriction><saml:Audience>${audienceText}</saml:Audience></saml:AudienceRestriction>` +
      '</saml:Conditions></saml:Assertion></samlp:Response>';
  return {id, encoded: Buffer.from(xml, 'utf8').toString('base64')};
}

// The ID of an encoded Response, or undefined.
function responseIdOf(encoded) {
  const xml = Buffer.from(String(encoded || ''), 'base64').toString('utf8');
  return attribute(xml, 'samlp:Response', 'ID');
}

module.exports = {
  buildAuthnRequest,
  readAuthnRequest,
  buildResponse,
  responseIdOf,
  ASSERTION_LIFETIME_MS
};
