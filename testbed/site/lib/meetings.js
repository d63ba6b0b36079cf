'use strict';
// The meetings that every site lists, the same for each: their times are set around the moment
// they are asked for, in GMT (time zone 20, which the meeting-list requests ask for).
//
//   1000001  "Weekly planning"     alice hosts, bob invited, in progress since 30 minutes
//   1000002  "Design review"       bob hosts, alice invited, in two hours
//   1000003  "Quarterly results"   alice hosts, nobody invited, tomorrow

const HOUR_MS = 60 * 60 * 1000;

const MEETINGS = Object.freeze([
  {
    key: '1000001',
    confId: '7100001',
    name: 'Weekly planning',
    host: 'alice',
    invited: ['bob'],
    offsetMs: -HOUR_MS / 2,
    inProgress: true,
    service: 'GatherHall',
    duration: 60
  },
  {
    key: '1000002',
    confId: '7100002',
    name: 'Design review',
    host: 'bob',
    invited: ['alice'],
    offsetMs: 2 * HOUR_MS,
    inProgress: false,
    service: 'GatherHall',
    duration: 45
  },
  {
    key: '1000003',
    confId: '7100003',
    name: 'Quarterly results',
    host: 'alice',
    invited: [],
    offsetMs: 24 * HOUR_MS,
    inProgress: false,
    service: 'LearnHall',
    duration: 90
  },
].map(Object.freeze));

const two = (n) => String(n).padStart(2, '0');

// "MM/DD/YYYY HH:MM:SS" in GMT.
function formatTime(ms) {
  const d = new Date(ms);
  return `${two(d.getUTCMonth() + 1)}/${two(d.getUTCDate())}/${d.getUTCFullYear()} ` +
      `${two(d.getUTCHours())}:${two(d.getUTCMinutes())}:${two(d.getUTCSeconds())}`;
}

// The time of an "MM/DD/YYYY HH:MM:SS" text in GMT, or null.
function parseTime(text) {
  const m = /^(\d{1,2})\/(\d{1,2})\/(\d{4}) (\d{1,2}):(\d{2}):(\d{2})$/.exec(String(text).trim());
  return m ? Date.UTC(+m[3], +m[1] - 1, +m[2], +m[4], +m[5], +m[6]) : null;
}

// filter: { user (who asks), invited (true: meetings the user hosts or is invited to), host (a user
// name: meetings that user hosts), status ("INPROGRESS", "NOT_INPROGRESS" or ''), services (names,
// empty for all), from, to (times or null) }. Returns the meetings with their start times.
function findMeetings(filter, now = Date.now()) {
  return MEETINGS.map((m) => ({...m, start: now + m.offsetMs})).filter((m) => {
    if (filter.invited) {
      if (m.host !== filter.user && !m.invited.includes(filter.user)) return false;
    } else if (filter.host) {
      if (m.host !== filter.host) return false;
    } else if (m.host !== filter.user && !m.invited.includes(filter.user)) {
      return false;
    }
    if (filter.status === 'INPROGRESS' && !m.inProgress) return false;
    if (filter.status === 'NOT_INPROGRESS' && m.inProgress) return false;
    if (filter.services.length && !filter.services.includes(m.service)) return false;
    if (filter.from !== null && m.start < filter.from) return false;
    if (filter.to !== null && m.start > filter.to) return false;
    return true;
  });
}

module.exports = {
  findMeetings,
  formatTime,
  parseTime,
  MEETINGS
};
