#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Vantrel needs.
# Safe to run again: packages already present are left alone.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-image-formats-plugins qt6-translations-l10n shared-mime-info libgl-dev
  libgtest-dev libgmock-dev
  ffmpeg mediainfo libmediainfo-dev
  libcurl4-gnutls-dev libicu-dev libssl-dev libarchive-dev
  libavformat-dev libavcodec-dev libavutil-dev
  libx11-dev libxtst-dev libfontconfig-dev
  xdg-utils fonts-wqy-microhei fonts-dejavu-core
  xvfb xauth openbox
  python3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
