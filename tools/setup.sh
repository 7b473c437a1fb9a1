#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the windowed game need, once.
# Called by every make target; quiet when everything is already there.
set -euo pipefail

PACKAGES=(
  cmake g++ make pkg-config
  clang libclang-rt-dev
  libbullet-dev librecast-dev libglm-dev nlohmann-json3-dev
  libsdl2-dev libepoxy-dev libstb-dev libfontconfig-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev python3 gnuplot-nox
  xvfb xauth libgl1-mesa-dri x11-utils imagemagick sox
  valgrind
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "setup: missing packages. Run:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
