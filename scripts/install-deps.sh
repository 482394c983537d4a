#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Runs as root or as a normal user (sudo only for apt-get).
set -euo pipefail

PKGS=(
  g++ cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-svg-dev
  libsodium-dev qtkeychain-qt6-dev
  dovecot-core dovecot-pop3d openssl
  gnome-keyring dbus dbus-x11 libsecret-tools
  libbenchmark-dev clang-14 libclang-rt-14-dev clang-tidy-14 clang-format-14
  libgmime-3.0-dev libgsasl-dev libre2-dev libicu-dev
  desktop-file-utils appstream man-db librsvg2-bin file dpkg-dev
  python3 xvfb xauth fonts-dejavu-core netbase
)

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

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
