#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Runs as root or as a normal user (sudo only for apt-get and the service links).
# The tests and the demo run dovecot's programs on a configuration of their own; Debian's
# package would also enable a system-wide server on every interface that accepts the system's
# logins. That one is left off when it was off before.
set -euo pipefail

PKGS=(
  g++ cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-svg-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
  libsodium-dev qtkeychain-qt6-dev
  dovecot-core dovecot-pop3d dovecot-imapd openssl
  gnome-keyring dbus dbus-x11 libsecret-tools
  libbenchmark-dev clang-14 libclang-rt-14-dev clang-tidy-14 clang-format-14
  libgmime-3.0-dev libgsasl-dev libre2-dev libicu-dev
  desktop-file-utils appstream man-db librsvg2-bin file dpkg-dev
  python3 xvfb xauth fonts-dejavu-core fonts-wqy-microhei netbase dnsmasq-base
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# The system server starts at boot: systemd's links or SysV's start links.
dovecot_enabled() {
  local link
  for link in /etc/systemd/system/multi-user.target.wants/dovecot.service \
    /etc/systemd/system/sockets.target.wants/dovecot.socket /etc/rc[2-5].d/S[0-9][0-9]dovecot; do
    [ -e "$link" ] && return 0
  done
  return 1
}
dovecot_active() {
  if [ -d /run/systemd/system ]; then
    systemctl is-active --quiet dovecot.service dovecot.socket && return 0
  fi
  local pid
  pid="$(cat /run/dovecot/master.pid 2>/dev/null || true)"
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null
}

dovecot_off() {
  echo "install-deps: turning off the system-wide dovecot server the package enabled" \
    "(sudo systemctl enable --now dovecot.service turns it on)"
  if [ -d /run/systemd/system ]; then
    $SUDO systemctl disable --now dovecot.service dovecot.socket
  else
    # No systemd running (a chroot, a container): the links systemctl would remove; apt's
    # record of them stays, so an upgrade keeps the server off.
    $SUDO rm -f /etc/systemd/system/multi-user.target.wants/dovecot.service \
      /etc/systemd/system/sockets.target.wants/dovecot.socket
    if [ -x /etc/init.d/dovecot ]; then
      $SUDO update-rc.d dovecot disable >/dev/null 2>&1 || true
      if dovecot_active; then $SUDO /etc/init.d/dovecot stop >/dev/null || true; fi
    fi
  fi
  if dovecot_enabled || dovecot_active; then
    echo "install-deps: warning: the system-wide dovecot server is still enabled or running" >&2
  fi
}

dovecot_before=off
if installed dovecot-core && { dovecot_enabled || dovecot_active; }; then
  dovecot_before=on
fi
keep_dovecot_off() {
  if [ "$dovecot_before" = off ] && installed dovecot-core &&
    { dovecot_enabled || dovecot_active; }; then
    dovecot_off
  fi
}

missing=()
for p in "${PKGS[@]}"; do
  installed "$p" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  keep_dovecot_off
  exit 0
fi

# Installing dovecot would start the system-wide server; forbid service starts meanwhile.
policy=/usr/sbin/policy-rc.d
made_policy=0
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$policy" >/dev/null
  $SUDO chmod 755 "$policy"
  made_policy=1
fi
cleanup() { if [ "$made_policy" = 1 ]; then $SUDO rm -f "$policy"; fi; }
trap cleanup EXIT

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
keep_dovecot_off
