#!/usr/bin/env bash
# Runs a test against made-up mail domains under .test: a private DNS server
# (dnsmasq on a loopback address, named in a private /etc/resolv.conf bound over the
# real one in a mount namespace) and tests/fixtures/autoconfig_server.py serving
# configuration files over HTTPS with a certificate of a CA made here. The private
# dovecot's ports stand in for the mail servers. Nothing of the machine changes.
#
# The test gets VELMORA_AUTOCONFIG_PORT, VELMORA_AUTOCONFIG_HTTP_PORT, VELMORA_TLS_CA_FILE
# (this CA and dovecot's), VELMORA_TEST_POP3_PORT, VELMORA_TEST_POP3S_PORT,
# VELMORA_TEST_IMAP_PORT and VELMORA_TEST_IMAPS_PORT.
# Usage: with-mail-domains.sh TEST [ARGS...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
state="${VELMORA_BINARY_DIR:?}/dovecot/state"
value() { sed -n "s/^$1=//p" "$state" 2>/dev/null || true; }
dovecot_ca="$(value ca)"
pop3_port="$(value port)"
pop3s_port="$(value tls_port)"
imap_port="$(value imap_port)"
imaps_port="$(value imaps_port)"
if [ ! -s "$dovecot_ca" ] || [ -z "$pop3_port" ]; then
  echo "with-mail-domains.sh: no dovecot in $state (run through ctest, fixture dovecot)" >&2
  exit 1
fi

work="$(mktemp -d /tmp/velmora-domains.XXXXXX)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf -- "$work"
}
trap cleanup EXIT
cd "$work"

# Names the HTTPS server has a certificate for; autoconfig.plainhttp.test is left out
# on purpose, so HTTPS fails there.
names=(autoconfig.good.test wellknown.test autoconfig.wellknown.test autoconfig.provider.test
       autoconfig.oauth.test autoconfig.slow.test slow.test autoconfig.huge.test huge.test
       autoconfig.malformed.test malformed.test autoconfig.redirect.test
       autoconfig.downgrade.test autoconfig.srv.test srv.test)
san="$(printf 'DNS:%s,' "${names[@]}")"
openssl req -x509 -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
  -subj "/CN=Velmora test domains CA" -keyout ca.key -out ca.crt \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign" 2>/dev/null
openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
  -subj /CN=autoconfig.good.test -keyout server.key -out server.csr 2>/dev/null
printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' \
  "${san%,}" >leaf.ext
openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 2 \
  -extfile leaf.ext -out server.crt 2>/dev/null
cat ca.crt "$dovecot_ca" >trust.pem

python3 "$here/../fixtures/autoconfig_server.py" server.crt server.key "$pop3_port" \
  "$pop3s_port" ports &
pids+=($!)

# Every name under .test that is not listed is NXDOMAIN at once (--local).
records=(
  --host-record=autoconfig.plainhttp.test,127.0.0.1
  --host-record=pop.probe.test,127.0.0.1
  --host-record=imap.probe.test,127.0.0.1
  --srv-host=_pop3s._tcp.srv.test,localhost,"$pop3s_port",0,0
  --srv-host=_pop3._tcp.srvplain.test,localhost,"$pop3_port",0,0
  --srv-host=_imap._tcp.srvplain.test,localhost,"$imap_port",0,0
  --srv-host=_pop3s._tcp.slow.test,localhost,"$pop3s_port",0,0
  --srv-host=_pop3s._tcp.huge.test,localhost,"$pop3s_port",0,0
  --srv-host=_pop3s._tcp.malformed.test,localhost,"$pop3s_port",0,0
  --mx-host=hosted.test,mx1.provider.test,10
)
for n in "${names[@]}"; do records+=(--host-record="$n",127.0.0.1); done

# A loopback address of its own, so tests of other trees can run at the same time.
dns=""
for _ in 1 2 3 4 5; do
  addr="127.53.$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1))"
  dnsmasq --no-daemon --keep-in-foreground --conf-file=/dev/null --no-resolv --no-hosts \
    --local=/test/ --bind-interfaces --listen-address="$addr" --port=53 \
    --pid-file="$work/dnsmasq.pid" --log-facility=- --quiet-dhcp "${records[@]}" \
    >dnsmasq.log 2>&1 &
  pid=$!
  sleep 0.3
  if kill -0 "$pid" 2>/dev/null; then
    pids+=("$pid")
    dns="$addr"
    break
  fi
done
if [ -z "$dns" ]; then
  echo "with-mail-domains.sh: dnsmasq did not start:" >&2
  cat dnsmasq.log >&2
  exit 1
fi
printf 'nameserver %s\noptions timeout:2 attempts:1\n' "$dns" >resolv.conf

for _ in $(seq 100); do [ -s ports ] && break; sleep 0.1; done
if [ ! -s ports ]; then
  echo "with-mail-domains.sh: the configuration server did not start" >&2
  exit 1
fi
read -r https_port http_port <ports

export VELMORA_AUTOCONFIG_PORT="$https_port" VELMORA_AUTOCONFIG_HTTP_PORT="$http_port"
export VELMORA_TLS_CA_FILE="$work/trust.pem"
export VELMORA_TEST_POP3_PORT="$pop3_port" VELMORA_TEST_POP3S_PORT="$pop3s_port"
export VELMORA_TEST_IMAP_PORT="$imap_port" VELMORA_TEST_IMAPS_PORT="$imaps_port"
inner='mount --bind "$0" /etc/resolv.conf && "$@"'
status=0
# shellcheck source=tests/net/mount-namespace.sh
. "$here/mount-namespace.sh"
unshare_private bash -c "$inner" "$work/resolv.conf" "$@" || status=$?
exit "$status"
