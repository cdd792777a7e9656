#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Sentrel need.
# Does nothing when they are all present already.
set -euo pipefail

packages=(
    cmake g++ ninja-build pkgconf ccache
    qt6-base-dev libqt6sql6-sqlite libqt6opengl6-dev qt6-charts-dev qt6-multimedia-dev qt6-httpserver-dev qt6-websockets-dev
    qt6-svg-dev qtkeychain-qt6-dev libzip-dev zipcmp zipmerge ziptool libcurl4-openssl-dev zlib1g-dev
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good libsecret-1-0 famfamfam-flag-png
    xvfb xauth trayer imagemagick sox python3-pyftpdlib gnome-keyring dbus-daemon dbus-x11 libsecret-tools pulseaudio
    fonts-dejavu-core clang-format clang-14 libclang-rt-14-dev
    php-cli nodejs python3-openssl openssl
    g++-mingw-w64-x86-64 desktop-file-utils appstream dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
run_root=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "Please run as root or install sudo" >&2; exit 1; }
    run_root=(sudo)
fi
"${run_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${run_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
