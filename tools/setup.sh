#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Quorvex need.
# Idempotent and quiet when everything is already there.
set -euo pipefail

packages=(
    g++ cmake make pkgconf
    qt6-base-dev qt6-svg-dev qt6-multimedia-dev libfontconfig-dev
    libsndfile1-dev libpulse-dev
    libsqlite3-dev sqlite3
    libx11-dev libxrandr-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xserver-xorg-core xserver-xorg-video-dummy xdotool x11-xserver-utils
    pulseaudio pulseaudio-utils
    fonts-liberation fonts-urw-base35
    fonts-lato fonts-roboto-slab fonts-karmilla
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null | grep -qx installed; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
