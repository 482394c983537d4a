#!/usr/bin/env bash
# Runs a test with test authorities installed in the system's trust store as
# update-ca-certificates leaves them (a file, its hash link, and the bundle), in a
# private mount namespace: a copy of /etc/ssl/certs is bound over it, so nothing of
# the machine changes. Qt reads the fixed system folders, not SSL_CERT_DIR.
#
# Installed: the private dovecot's CA and a "store" CA made here. Also made here,
# in $VELMORA_TRUST_DIR: a second CA that is not installed, a server certificate
# it signed, an expired one the store CA signed, and a self-signed one.
# Usage: with-system-ca.sh TEST [ARGS...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
state="${VELMORA_BINARY_DIR:?}/dovecot/state"
dovecot_ca="$(sed -n 's/^ca=//p' "$state" 2>/dev/null || true)"
if [ ! -s "$dovecot_ca" ]; then
  echo "with-system-ca.sh: no dovecot CA in $state (run through ctest, fixture dovecot)" >&2
  exit 1
fi

work="$(mktemp -d /tmp/velmora-trust.XXXXXX)"
trap 'rm -rf -- "$work"' EXIT
cd "$work"

key() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:prime256v1 -out "$1" 2>/dev/null; }
authority() { # name
  key "$1.key"
  openssl req -x509 -new -key "$1.key" -days 30 -subj "/CN=Velmora test $1" -out "$1.crt" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"
}
server() { # name ca not-before not-after
  key "$1.key"
  openssl req -new -key "$1.key" -subj /CN=localhost -out "$1.csr"
  openssl ca -batch -config ca.cnf -cert "$2.crt" -keyfile "$2.key" -extensions leaf \
    -startdate "$3" -enddate "$4" -in "$1.csr" -out "$1.crt" -notext 2>/dev/null
}
stamp() { date -u +%Y%m%d%H%M%SZ -d "$1"; }

authority store-ca
authority second-ca
mkdir db
: >db/index
echo 01 >db/serial
cat >ca.cnf <<'CNF'
[ca]
default_ca = test
[test]
database = db/index
serial = db/serial
new_certs_dir = db
default_md = sha256
policy = names
unique_subject = no
[names]
commonName = supplied
[leaf]
subjectAltName = DNS:localhost,IP:127.0.0.1
basicConstraints = CA:FALSE
extendedKeyUsage = serverAuth
CNF
server expired store-ca 20200101000000Z 20200201000000Z
server second-server second-ca "$(stamp '-1 day')" "$(stamp '+30 days')"
key self.key
openssl req -x509 -new -key self.key -days 30 -subj /CN=localhost \
  -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" -out self.crt

store="$work/certs"
cp -a /etc/ssl/certs/. "$store/"
cp -- "$dovecot_ca" "$store/velmora-test-dovecot.pem"
cp store-ca.crt "$store/velmora-test-store.pem"
cat -- "$dovecot_ca" store-ca.crt >>"$store/ca-certificates.crt"
openssl rehash "$store" 2>/dev/null

export VELMORA_TRUST_DIR="$work"
unset VELMORA_TLS_CA_FILE
inner='mount --bind "$0" /etc/ssl/certs && exec "$@"'
# shellcheck source=tests/net/mount-namespace.sh
. "$here/mount-namespace.sh"
status=0
unshare_private bash -c "$inner" "$store" "$@" || status=$?
exit "$status"
