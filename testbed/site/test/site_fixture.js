'use strict';
// What the site's tests share: the test certificate (made by testbed/certs/test_cert.sh), a site
// running in the test process on free ports, and a small browser: cookies per host, redirects,
// forms.

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const https = require('node:https');
const os = require('node:os');
const path = require('node:path');
const {startSite} = require('../lib/site_server');
const {DEFAULTS} = require('../lib/options');

const SITE_DIR = path.resolve(__dirname, '..');
const CERT_SCRIPT = path.resolve(SITE_DIR, '../certs/test_cert.sh');
const MAX_REDIRECTS = 10;

let certs = null;

// { dir, cert, key, untrustedCert, untrustedKey } (PEM texts), made once per folder.
function testCerts() {
  if (certs) return certs;
  let dir = process.env.KX_SITE_TEST_CERTS;
  if (!dir) {
    const temporary = fs.mkdtempSync(path.join(os.tmpdir(), 'kx-site-certs-'));
    process.once('exit', () => fs.rmSync(temporary, {recursive: true, force: true}));
    dir = temporary;
  }
  execFileSync(
      'bash', ['-c', 'source "$1" && make_test_cert "$2"', 'bash', CERT_SCRIPT, dir], {stdio: 'inherit'});
  const read = (name) => fs.readFileSync(path.join(dir, name), 'utf8');
  certs = {
    dir,
    cert: read('test-cert.pem'),
    key: read('test-key.pem'),
    untrustedCert: read('untrusted-cert.pem'),
    untrustedKey: read('untrusted-key.pem'),
  };
  return certs;
}

// A site on free ports, closed when the test (or suite) t ends; extra: further startSite options.
// Resolves to { origins, site }.
async function startTestSite(t, extra = {}) {
  const c = testCerts();
  const running = await startSite({
    ...extra,
    port: 0,
    idpPort: 0,
    cert: c.cert,
    key: c.key,
    clientId: DEFAULTS.clientId,
    untrusted: {port: 0, cert: c.untrustedCert, key: c.untrustedKey},
  });
  t.after(() => running.close());
  return running;
}

// One HTTPS request. options: { method, headers, form (object), json, body, ca }. Resolves to
// { status, headers, body } or rejects with the connection's error.
function request(url, options = {}) {
  const target = new URL(url);
  let body = options.body;
  const headers = {...options.headers};
  if (options.form) {
    body = new URLSearchParams(options.form).toString();
    headers['Content-Type'] = 'application/x-www-form-urlencoded';
  } else if (options.json !== undefined) {
    body = JSON.stringify(options.json);
    headers['Content-Type'] = 'application/json';
  }
  return new Promise((resolve, reject) => {
    const req = https.request(
        target, {
          method: options.method || (body ? 'POST' : 'GET'),
          headers,
          ca: options.ca ?? testCerts().cert,
          // A Host header of another name must not change which name the certificate is checked for.
          servername: target.hostname,
          agent: false
        },
        (res) => {
          const chunks = [];
          res.on('data', (chunk) => chunks.push(chunk));
          res.on('end', () => resolve({
                          status: res.statusCode,
                          headers: res.headers,
                          body: Buffer.concat(chunks).toString('utf8')
                        }));
          res.on('error', reject);
        });
    req.on('error', reject);
    req.end(body);
  });
}

// The control interface of a running site.
function control(origins, method, pathAndQuery, json) {
  return request(`${origins.site}/_kx/${pathAndQuery}`, {method, json}).then((reply) => ({
                                                                               status: reply.status,
                                                                               value: JSON.parse(reply.body),
                                                                             }));
}

function titleOf(html) { return /<title>([^<]*)<\/title>/.exec(html)?.[1]; }

function unescapeHtml(text) {
  return text.replace(/&quot;/g, '"')
      .replace(/&#39;/g, '\'')
      .replace(/&lt;/g, '<')
      .replace(/&gt;/g, '>')
      .replace(/&amp;/g, '&');
}

// The named inputs of a page, in order, as a Map of name to value.
function fieldsOf(html) {
  const fields = new Map();
  for (const [input] of html.matchAll(/<input\b[^>]*>/g)) {
    const name = /\sname="([^"]*)"/.exec(input)?.[1];
    if (name !== undefined) {
      fields.set(unescapeHtml(name), unescapeHtml(/\svalue="([^"]*)"/.exec(input)?.[1] ?? ''));
    }
  }
  return fields;
}

// { action, method, fields } of the page's first form, the action resolved against pageUrl.
function formOf(html, pageUrl) {
  const tag = /<form\b[^>]*>/.exec(html)?.[0];
  assert.ok(tag, 'the page has a form');
  const action = unescapeHtml(/\saction="([^"]*)"/.exec(tag)?.[1] ?? pageUrl);
  return {
    action: new URL(action, pageUrl).href,
    method: (/\smethod="([^"]*)"/.exec(tag)?.[1] ?? 'get').toUpperCase(),
    fields: Object.fromEntries(fieldsOf(html.slice(html.indexOf(tag)))),
  };
}

// Cookies per host name (browsers share them between the ports of one host), and redirects.
class Browser {
  constructor() {
    this.jar = new Map();
    this.visited = [];
  }

  cookieHeader(url) {
    const cookies = this.jar.get(new URL(url).hostname);
    return cookies ? [...cookies].map(([n, v]) => `${n}=${v}`).join('; ') : undefined;
  }

  keepCookies(url, setCookie) {
    const host = new URL(url).hostname;
    for (const line of setCookie || []) {
      const [pair] = line.split(';');
      const at = pair.indexOf('=');
      if (!this.jar.has(host)) this.jar.set(host, new Map());
      this.jar.get(host).set(pair.slice(0, at).trim(), pair.slice(at + 1).trim());
    }
  }

  // Follows redirects as a browser does (303 and 302 continue with GET). Resolves to the last
  // reply with its url; this.visited lists every url requested.
  async open(url, options = {}) {
    let current = {url, options};
    for (let hop = 0; hop <= MAX_REDIRECTS; hop++) {
      this.visited.push(current.url);
      const headers = {...current.options.headers};
      const cookie = this.cookieHeader(current.url);
      if (cookie) headers.Cookie = cookie;
      const reply = await request(current.url, {...current.options, headers});
      this.keepCookies(current.url, reply.headers['set-cookie']);
      if (![301, 302, 303, 307, 308].includes(reply.status)) return {...reply, url: current.url};
      const next = new URL(reply.headers.location, current.url).href;
      current = {url: next, options: [307, 308].includes(reply.status) ? current.options : {}};
    }
    throw new Error(`more than ${MAX_REDIRECTS} redirects from ${url}`);
  }

  // Submits the page's first form with some fields changed.
  submit(page, changes = {}) {
    const form = formOf(page.body, page.url);
    const fields = {...form.fields, ...changes};
    if (form.method === 'POST') return this.open(form.action, {method: 'POST', form: fields});
    const target = new URL(form.action);
    target.search = new URLSearchParams(fields).toString();
    return this.open(target.href);
  }
}

module.exports = {
  SITE_DIR,
  testCerts,
  startTestSite,
  request,
  control,
  titleOf,
  fieldsOf,
  formOf,
  Browser,
  DEFAULTS
};
