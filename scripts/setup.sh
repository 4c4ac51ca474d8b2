#!/usr/bin/env bash
# Installs the Debian packages the game builds against, when any is missing: with --tests, also
# those only the tests, benchmarks and fuzz targets need. play.sh runs it bare, test.sh with
# --tests; safe to run again (it only installs what is absent).
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libbullet-dev librecast-dev libsqlite3-dev nlohmann-json3-dev libglm-dev
  libsdl2-dev libstb-dev libfontconfig-dev fonts-dejavu-core libopenal-dev libepoxy-dev
  libgl1-mesa-dri libegl-mesa0 libglx-mesa0
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  appstream desktop-file-utils
  xvfb xauth
  clang-14 libclang-rt-14-dev
)

case "${1:-}" in
  "") ;;
  --tests) packages+=("${test_packages[@]}") ;;
  *)
    echo "usage: scripts/setup.sh [--tests]" >&2
    exit 64
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "setup: these packages are missing and sudo is not available: ${missing[*]}" >&2
    echo "setup: install them as root, then run this command again" >&2
    exit 1
  fi
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
