# shellcheck shell=bash
# The test site for ./dev and for anyone who wants it in a shell. Source this file; it defines:
#
#   make_test_cert DIR      the test certificate, once per folder (testbed/certs/test_cert.sh)
#   install_test_cert CERT INSTALLER
#                           CERT into the Root store of $WINEPREFIX (testbed/certs/test_cert.sh)
#   test_cert_spki_hash CERT
#   start_site              starts testbed/site/server.js in the background with $KX_TEST_CERT and
#                           $KX_TEST_KEY (and the untrusted pair when make_test_cert made one),
#                           waits for its ready line and exports KX_SITE_URL (the site's origin:
#                           a site URL is "$KX_SITE_URL/acme"), KX_IDP_URL and KX_UNTRUSTED_SITE_URL.
#                           With KX_IDP_LOGIN_HOST (the module's identity-provider login host) the
#                           site also answers under that name, and KX_BROWSER_HOST_MAP tells the
#                           browser stand-ins to reach that name at the site's port
#   stop_site               ends the site that start_site started, and waits for it
#
# Ports: KX_SITE_PORT (8443), KX_IDP_PORT (8444), KX_UNTRUSTED_PORT (8445); 0 picks free ones. The
# site's output goes to $KX_SITE_LOG (default $KX_BUILD/site.log). The site also ends by itself
# when the shell that started it has gone.

_KX_SITE_TESTBED="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=../certs/test_cert.sh
source "$_KX_SITE_TESTBED/certs/test_cert.sh"

KX_SITE_PID=""
KX_SITE_READY_SECONDS="${KX_SITE_READY_SECONDS:-30}"

start_site() {
  : "${KX_TEST_CERT:?start_site needs KX_TEST_CERT (run make_test_cert first)}"
  : "${KX_TEST_KEY:?start_site needs KX_TEST_KEY (run make_test_cert first)}"
  if [ -n "$KX_SITE_PID" ]; then
    echo "start_site: the site runs already (process $KX_SITE_PID)" >&2
    return 1
  fi
  local log="${KX_SITE_LOG:-${KX_BUILD:-${TMPDIR:-/tmp}}/site.log}"
  local args=(--port "${KX_SITE_PORT:-8443}" --idp-port "${KX_IDP_PORT:-8444}"
    --cert "$KX_TEST_CERT" --key "$KX_TEST_KEY" --parent "$$")
  [ -z "${KX_IDP_LOGIN_HOST:-}" ] || args+=(--login-host "$KX_IDP_LOGIN_HOST")
  if [ -n "${KX_UNTRUSTED_CERT:-}" ] && [ -n "${KX_UNTRUSTED_KEY:-}" ]; then
    args+=(--untrusted-port "${KX_UNTRUSTED_PORT:-8445}" --untrusted-cert "$KX_UNTRUSTED_CERT"
      --untrusted-key "$KX_UNTRUSTED_KEY")
  fi
  mkdir -p "$(dirname "$log")" || return 1
  local fifo
  fifo="$(mktemp -u "${TMPDIR:-/tmp}/kx-site-ready.XXXXXX")"
  mkfifo -m 600 "$fifo" || return 1
  # The ready line comes through the FIFO, so that this waits for the line itself, not a while.
  node "$_KX_SITE_TESTBED/site/server.js" "${args[@]}" >"$fifo" 2>>"$log" </dev/null &
  KX_SITE_PID=$!
  local line=""
  read -r -t "$KX_SITE_READY_SECONDS" line <"$fifo" || true
  rm -f "$fifo"
  case "$line" in
    "ready "*) ;;
    *)
      echo "start_site: the test site did not start; the end of $log:" >&2
      tail -n 5 "$log" >&2
      stop_site
      return 1
      ;;
  esac
  local word
  for word in $line; do
    case "$word" in
      site=*) export KX_SITE_URL="${word#site=}" ;;
      idp=*) export KX_IDP_URL="${word#idp=}" ;;
      untrusted=*) export KX_UNTRUSTED_SITE_URL="${word#untrusted=}" ;;
    esac
  done
  if [ -n "${KX_IDP_LOGIN_HOST:-}" ]; then
    export KX_BROWSER_HOST_MAP="${KX_IDP_LOGIN_HOST%%:*}=127.0.0.1:${KX_SITE_URL##*:}"
  fi
}

stop_site() {
  if [ -n "$KX_SITE_PID" ]; then
    kill "$KX_SITE_PID" 2>/dev/null || true
    wait "$KX_SITE_PID" 2>/dev/null || true
  fi
  KX_SITE_PID=""
  unset KX_SITE_URL KX_IDP_URL KX_UNTRUSTED_SITE_URL KX_BROWSER_HOST_MAP
}
