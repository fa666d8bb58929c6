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
#
# The test command must stay under half an hour from a fresh clone on two
# cores. It builds with line tables only (-g1: enough for a backtrace, a
# fifth of the object size of -g, so compiling and linking are cheaper) and
# with the precompiled headers of CMakeLists.txt, and prints at its end the
# wall and CPU time of each phase.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-test}
build=${ZEN_BUILD_DIR:-$here/build}
san_build=${ZEN_SANITIZE_BUILD_DIR:-$here/build-sanitize}
san_tests=${ZEN_SANITIZE_TESTS:-test_platform_db test_common test_gridgraph test_data test_records_exploration test_map_core test_reports_core}

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libgl-dev libvulkan-dev qt6-translations-l10n
  libsqlcipher-dev sqlcipher libzip-dev libpugixml-dev libshp-dev
  unixodbc unixodbc-dev odbc-postgresql odbc-mdbtools mdbtools
  libsodium-dev libproj-dev proj-bin libgeos-dev libboost-dev
  libgtest-dev libgmock-dev
  fonts-noto-cjk xvfb xauth unicode-data libbz2-dev xdotool xclip
  python3 python3-openpyxl libreoffice-calc-nogui gdal-bin python3-pyshp
  postgresql clang libclang-rt-14-dev
)

# Phase timing: `phase NAME command...` runs the command and notes its wall
# time and the CPU time of everything it ran; the table is printed on exit,
# also after a failure.
phase_names=()
phase_wall=()
phase_cpu=()
times_file=$(mktemp)
# Sets cpu_now to the user + system seconds of the finished children: the
# second line of `times`, run in this shell (a subshell would see its own).
cpu_now=0
children_cpu() {
  local t
  times >"$times_file"
  t=$(tail -n 1 "$times_file")
  cpu_now=$(echo "$(to_seconds "${t% *}") $(to_seconds "${t#* }")" | awk '{printf "%.1f", $1 + $2}')
}
to_seconds() { echo "$1" | sed 's/s$//' | awk -Fm '{printf "%.3f", $1 * 60 + $2}'; }
clock() { date +%s.%N; }
phase() {
  local name=$1 t0 c0 rc
  shift
  t0=$(clock)
  children_cpu
  c0=$cpu_now
  # A subshell, so that its commands stop at the first failure.
  set +e
  (
    set -e
    "$@"
  )
  rc=$?
  set -e
  children_cpu
  phase_names+=("$name")
  phase_wall+=("$(awk -v a="$t0" -v b="$(clock)" 'BEGIN {printf "%.1f", b - a}')")
  phase_cpu+=("$(awk -v a="$c0" -v b="$cpu_now" 'BEGIN {printf "%.1f", b - a}')")
  return "$rc"
}
mmss() { awk -v s="$1" 'BEGIN {printf "%d:%04.1f", s / 60, s - int(s / 60) * 60}'; }
print_phases() {
  rm -f "$times_file"
  ((${#phase_names[@]})) || return 0
  local i wall=0 cpu=0
  echo
  echo "Phase times (wall m:s, CPU m:s = user + system of every process):"
  for i in "${!phase_names[@]}"; do
    printf '  %-18s %10s %10s\n' "${phase_names[$i]}" "$(mmss "${phase_wall[$i]}")" "$(mmss "${phase_cpu[$i]}")"
    wall=$(awk -v a="$wall" -v b="${phase_wall[$i]}" 'BEGIN {print a + b}')
    cpu=$(awk -v a="$cpu" -v b="${phase_cpu[$i]}" 'BEGIN {print a + b}')
  done
  printf '  %-18s %10s %10s\n' total "$(mmss "$wall")" "$(mmss "$cpu")"
}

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

run_tests() {
  # Tests that need a registration server share one throw-away PostgreSQL (ctest fixture).
  (cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")
}

san_regex() {
  # shellcheck disable=SC2086
  [ "$san_tests" = all ] || echo "^($(echo $san_tests | tr ' ' '|'))\$"
}

build_sanitized() {
  # -O1 -g1: the sanitizers need no more, and the second build costs half as much.
  cmake -S "$here" -B "$san_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" -DZEN_SANITIZE=ON
  if [ "$san_tests" = all ]; then
    cmake --build "$san_build" -j"$(nproc)"
  else
    # zen_program_files: the side files the tests open from the program folder.
    # shellcheck disable=SC2086
    cmake --build "$san_build" -j"$(nproc)" --target zen_program_files $san_tests
  fi
}

run_sanitized_tests() {
  local regex
  regex=$(san_regex)
  (
    cd "$san_build"
    export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" ${regex:+-R "$regex"}
  )
}

# The demo's registration databases: a private PostgreSQL server in the build
# folder (in /tmp when run as root and the server's user cannot reach the
# build folder) with the two demo registration databases of
# data/registration, and both links of para.sys pointed at them. When Zenvora
# ends, para.sys is put back as the build made it and the server stops (a
# watchdog stops it also if this shell dies).
demo_registration() {
  local script="$here/tests/support/pg_fixture.sh" dir="$build/demo-registration" old
  for old in "$dir" "$(cat "$build/demo-registration.dir" 2>/dev/null || true)"; do
    if [ -n "$old" ] && [ -f "$old/.zen_pg_fixture" ]; then
      bash "$script" stop "$old" || true
    fi
  done
  if [ "$(id -u)" -eq 0 ] && ! runuser -u postgres -- test -x "$build"; then
    dir=$(mktemp -d "${TMPDIR:-/tmp}/zen-demo-pg.XXXXXX")
  fi
  printf '%s\n' "$dir" >"$build/demo-registration.dir"
  local server session
  if ! server=$(ZEN_PG_OWNER_PID=$$ bash "$script" start "$dir") ||
    ! session=$(bash "$script" session "$dir" demo); then
    echo "The demo's registration databases did not start; the links stay as they are." >&2
    return 0
  fi
  eval "$server"
  eval "$session"
  export ODBCSYSINI ODBCINI
  cp -p "$build/program/para.sys" "$build/demo-para.sys"
  demo_dir=$dir
  local user=${ZEN_PG_USER//\'/\'\'} pw=${ZEN_PG_PASSWORD//\'/\'\'}
  sqlcipher "$build/program/para.sys" "UPDATE 系统参数表 SET
    允许采矿权连接=1, 采矿权连接方式=1, 采矿权数据源名='$ZEN_PG_MINING_DSN',
    采矿权用户名='$user', 采矿权密码='$pw',
    允许探矿权连接=1, 探矿权连接方式=1, 探矿权数据源名='$ZEN_PG_EXPLORATION_DSN',
    探矿权用户名='$user', 探矿权密码='$pw';"
  echo "Registration links: $ZEN_PG_MINING_DSN and $ZEN_PG_EXPLORATION_DSN (PostgreSQL in $dir)"
}

# Tests read the demo plan database as the build generates it; one changed in
# the demo is set aside (not lost) so that the build makes it afresh.
reset_demo_database() {
  local demo="$build/program/demo/示范规划.mdb"
  if [ -f "$demo" ]; then
    mv -f "$demo" "$demo.bak"
    echo "Tests start from a fresh demo plan database; the one used so far is kept as $demo.bak."
  fi
}

case "$mode" in
  demo)
    install_packages
    build_all -DZEN_WERROR=OFF
    demo_dir=""
    demo_registration
    cd "$build/program"
    if [ -z "$demo_dir" ]; then
      exec ./Zenvora
    fi
    trap 'mv -f "$build/demo-para.sys" "$build/program/para.sys"; bash "$here/tests/support/pg_fixture.sh" stop "$demo_dir" || true' EXIT
    ./Zenvora
    ;;
  test)
    trap print_phases EXIT
    phase install install_packages
    reset_demo_database
    # A warning fails the test run; the demo build only shows it.
    phase build build_all -DZEN_WERROR=ON \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
    phase tests run_tests
    if [ "$san_tests" != none ]; then
      phase "sanitized build" build_sanitized
      phase "sanitized tests" run_sanitized_tests
    fi
    ;;
  *)
    echo "usage: $0 demo|test" >&2
    exit 2
    ;;
esac
