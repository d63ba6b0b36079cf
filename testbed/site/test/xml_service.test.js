'use strict';
// The XML service: the envelopes that the desktop module posts, the site-type query, the login
// ticket, the user and the two-part meeting list; the failures with their exception ids and
// sub-errors, and the expired-token reply.

const test = require('node:test');
const assert = require('node:assert/strict');
const {startTestSite, request, control} = require('./site_fixture');
const {parseXml, childNamed, childrenNamed, childText, descendantNamed} = require('../lib/xml_reader');

const SERV = 'http://www.tavro.example/schemas/2002/06/service';
const OP = 'java:com.tavro.service.binding.';

// An envelope in the form the module builds. security: [name, value] pairs in order; bodies:
// { type, xml } with the inner XML of each bodyContent.
function envelope(security, bodies) {
  const context = security.map(([name, value]) => `<${name}>${value}</${name}>`).join('');
  const contents =
      bodies.map((b) => `<bodyContent xsi:type="${b.type}">${b.xml ?? ''}</bodyContent>`).join('');
  return `<?xml version="1.0" encoding="UTF-8"?>\n<serv:message xmlns:serv="${SERV}" ` +
      'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"><header><securityContext>' +
      `${context}</securityContext></header><body>${contents}</body></serv:message>`;
}

// { status, root, responses: [{ result, reason, exceptionId, subErrors }], bodies } of a post.
async function post(origins, text) {
  const reply = await request(`${origins.site}/TVOService/XMLService`, {method: 'POST', body: text});
  const root = parseXml(reply.body);
  const responses = childrenNamed(childNamed(root, 'header'), 'response')
                        .map((r) => ({
                               result: childText(r, 'result'),
                               reason: childText(r, 'reason'),
                               exceptionId: childText(r, 'exceptionID'),
                               subErrors: childrenNamed(childNamed(r, 'subErrors'), 'subError')
                                              .map((s) => childText(s, 'exceptionID')),
                             }));
  return {
    status: reply.status,
    root,
    responses,
    bodies: childrenNamed(childNamed(root, 'body'), 'bodyContent')
  };
}

const siteType = (name) => envelope(
    [['siteName', name], ['clientInfo', 'BrelmTavroMeetings-Win/41.6.1']], [{type: `${OP}ep.GetSiteType`}]);

test('the site-type query needs no user and answers the profile\'s site type', async (t) => {
  const {origins, site} = await startTestSite(t);
  for (const [name, type] of [['acme', '2'], ['zj-1', '1'], ['nonsso', '3']]) {
    const reply = await post(origins, siteType(name));
    assert.equal(reply.status, 200);
    assert.equal(reply.root.name, 'serv:message');
    assert.deepEqual(reply.responses.map((r) => r.result), ['SUCCESS'], name);
    assert.equal(childText(reply.bodies[0], 'siteType'), type, name);
  }
  assert.equal(site.log.list({path: '/TVOService/XMLService', site: 'zj-1'}).length, 1);
});

test('a request that is not understood is a failure 000001', async (t) => {
  const {origins} = await startTestSite(t);
  for (const text
           of ['not xml', '<serv:message><body/></serv:message>', '<!DOCTYPE x><x/>',
               siteType('acme').replace('</body>', ''), siteType('-no-site'),
               envelope([['siteName', 'acme']], [])]) {
    const reply = await post(origins, text);
    assert.equal(reply.status, 200, text);
    assert.deepEqual(reply.responses.map((r) => [r.result, r.exceptionId]), [['FAILURE', '000001']], text);
  }
  // Each body has its own answer.
  const {value: ticket} = await control(origins, 'POST', 'sites/acme/tickets', {user: 'bob'});
  const mixed = await post(
      origins, envelope([['siteName', 'acme'], ['tavroID', 'bob'], ['sessionTicket', ticket.ticket]], [
        {type: `${OP}ep.Whatever`}, {type: `${OP}site.GetSite`}, {type: `${OP}ep.GetSiteType`}
      ]));
  assert.deepEqual(
      mixed.responses.map((r) => [r.result, r.exceptionId]),
      [['FAILURE', '000001'], ['SUCCESS', ''], ['SUCCESS', '']]);
  assert.equal(childText(descendantNamed(mixed.bodies[1], 'metaData'), 'siteName'), 'acme');
});

test('a login ticket for a session ticket or an access token of the user it names', async (t) => {
  const {origins, site} = await startTestSite(t);
  const {value: ticket} = await control(origins, 'POST', 'sites/acme-x/tickets', {user: 'alice'});
  const {value: tokens} = await control(origins, 'POST', 'sites/acme-x/tokens', {user: 'alice'});
  const body = [{type: `${OP}user.GetLoginTicket`}];
  const ask = (security) => post(origins, envelope([['siteName', 'acme-x'], ...security], body));
  const ticketOf = (reply) => childText(reply.bodies[0], 'ticket');

  for (const security
           of [[['tavroID', 'alice'], ['sessionTicket', ticket.ticket]],
               [['tavroID', '100201'], ['tavroAccessToken', tokens.access_token]]]) {
    const reply = await ask(security);
    assert.equal(reply.responses[0].result, 'SUCCESS', JSON.stringify(security));
    assert.ok(site.credentials.tickets.has(ticketOf(reply)), 'a ticket that the site issued');
  }
  for (const security
           of [[['tavroID', 'bob'], ['sessionTicket', ticket.ticket]], [['tavroID', 'alice']],
               [['tavroID', 'alice'], ['sessionTicket', 'never-issued']]]) {
    const reply = await ask(security);
    assert.deepEqual(
        reply.responses, [{
          result: 'FAILURE',
          reason: 'Authentication failed',
          exceptionId: '030070',
          subErrors: ['zapi.login_failed'],
        }],
        JSON.stringify(security));
  }
  const wrongSite = await post(
      origins,
      envelope([['siteName', 'acme'], ['tavroID', 'alice'], ['sessionTicket', ticket.ticket]], body));
  assert.equal(wrongSite.responses[0].exceptionId, '030070', 'a ticket is for its own site');

  await control(origins, 'POST', 'sites/acme-x/expire-tokens');
  for (const [token, reason] of [
           [tokens.access_token, 'AccessTokenExpired'], ['never-issued', 'BadAccessToken']]) {
    const reply = await ask([['tavroID', 'alice'], ['tavroAccessToken', token]]);
    assert.deepEqual(
        [reply.responses[0].result, reply.responses[0].exceptionId, reply.responses[0].reason],
        ['FAILURE', '050007', reason]);
  }
  const entries = site.log.list({site: 'acme-x'});
  assert.deepEqual(entries.slice(-2).map((e) => e.token.state), ['expired', 'unknown']);
  assert.match(entries.at(-2).body, new RegExp(`<tavroAccessToken>${tokens.access_token}<`));
});

test('the user query answers the user named in the body, or 030005', async (t) => {
  const {origins} = await startTestSite(t);
  const {value: ticket} = await control(origins, 'POST', 'sites/acme/tickets', {user: 'alice'});
  const ask = (id) =>
      post(origins, envelope([['siteName', 'acme'], ['tavroID', 'alice'], ['sessionTicket', ticket.ticket]], [
             {type: `${OP}user.GetUser`, xml: `<tavroId>${id}</tavroId>`}
           ]));
  const bob = await ask('bob');
  assert.deepEqual(
      ['firstName', 'lastName', 'email', 'userId', 'active'].map((n) => childText(bob.bodies[0], n)),
      ['Bob', 'Baker', 'bob@acme.example', '100202', 'ACTIVATED']);
  assert.equal(childText(descendantNamed(bob.bodies[0], 'phones'), 'phone'), '');
  const nobody = await ask('carol');
  assert.deepEqual([nobody.responses[0].result, nobody.responses[0].exceptionId], ['FAILURE', '030005']);
});

// The two queries of the meeting-list request: meetings the user is invited to (or hosts) with a
// status, and the user's own meetings in progress.
function meetingList(user, ticket, firstStatus, dates = '') {
  const scope = `<dateScope><timeZoneID>20</timeZoneID>${dates}</dateScope>`;
  const services = '<serviceTypes><serviceType>GatherHall</serviceType><serviceType>LearnHall</serviceType>' +
      '<serviceType>HelpHall</serviceType><serviceType>TradeHall</serviceType></serviceTypes>';
  return envelope([['tavroID', user], ['partnerID', 'KX'], ['siteName', 'acme'], ['sessionTicket', ticket]], [
    {
      type: `${OP}ep.LstsummarySession`,
      xml: `${services}<recurrence>true</recurrence>${scope}<invited>true</invited>` +
          `<status>${firstStatus}</status><inclAudioOnly>1</inclAudioOnly>`
    },
    {
      type: `${OP}ep.LstsummarySession`,
      xml: `${services}${scope}<status>INPROGRESS</status>` +
          `<hostTavroID>${user}</hostTavroID><inclAudioOnly>1</inclAudioOnly>`
    },
  ]);
}

const listed = (body) => childrenNamed(body, 'session').map((s) => childText(s, 'confID'));
const totalOf = (body) => childText(childNamed(body, 'matchingRecords'), 'total');

test(
    'the meeting list answers each of its two queries; one without meetings fails with 000015', async (t) => {
      const {origins} = await startTestSite(t);
      const ticketOf = async (user) =>
          (await control(origins, 'POST', 'sites/acme/tickets', {user})).value.ticket;
      const alice = await post(origins, meetingList('alice', await ticketOf('alice'), 'INPROGRESS'));
      assert.deepEqual(alice.responses.map((r) => r.result), ['SUCCESS', 'SUCCESS']);
      assert.deepEqual(
          alice.bodies.map(listed), [['7100001'], ['7100001']], 'the same meeting in both lists');
      assert.deepEqual(alice.bodies.map(totalOf), ['1', '1']);
      const session = childNamed(alice.bodies[0], 'session');
      assert.deepEqual(
          ['sessionKey', 'confName', 'status', 'hostTavroID', 'listStatus'].map((n) => childText(session, n)),
          ['1000001', 'Weekly planning', 'INPROGRESS', 'alice', 'PUBLIC']);
      assert.match(childText(session, 'startTime'), /^\d\d\/\d\d\/\d{4} \d\d:\d\d:\d\d$/);

      const bob = await post(origins, meetingList('bob', await ticketOf('bob'), 'NOT_INPROGRESS'));
      assert.deepEqual(
          bob.responses.map((r) => [r.result, r.exceptionId]), [['SUCCESS', ''], ['FAILURE', '000015']]);
      assert.deepEqual(bob.bodies.map(listed), [['7100002'], []]);

      const soon = (ms) => new Date(Date.now() + ms)
                               .toISOString()
                               .replace(/^(\d+)-(\d+)-(\d+)T(\d+:\d+:\d+).*/, '$2/$3/$1 $4');
      const window = `<startDateStart>${soon(-3600e3)}</startDateStart><startDateEnd>${
          soon(12 * 3600e3)}</startDateEnd>`;
      const today =
          await post(origins, meetingList('alice', await ticketOf('alice'), 'NOT_INPROGRESS', window));
      assert.deepEqual(
          today.bodies.map(listed), [['7100002'], ['7100001']], 'tomorrow\'s meeting is outside the dates');
    });
