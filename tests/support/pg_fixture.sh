#!/usr/bin/env bash
# Throw-away PostgreSQL server with an ODBC data source, for tests.
#
#   pg_fixture.sh start [DIR]   start a server in DIR (a new temporary folder when
#                               omitted) and print its settings as shell exports
#   pg_fixture.sh stop DIR      stop the server of DIR and remove DIR
#   pg_fixture.sh session DIR TAG
#                               databases of one user of the server (a test
#                               program): an empty one and the two registration
#                               databases, copied from the server's templates, and
#                               a private ODBC file naming them; prints exports
#   pg_fixture.sh end-session DIR TAG
#                               drops that user's databases
#   pg_fixture.sh start-shared FILE / stop-shared FILE
#                               one server for a whole test run (ctest fixture):
#                               FILE holds the server's folder
#
# Usage from a shell:
#   eval "$(tests/support/pg_fixture.sh start)"
#   ... ODBCINI/ODBCSYSINI now name private files; DSN $ZEN_PG_DSN works ...
#   tests/support/pg_fixture.sh stop "$ZEN_PG_DIR"
#
# Nothing system-wide is touched: the cluster, its socket and the ODBC files
# live in DIR. The server listens on 127.0.0.1 on a free port and asks for a
# password there (scram-sha-256). Run as root, the server runs as "postgres".
# The registration databases are loaded from data/registration/*.sql (or
# $ZEN_REG_SQL_DIR) into template databases once per server; each session
# gets its own copies, so test programs running at once never share a table.
set -euo pipefail

die() {
  echo "pg_fixture: $*" >&2
  exit 1
}

find_pg_bin() {
  if [ -n "${ZEN_PG_BIN:-}" ] && [ -x "$ZEN_PG_BIN/initdb" ]; then
    echo "$ZEN_PG_BIN"
    return
  fi
  if [ -x /usr/lib/postgresql/15/bin/initdb ]; then
    echo /usr/lib/postgresql/15/bin
    return
  fi
  local d
  for d in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
    if [ -x "$d/initdb" ]; then
      echo "$d"
      return
    fi
  done
  die "no PostgreSQL server binaries found (install postgresql)"
}

# Runs a command as the server's owner.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

port_in_use() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

find_driver() {
  local name=$1 d
  for d in /usr/lib/x86_64-linux-gnu/odbc /usr/lib/aarch64-linux-gnu/odbc /usr/lib/*/odbc \
    /usr/lib/odbc /usr/local/lib /usr/lib64; do
    if [ -f "$d/$name" ]; then
      echo "$d/$name"
      return
    fi
  done
  echo "$name"
}

start() {
  local dir=${1:-}
  if [ -z "$dir" ]; then
    dir=$(mktemp -d "${TMPDIR:-/tmp}/zen-pg.XXXXXX")
  fi
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  touch "$dir/.zen_pg_fixture"
  local bin
  bin=$(find_pg_bin)
  if [ "$(id -u)" -eq 0 ]; then
    id postgres >/dev/null 2>&1 || die "user postgres is missing (install postgresql)"
    chown postgres "$dir"
    chmod 0755 "$dir"
    as_owner test -w "$dir" || die "$dir is not reachable for user postgres"
  fi
  mkdir -p "$dir/sock" "$dir/odbc"
  [ "$(id -u)" -eq 0 ] && chown postgres "$dir/sock"

  local superpw userpw pwfile
  superpw=$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')
  userpw="Zen-$(head -c 9 /dev/urandom | od -An -tx1 | tr -d ' \n')"
  pwfile="$dir/.superpw"
  (umask 077 && printf '%s\n' "$superpw" >"$pwfile")
  [ "$(id -u)" -eq 0 ] && chown postgres "$pwfile"

  as_owner "$bin/initdb" -D "$dir/data" -U postgres --pwfile="$pwfile" --encoding=UTF8 \
    --no-locale --auth-local=trust --auth-host=scram-sha-256 --no-sync \
    >"$dir/initdb.log" 2>&1 || {
    cat "$dir/initdb.log" >&2
    die "initdb failed"
  }
  rm -f "$pwfile"

  local port="" try
  for try in 1 2 3 4 5 6 7 8; do
    port=$((20000 + (RANDOM * 32768 + RANDOM) % 40000))
    port_in_use "$port" && continue
    if as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$dir/sock -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=120 -c shared_buffers=32MB -c dynamic_shared_memory_type=mmap" \
      start >/dev/null 2>&1; then
      break
    fi
    port=""
    as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  done
  [ -n "$port" ] || {
    cat "$dir/server.log" >&2 || true
    die "the server did not start"
  }

  local user=zen_reg database=zen_reg dsn=ZenRegistration
  as_owner "$bin/psql" -X -q -h "$dir/sock" -p "$port" -U postgres -d postgres \
    -v ON_ERROR_STOP=1 >/dev/null <<SQL || die "creating the user and database failed"
CREATE ROLE $user LOGIN PASSWORD '$userpw';
CREATE DATABASE $database OWNER $user ENCODING 'UTF8' TEMPLATE template0;
CREATE DATABASE zen_tpl_mining OWNER $user ENCODING 'UTF8' TEMPLATE template0;
CREATE DATABASE zen_tpl_exploration OWNER $user ENCODING 'UTF8' TEMPLATE template0;
SQL
  local sqldir=${ZEN_REG_SQL_DIR:-$(cd "$(dirname "$0")/../../data/registration" && pwd)} kind
  for kind in mining exploration; do
    [ -f "$sqldir/$kind.sql" ] || die "$sqldir/$kind.sql is missing"
    # Loaded as the user, who thus owns the tables of every copy.
    as_owner "$bin/psql" -X -q -h "$dir/sock" -p "$port" -U "$user" -d "zen_tpl_$kind" \
      -v ON_ERROR_STOP=1 -f - >/dev/null <"$sqldir/$kind.sql" || die "loading $kind.sql failed"
  done

  local uni ansi mdb
  uni=$(find_driver psqlodbcw.so)
  ansi=$(find_driver psqlodbca.so)
  mdb=$(find_driver libmdbodbc.so)
  cat >"$dir/odbc/odbcinst.ini" <<INI
[PostgreSQL Unicode]
Description=PostgreSQL ODBC driver (Unicode version)
Driver=$uni
Debug=0
CommLog=0

[PostgreSQL ANSI]
Description=PostgreSQL ODBC driver (ANSI version)
Driver=$ansi
Debug=0
CommLog=0

[MDBTools]
Description=MDBTools Driver
Driver=$mdb
INI
  # System data sources stay empty; the DSN is a user data source.
  : >"$dir/odbc/odbc.ini"
  cat >"$dir/odbc/user-odbc.ini" <<INI
[$dsn]
Description=Registration database of the tests
Driver=PostgreSQL Unicode
Servername=127.0.0.1
Port=$port
Database=$database
SSLmode=disable
BoolsAsChar=0
Debug=0
CommLog=0
INI

  printf '%s\n' "$sqldir" >"$dir/sqldir"
  cat >"$dir/env.sh" <<ENV
export ZEN_PG_DIR='$dir'
export ZEN_PG_BIN='$bin'
export ZEN_PG_HOST=127.0.0.1
export ZEN_PG_PORT=$port
export ZEN_PG_SOCKET_DIR='$dir/sock'
export ZEN_PG_DATABASE=$database
export ZEN_PG_USER=$user
export ZEN_PG_PASSWORD='$userpw'
export ZEN_PG_DSN=$dsn
export ODBCSYSINI='$dir/odbc'
export ODBCINI='$dir/odbc/user-odbc.ini'
ENV
  chmod 0600 "$dir/env.sh"
  # When the owning test process dies without stopping the server, a watchdog does it.
  if [ -n "${ZEN_PG_OWNER_PID:-}" ]; then
    local self
    self="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
    setsid bash -c 'while kill -0 "$1" 2>/dev/null; do sleep 1; done
      if [ -d "$3" ]; then bash "$2" stop "$3"; fi' pg-watchdog "$ZEN_PG_OWNER_PID" "$self" "$dir" \
      </dev/null >/dev/null 2>&1 &
  fi
  cat "$dir/env.sh"
}

stop() {
  local dir=${1:-}
  [ -n "$dir" ] || die "usage: $0 stop DIR"
  [ -f "$dir/.zen_pg_fixture" ] || die "$dir is not a fixture folder"
  local bin
  bin=$(find_pg_bin)
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w -t 30 stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
}

# Runs SQL as the superuser on the server of DIR (settings from its env.sh).
superuser_sql() {
  local dir=$1 db=$2
  # shellcheck disable=SC1091
  (. "$dir/env.sh" && as_owner "$ZEN_PG_BIN/psql" -X -q -h "$ZEN_PG_SOCKET_DIR" -p "$ZEN_PG_PORT" \
    -U postgres -d "$db" -v ON_ERROR_STOP=1 >/dev/null)
}

session() {
  local dir=${1:-} tag=${2:-}
  [ -f "$dir/env.sh" ] || die "$dir holds no running server"
  [[ "$tag" =~ ^[a-z0-9_]+$ ]] || die "session tag must be lower-case letters, digits, _"
  # shellcheck disable=SC1091
  . "$dir/env.sh"
  local base="zen_reg_$tag" mining="zen_ck_$tag" expl="zen_tk_$tag"
  superuser_sql "$dir" postgres <<SQL || die "creating the session's databases failed"
SET client_min_messages = warning;
DROP DATABASE IF EXISTS $base;
DROP DATABASE IF EXISTS $mining;
DROP DATABASE IF EXISTS $expl;
CREATE DATABASE $base OWNER $ZEN_PG_USER ENCODING 'UTF8' TEMPLATE template0;
CREATE DATABASE $mining OWNER $ZEN_PG_USER TEMPLATE zen_tpl_mining;
CREATE DATABASE $expl OWNER $ZEN_PG_USER TEMPLATE zen_tpl_exploration;
SQL
  local sdir="$dir/sessions/$tag"
  mkdir -p "$sdir"
  local name db
  : >"$sdir/user-odbc.ini"
  for pair in "$ZEN_PG_DSN:$base" "ZenRegMining:$mining" "ZenRegExploration:$expl"; do
    name=${pair%%:*}
    db=${pair#*:}
    cat >>"$sdir/user-odbc.ini" <<INI
[$name]
Description=Registration database of the tests
Driver=PostgreSQL Unicode
Servername=127.0.0.1
Port=$ZEN_PG_PORT
Database=$db
SSLmode=disable
BoolsAsChar=0
Debug=0
CommLog=0

INI
  done
  cat <<ENV
export ZEN_PG_DATABASE=$base
export ZEN_PG_MINING_DSN=ZenRegMining
export ZEN_PG_MINING_DATABASE=$mining
export ZEN_PG_EXPLORATION_DSN=ZenRegExploration
export ZEN_PG_EXPLORATION_DATABASE=$expl
export ODBCINI='$sdir/user-odbc.ini'
ENV
}

end_session() {
  local dir=${1:-} tag=${2:-}
  [ -f "$dir/env.sh" ] || return 0
  [[ "$tag" =~ ^[a-z0-9_]+$ ]] || die "session tag must be lower-case letters, digits, _"
  superuser_sql "$dir" postgres <<SQL || true
DROP DATABASE IF EXISTS zen_reg_$tag WITH (FORCE);
DROP DATABASE IF EXISTS zen_ck_$tag WITH (FORCE);
DROP DATABASE IF EXISTS zen_tk_$tag WITH (FORCE);
SQL
  rm -rf "$dir/sessions/$tag"
}

# One server for a test run: ctest runs this as the setup of its fixture.
# The watchdog ends the server with the run (its parent) if the cleanup
# never comes.
start_shared() {
  local file=${1:-}
  [ -n "$file" ] || die "usage: $0 start-shared FILE"
  stop_shared "$file"
  if [ -n "${ZEN_TEST_NO_PG:-}" ]; then
    echo "ZEN_TEST_NO_PG is set: no server" >&2
    return 0
  fi
  local dir
  dir=$(mktemp -d "${TMPDIR:-/tmp}/zen-pg.XXXXXX")
  ZEN_PG_OWNER_PID=$PPID start "$dir" >/dev/null
  printf '%s\n' "$dir" >"$file"
  echo "PostgreSQL for this test run: $dir"
}

stop_shared() {
  local file=${1:-} dir
  [ -n "$file" ] || die "usage: $0 stop-shared FILE"
  [ -f "$file" ] || return 0
  dir=$(cat "$file")
  rm -f "$file"
  if [ -n "$dir" ] && [ -f "$dir/.zen_pg_fixture" ]; then
    stop "$dir"
  fi
}

case "${1:-}" in
  start) start "${2:-}" ;;
  stop) stop "${2:-}" ;;
  session) session "${2:-}" "${3:-}" ;;
  end-session) end_session "${2:-}" "${3:-}" ;;
  start-shared) start_shared "${2:-}" ;;
  stop-shared) stop_shared "${2:-}" ;;
  *)
    echo "usage: $0 start [DIR] | stop DIR | session DIR TAG | end-session DIR TAG | start-shared FILE | stop-shared FILE" >&2
    exit 2
    ;;
esac
