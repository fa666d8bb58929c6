#!/usr/bin/env bash
# Set-up for a fresh Debian 12 machine.
#   scripts/setup.sh demo   install, build, start Zenvora on the demo plan database
#   scripts/setup.sh test   install, build, run every test; then build the
#                           sanitized test programs and run them again
#
# The sanitized run (AddressSanitizer + UndefinedBehaviorSanitizer, in its own
# build folder) covers the layers beneath the windows (the database layer,
# the shared conversions, the grids, the side-file generator) and one window
# program that drives the record frame, the right rows, the mineral dialogs
# and window teardown. The whole suite built twice would not fit half an
# hour on a two-core machine.
# ZEN_SANITIZE_TESTS names other test programs (or "all", or "none").
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-test}
build=${ZEN_BUILD_DIR:-$here/build}
san_build=${ZEN_SANITIZE_BUILD_DIR:-$here/build-sanitize}
san_tests=${ZEN_SANITIZE_TESTS:-test_platform_db test_common test_gridgraph test_data test_records_exploration}

packages=(
  build-essential cmake ninja-build pkg-config ccache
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

# build_all [cmake options]
build_all() {
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$build" -j"$(nproc)"
}

run_sanitized() {
  [ "$san_tests" = none ] && return 0
  # -O1 -g1: the sanitizers need no more, and the second build costs half as much.
  cmake -S "$here" -B "$san_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" -DZEN_SANITIZE=ON
  local regex=""
  if [ "$san_tests" = all ]; then
    cmake --build "$san_build" -j"$(nproc)"
  else
    # zen_program_files: the side files the tests open from the program folder.
    # shellcheck disable=SC2086
    cmake --build "$san_build" -j"$(nproc)" --target zen_program_files $san_tests
    regex="^($(echo $san_tests | tr ' ' '|'))\$"
  fi
  cd "$san_build"
  export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" ${regex:+-R "$regex"}
}

case "$mode" in
  demo)
    install_packages
    build_all -DZEN_WERROR=OFF
    cd "$build/program"
    exec ./Zenvora
    ;;
  test)
    install_packages
    # A warning fails the test run; the demo build only shows it.
    build_all -DZEN_WERROR=ON
    # Tests that need a registration server start a throw-away PostgreSQL of their own.
    (cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")
    run_sanitized
    ;;
  *)
    echo "usage: $0 demo|test" >&2
    exit 2
    ;;
esac
