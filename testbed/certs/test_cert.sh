# shellcheck shell=bash
# The test certificate: one self-signed server certificate for localhost, 127.0.0.1 and 127.0.0.2
# (the addresses also as DNS names, which is what WinINet under Wine matches), and a second pair of
# the same shape that nothing trusts. Source this file; it only defines functions.
#
#   make_test_cert DIR        makes DIR/test-cert.pem, DIR/test-key.pem, DIR/untrusted-cert.pem and
#                             DIR/untrusted-key.pem unless they are there, and exports KX_TEST_CERT,
#                             KX_TEST_KEY, KX_UNTRUSTED_CERT and KX_UNTRUSTED_KEY
#   test_cert_spki_hash CERT  the base64 SHA-256 of the certificate's public key, as a browser's
#                             list of trusted keys takes it
#   install_test_cert CERT INSTALLER
#                             adds CERT to the current user's Root store of $WINEPREFIX with the
#                             Windows program INSTALLER (install_root_cert.exe), once per prefix and
#                             certificate

# One pair: KEY and CERT, valid for ten years. A separate CA would need a revocation list that Wine
# could fetch, so the server certificate is its own trust anchor.
_kx_make_cert_pair() {
  local cert="$1" key="$2" name="$3" work
  work="$(mktemp -d)" || return 1
  cat >"$work/req.cnf" <<CNF
[req]
distinguished_name = dn
x509_extensions = ext
prompt = no
[dn]
CN = localhost
O = kxSSO testbed
OU = $name
[ext]
basicConstraints = critical, CA:TRUE
keyUsage = critical, digitalSignature, keyEncipherment, keyCertSign
extendedKeyUsage = serverAuth
subjectKeyIdentifier = hash
subjectAltName = DNS:localhost, DNS:127.0.0.1, DNS:127.0.0.2, IP:127.0.0.1, IP:127.0.0.2
CNF
  if ! openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days 3650 -config "$work/req.cnf" \
    -keyout "$work/key.pem" -out "$work/cert.pem" >"$work/openssl.log" 2>&1; then
    cat "$work/openssl.log" >&2
    rm -rf "$work"
    return 1
  fi
  chmod 600 "$work/key.pem"
  # The key first: a certificate that exists has its key beside it.
  mv -f "$work/key.pem" "$key" && mv -f "$work/cert.pem" "$cert"
  local rc=$?
  rm -rf "$work"
  return $rc
}

make_test_cert() {
  local dir="${1:?make_test_cert needs a folder}"
  mkdir -p "$dir" || return 1
  # Under a lock: runs that start together must end up with one pair each, not halves of two.
  (
    flock 9 || exit 1
    [ -s "$dir/test-cert.pem" ] && [ -s "$dir/test-key.pem" ] ||
      _kx_make_cert_pair "$dir/test-cert.pem" "$dir/test-key.pem" "trusted" || exit 1
    [ -s "$dir/untrusted-cert.pem" ] && [ -s "$dir/untrusted-key.pem" ] ||
      _kx_make_cert_pair "$dir/untrusted-cert.pem" "$dir/untrusted-key.pem" "untrusted" || exit 1
  ) 9>"$dir/.lock" || return 1
  export KX_TEST_CERT="$dir/test-cert.pem" KX_TEST_KEY="$dir/test-key.pem"
  export KX_UNTRUSTED_CERT="$dir/untrusted-cert.pem" KX_UNTRUSTED_KEY="$dir/untrusted-key.pem"
}

test_cert_spki_hash() {
  local cert="${1:?test_cert_spki_hash needs a certificate}"
  openssl x509 -in "$cert" -noout -pubkey | openssl pkey -pubin -outform der |
    openssl dgst -sha256 -binary | openssl base64 -A
}

install_test_cert() {
  local cert="${1:?install_test_cert needs a certificate}" installer="${2:?install_test_cert needs install_root_cert.exe}"
  : "${WINEPREFIX:?install_test_cert needs WINEPREFIX}"
  local fingerprint marker
  fingerprint="$(openssl x509 -in "$cert" -noout -fingerprint -sha256 | sed 's/.*=//; s/://g')" || return 1
  marker="$WINEPREFIX/.kx-root-cert-$fingerprint"
  [ -f "$marker" ] && return 0
  [ -f "$installer" ] || { echo "install_test_cert: $installer is not built" >&2; return 1; }
  wine "$installer" "$(winepath -w "$cert" 2>/dev/null)" </dev/null || return 1
  touch "$marker"
}
