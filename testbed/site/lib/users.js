'use strict';
// The people who can sign in at the identity provider and at the sites' own forms. Test data only.

const USERS = Object.freeze([
  Object.freeze({
    name: 'alice',
    password: 'alice-pass-1',
    email: 'alice@acme.example',
    userid: '100201',
    displayName: 'Alice Archer',
    site: 'acme',
  }),
  Object.freeze({
    name: 'bob',
    password: 'bob-pass-2',
    email: 'bob@acme.example',
    userid: '100202',
    displayName: 'Bob Baker',
    site: 'acme',
  }),
]);

// By user name or e-mail address, ignoring letter case.
function findUser(login) {
  const key = String(login || '').trim().toLowerCase();
  return USERS.find((u) => u.name === key || u.email === key);
}

// The user when the password is theirs, else undefined.
function checkPassword(login, password) {
  const user = findUser(login);
  return user && user.password === password ? user : undefined;
}

module.exports = {
  USERS,
  findUser,
  checkPassword
};
