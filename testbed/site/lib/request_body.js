'use strict';
// Reading a request's body, with a limit, and reading it as a form or as JSON.

const MAX_BODY_BYTES = 1 << 20;

class BodyTooLarge extends Error {}

function readBody(req, limit = MAX_BODY_BYTES) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    let size = 0;
    req.on('data', (chunk) => {
      size += chunk.length;
      if (size > limit) {
        req.pause();
        reject(new BodyTooLarge(`the body is larger than ${limit} bytes`));
        return;
      }
      chunks.push(chunk);
    });
    req.on('end', () => resolve(Buffer.concat(chunks)));
    req.on('error', reject);
  });
}

// The fields of an application/x-www-form-urlencoded body; empty for any other type.
function formOf(req, body) {
  const type = (req.headers['content-type'] || '').split(';')[0].trim().toLowerCase();
  if (type !== 'application/x-www-form-urlencoded') return new URLSearchParams();
  return new URLSearchParams(body.toString('utf8'));
}

// Throws a SyntaxError for a body that is not JSON; an empty body is {}.
function jsonOf(body) {
  const text = body.toString('utf8').trim();
  return text ? JSON.parse(text) : {};
}

module.exports = {
  readBody,
  formOf,
  jsonOf,
  BodyTooLarge,
  MAX_BODY_BYTES
};
