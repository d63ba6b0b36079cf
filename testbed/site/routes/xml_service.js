'use strict';
// The site's XML service, POST /TVOService/XMLService: the client posts a "serv:message" envelope
// whose header/securityContext names the site ("siteName") and the user ("tavroID") with a
// "sessionTicket" or a "tavroAccessToken", and whose body holds one or more "bodyContent" elements,
// each naming its operation in "xsi:type". The reply (lib/service_replies.js) has one response and
// one body per bodyContent, in order. Operations served (the "java:com.tavro.service.binding."
// prefix left out):
//
//   ep.GetSiteType         no user needed: ep:siteType (the profile's siteType)
//   user.GetLoginTicket    use:ticket, a new login ticket for the user
//   user.GetUser           the user named by bodyContent/tavroId (else the user who asks)
//   site.GetSite           ns1:siteInstance with the site's name and its snaplet settings
//   ep.LstsummarySession   the meetings of lib/meetings.js that match the body's filters
//                          (invited, hostTavroID, hostEmail, status, serviceTypes, dateScope)
//
// Failures, all with HTTP 200 as the client reads no other body:
//   000001  the request is not understood (not XML, no site, unknown operation)
//   000015  "Sorry, no record found": a list without meetings
//   030005  GetUser of a user that the site does not know
//   030070  the user is not signed in: no valid session ticket or access token for the site, or
//           one of another user; with the sub-error "zapi.login_failed"
//   050007  the access token has expired ("AccessTokenExpired") or was never issued
//           ("BadAccessToken")

const {parseXml, childNamed, childrenNamed, childText, descendantNamed, XmlError} =
    require('../lib/xml_reader');
const {xmlElement, failure, serviceMessage, EXCEPTION} = require('../lib/service_replies');
const {judgeAccessToken, noteToken} = require('../lib/access_tokens');
const {findMeetings, formatTime, parseTime} = require('../lib/meetings');
const {isSiteName} = require('../lib/site_profiles');
const {USERS, findUser} = require('../lib/users');

const PATH = '/TVOService/XMLService';
const OPERATION_PREFIX = 'java:com.tavro.service.binding.';
const OPERATIONS = Object.freeze({
  siteType: `${OPERATION_PREFIX}ep.GetSiteType`,
  loginTicket: `${OPERATION_PREFIX}user.GetLoginTicket`,
  user: `${OPERATION_PREFIX}user.GetUser`,
  site: `${OPERATION_PREFIX}site.GetSite`,
  meetings: `${OPERATION_PREFIX}ep.LstsummarySession`,
});

const badRequest = (reason) => failure(reason, EXCEPTION.badRequest);
const loginFailed = () => failure('Authentication failed', EXCEPTION.authenticationFailed, {
  subErrors: [{exceptionId: 'zapi.login_failed', reason: 'The user name, password or ticket is not valid.'}],
});

// By user name, e-mail address or numeric user id.
function userOf(id) { return findUser(id) ?? USERS.find((u) => u.userid === String(id).trim()); }

function namesOf(user) {
  const [first, ...rest] = user.displayName.split(' ');
  return {first, last: rest.join(' ')};
}

// { user } or { failure } for the security context of a request to site siteName.
function authenticate(request, site, siteName, security) {
  let user;
  const tokenElement = childNamed(security, 'tavroAccessToken');
  if (tokenElement) {
    const judged = judgeAccessToken(site, siteName, tokenElement.text.trim());
    noteToken(request.entry, 'envelope', judged);
    if (judged.state !== 'valid') {
      const reason = judged.state === 'expired' ? 'AccessTokenExpired' : 'BadAccessToken';
      return {failure: failure(reason, EXCEPTION.accessTokenExpired)};
    }
    user = findUser(judged.record.user);
  } else {
    const ticket = site.credentials.tickets.get(childText(security, 'sessionTicket'));
    const lapsed = ticket && ticket.createtime + ticket.timetolive * 1000 <= Date.now();
    if (!ticket || ticket.site !== siteName || lapsed) return {failure: loginFailed()};
    user = findUser(ticket.user);
  }
  return userOf(childText(security, 'tavroID')) === user ? {user} : {failure: loginFailed()};
}

function userContent(user) {
  const {first, last} = namesOf(user);
  return [
    xmlElement('use:firstName', first),
    xmlElement('use:lastName', last),
    xmlElement('use:tavroId', user.name),
    xmlElement('use:email', user.email),
    xmlElement('use:userId', user.userid),
    xmlElement('use:phones', [xmlElement('com:phone', ''), xmlElement('com:mobilePhone', '')]),
    xmlElement('use:pager', ''),
    xmlElement('use:timeZoneWithDST', 'GMT 00:00, Greenwich'),
    xmlElement('use:active', 'ACTIVATED'),
    xmlElement('use:expired', 'false'),
    xmlElement('use:gatherHall', 'true'),
    xmlElement('use:learnHall', 'true'),
    xmlElement('use:stageHall', 'false'),
    xmlElement('use:tradeHall', 'false'),
    xmlElement('use:isEnableHVN', 'false'),
    xmlElement('use:languageID', '1'),
  ];
}

function sessionXml(meeting) {
  const host = findUser(meeting.host);
  const {first, last} = namesOf(host);
  return xmlElement('ep:session', [
    xmlElement('ep:sessionKey', meeting.key),
    xmlElement('ep:confName', meeting.name),
    xmlElement('ep:sessionType', '3'),
    xmlElement('ep:serviceType', meeting.service),
    xmlElement('ep:hostTavroID', host.name),
    xmlElement('ep:hostFirstName', first),
    xmlElement('ep:hostLastName', last),
    xmlElement('ep:hostEmail', host.email),
    xmlElement('ep:startTime', formatTime(meeting.start)),
    xmlElement('ep:duration', String(meeting.duration)),
    xmlElement('ep:timeZoneID', '20'),
    xmlElement('ep:listStatus', 'PUBLIC'),
    xmlElement('ep:status', meeting.inProgress ? 'INPROGRESS' : 'NOT_INPROGRESS'),
    xmlElement('ep:passwordReq', 'false'),
    xmlElement('ep:hostJoined', meeting.inProgress ? 'true' : 'false'),
    xmlElement('ep:isAudioOnly', 'false'),
    xmlElement('ep:confID', meeting.confId),
  ]);
}

function meetingList(body, user) {
  const dateScope = childNamed(body, 'dateScope');
  const hostId = childText(body, 'hostTavroID');
  const hostEmail = childText(body, 'hostEmail');
  const host = hostId ? userOf(hostId) : hostEmail ? findUser(hostEmail) : null;
  if ((hostId || hostEmail) && !host) return {failure: failure('Sorry, no record found', EXCEPTION.noRecord)};
  const meetings = findMeetings({
    user: user.name,
    invited: childText(body, 'invited') === 'true',
    host: host?.name ?? null,
    status: childText(body, 'status'),
    services: childrenNamed(childNamed(body, 'serviceTypes'), 'serviceType').map((s) => s.text.trim()),
    from: parseTime(childText(dateScope, 'startDateStart')),
    to: parseTime(childText(dateScope, 'startDateEnd')),
  });
  if (!meetings.length) return {failure: failure('Sorry, no record found', EXCEPTION.noRecord)};
  const count = String(meetings.length);
  return {
    type: 'ep:lstsummarySessionResponse',
    content: [
      ...meetings.map(sessionXml),
      xmlElement(
          'ep:matchingRecords',
          [
            xmlElement('serv:total', count),
            xmlElement('serv:returned', count),
            xmlElement('serv:startFrom', '1'),
          ]),
    ],
  };
}

function siteContent(siteName) {
  return [xmlElement('ns1:siteInstance', [
    xmlElement(
        'ns1:metaData',
        [
          xmlElement('ns1:siteName', siteName),
          xmlElement('ns1:brandName', siteName),
          xmlElement('ns1:pageVersion', 'T33L'),
          xmlElement('ns1:clientVersion', '41.6.1'),
        ]),
    xmlElement(
        'ns1:morvane', [xmlElement('ns1:snaplet', [xmlElement('ns1:allowJoinUnlistMeeting', 'true')])]),
  ])];
}

function answer(operation, body, context) {
  const {site, siteName, profile, user} = context;
  switch (operation) {
    case OPERATIONS.siteType:
      return {type: 'ep:getSiteTypeResponse', content: [xmlElement('ep:siteType', String(profile.siteType))]};
    case OPERATIONS.loginTicket:
      return {
        type: 'use:getLoginTicketResponse',
        content: [xmlElement('use:ticket', site.credentials.issueTicket(siteName, user, profile).ticket)],
      };
    case OPERATIONS.user: {
      const asked = childText(body, 'tavroId');
      const target = asked ? userOf(asked) : user;
      if (!target) return {failure: failure('Corresponding user not found', EXCEPTION.userNotFound)};
      return {type: 'use:getUserResponse', content: userContent(target)};
    }
    case OPERATIONS.site:
      return {type: 'ns1:getSiteResponse', content: siteContent(siteName)};
    case OPERATIONS.meetings:
      return meetingList(body, user);
    default:
      return {failure: badRequest(`The operation "${operation}" is not supported`)};
  }
}

function failAll(count, failed) {
  return serviceMessage(Array.from({length: Math.max(count, 1)}, () => ({failure: failed})));
}

async function xmlService(request, site) {
  let message;
  try {
    message = parseXml(request.body.toString('utf8'));
  } catch (err) {
    if (!(err instanceof XmlError)) throw err;
    return failAll(1, badRequest(`The request is not well-formed XML: ${err.message}`));
  }
  const bodies = childrenNamed(childNamed(message, 'body'), 'bodyContent');
  if (message.name !== 'serv:message' || !bodies.length) {
    return failAll(bodies.length, badRequest('The request is not a service message'));
  }
  const security = descendantNamed(childNamed(message, 'header'), 'securityContext');
  const siteName = childText(security, 'siteName');
  if (!isSiteName(siteName)) return failAll(bodies.length, badRequest('The request names no site'));
  request.entry.site = siteName;
  const profile = site.profiles.resolve(siteName);
  if (profile.status !== 200)
    return {status: profile.status, headers: {'Cache-Control': 'no-store'}, body: ''};
  const operations = bodies.map((b) => b.attributes.get('xsi:type')?.trim() ?? '');
  const context = {site, siteName, profile, user: null};
  if (operations.some((op) => op !== OPERATIONS.siteType)) {
    const signedIn = authenticate(request, site, siteName, security);
    if (signedIn.failure) return failAll(bodies.length, signedIn.failure);
    context.user = signedIn.user;
  }
  return serviceMessage(bodies.map((body, i) => answer(operations[i], body, context)));
}

function addXmlServiceRoutes(table) { return table.add('POST', PATH, xmlService); }

module.exports = {
  addXmlServiceRoutes,
  OPERATIONS,
  PATH
};
