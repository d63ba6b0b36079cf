'use strict';
// One request's way through the site: a control request goes to the control interface; any other
// is recorded, meets the script that matches it (a delay, a reply of its own, a cut), and else
// gets the page of its origin's route table.

const {readBody, formOf, BodyTooLarge} = require('./request_body');
const {parseCookies} = require('./cookies');
const {errorPage, sendReply} = require('./reply');
const {isSiteName} = require('./site_profiles');
const {controlReply, CONTROL_PREFIX} = require('../routes/control');

// Only path and query matter; a fixed base keeps the Host header out of the parsing.
function requestUrl(req) {
  return new URL(`https://site.invalid${req.url.startsWith('/') ? '' : '/'}${req.url}`);
}

function hostnameOf(host) {
  try {
    return new URL(`https://${host || ''}`).hostname;
  } catch {
    return '';
  }
}

// Resolves to true after ms, or to false as soon as the client has gone.
function waitUnlessClosed(ms, res) {
  return new Promise((resolve) => {
    const onClose = () => {
      clearTimeout(timer);
      resolve(false);
    };
    const timer = setTimeout(() => {
      res.off('close', onClose);
      resolve(true);
    }, ms);
    res.once('close', onClose);
  });
}

async function routeReply(table, request, site) {
  const found = table.find(request.req.method, request.url.pathname);
  if (!found) return errorPage(404, 'Not Found', 'There is no such page.');
  if (!found.handler) {
    return errorPage(
        405, 'Method Not Allowed', 'This page does not take that method.', {Allow: found.allowed.join(', ')});
  }
  return found.handler({...request, params: found.params}, site);
}

// tables: { site, idp, untrusted } route tables. Returns dispatch(origin, req, res).
function makeDispatcher(site, tables) {
  async function handle(origin, req, res) {
    const url = requestUrl(req);
    const request = {
      req,
      url,
      query: url.searchParams,
      hostname: hostnameOf(req.headers.host),
      cookies: parseCookies(req.headers.cookie),
    };
    try {
      request.body = await readBody(req);
    } catch (err) {
      if (!(err instanceof BodyTooLarge)) throw err;
      sendReply(res, errorPage(413, 'Content Too Large', err.message, {Connection: 'close'}));
      return;
    }
    if (origin === 'site' && url.pathname.startsWith(CONTROL_PREFIX)) {
      sendReply(res, await controlReply(request, site));
      return;
    }
    const entry = site.log.record({origin, req, url, body: request.body});
    request.entry = entry;
    request.form = formOf(req, request.body);
    entry.site = [request.query.get('siteurl'), request.form.get('siteurl')].find(isSiteName) ?? null;
    const script = site.book.take(origin, req.method, url);
    if (script) entry.script = script.id;
    if (script?.delayMs && !(await waitUnlessClosed(script.delayMs, res))) {
      entry.status = 'client gone';
      return;
    }
    if (script?.cut) {
      entry.status = 'cut';
      req.socket.destroy();
      return;
    }
    const reply = script?.reply ?? (await routeReply(tables[origin], request, site));
    entry.status = reply.status;
    site.options.requestLog?.write(`${entry.time} ${origin} ${req.method} ${url.pathname} ${reply.status}\n`);
    sendReply(res, reply, script?.cutAfterBytes != null ? {afterBytes: script.cutAfterBytes} : null);
  }

  return (origin, req, res) => {
    handle(origin, req, res).catch((err) => {
      process.stderr.write(
          `${new Date().toISOString()} ${origin} ${req.method} ${req.url}: ${err.stack || err}\n`);
      if (res.headersSent) {
        res.destroy();
        return;
      }
      sendReply(res, errorPage(500, 'Internal Server Error', 'The test site failed.'));
    });
  };
}

module.exports = {makeDispatcher};
