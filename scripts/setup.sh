#!/usr/bin/env bash
# Set-up for a fresh Debian 12 machine.
#   scripts/setup.sh demo   install, build, start Zenvora on the demo plan database
#   scripts/setup.sh test   install, build, run every test
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-test}
build=${ZEN_BUILD_DIR:-$here/build}

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libvulkan-dev qt6-translations-l10n
  libsqlcipher-dev sqlcipher libzip-dev libpugixml-dev libshp-dev
  unixodbc unixodbc-dev odbc-postgresql odbc-mdbtools mdbtools
  libsodium-dev libproj-dev proj-bin libgeos-dev
  libgtest-dev libgmock-dev
  fonts-noto-cjk xvfb xauth unicode-data libbz2-dev xdotool xclip
  python3 python3-openpyxl libreoffice-calc-nogui
  postgresql clang libclang-rt-14-dev
)

install_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    local sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

build_all() {
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$build" -j"$(nproc)"
}

case "$mode" in
  demo)
    install_packages
    build_all
    cd "$build/program"
    exec ./Zenvora
    ;;
  test)
    install_packages
    build_all
    # Tests that need a registration server start a throw-away PostgreSQL of their own.
    cd "$build"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
    ;;
  *)
    echo "usage: $0 demo|test" >&2
    exit 2
    ;;
esac
