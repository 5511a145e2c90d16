#!/usr/bin/env bash
# A private PostgreSQL server for the history tests.
#   pg_server.sh start STATE    initdb into a new temporary folder, start on a Unix socket in
#                               it and on 127.0.0.1 at a free port; write STATE (KEY=VALUE lines)
#   pg_server.sh restart STATE  start the same server again (after a test killed it)
#   pg_server.sh stop STATE     stop it by its process id and remove the folder
# initdb and the server refuse to run as root: as root they run as Debian's postgres account.
# Two login roles with random passwords, kept only in a password file (0600) that the tests
# hand to libpq through PGPASSFILE: kalmira (may create databases) and kalmira_guest (no
# rights anywhere but connecting to the database kalmira_locked).
set -euo pipefail

cmd=${1:?start, restart or stop}
state=${2:?state file}

pg_bin() {
  local d
  d=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -n "$d" ] && [ -x "$d/initdb" ] || { echo "pg_server.sh: no PostgreSQL server installed (Debian package postgresql)" >&2; exit 1; }
  echo "$d"
}

as_pg() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

value() { [ -f "$state" ] && sed -n "s/^$1=//p" "$state" | head -n 1 || true; }

# A killed postmaster's parent is init, which may take its time to reap it: a zombie is gone.
alive() { [ -n "$1" ] && kill -0 "$1" 2>/dev/null && [ "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)" != Z ]; }

server_pid() { [ -f "$1/data/postmaster.pid" ] && head -n 1 "$1/data/postmaster.pid" || true; }

start_on() {  # dir port -> 0 when up
  local dir=$1 port=$2 bin
  bin=$(pg_bin)
  as_pg "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 -s \
    -o "-p $port -c listen_addresses=127.0.0.1 -c unix_socket_directories=$dir" start >/dev/null 2>&1
}

stop_dir() {
  local dir=$1 pid n=0
  pid=$(server_pid "$dir")
  if alive "$pid"; then
    kill -QUIT "$pid" 2>/dev/null || true  # immediate shutdown: the folder goes anyway
    while alive "$pid" && [ $n -lt 200 ]; do sleep 0.1; n=$((n + 1)); done
    alive "$pid" && kill -KILL "$pid" 2>/dev/null || true
  fi
  case "$dir" in /tmp/kalmira-pg.*) rm -rf "$dir" ;; esac
}

case "$cmd" in
start)
  # A server left by an interrupted run goes first.
  old=$(value DIR)
  [ -n "$old" ] && stop_dir "$old"
  mkdir -p "$(dirname "$state")"
  bin=$(pg_bin)
  dir=$(mktemp -d /tmp/kalmira-pg.XXXXXX)
  chmod 0755 "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
  as_pg "$bin/initdb" -D "$dir/data" -U postgres -E UTF8 --no-locale --auth-local=trust \
    --auth-host=scram-sha-256 >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
  # A test server: no waiting on the disk (a killed server keeps what the kernel has), room
  # for eight hosts and a few tests at once. KALMIRA_PG_DURABLE=1 keeps the disk waits, for
  # benchmarks that should see what a real server costs.
  if [ "${KALMIRA_PG_DURABLE:-0}" != 1 ]; then
    printf 'fsync = off\nfull_page_writes = off\n' >>"$dir/data/postgresql.conf"
  fi
  printf 'shared_buffers = 16MB\nmax_connections = 60\n' >>"$dir/data/postgresql.conf"
  port=""
  for _ in $(seq 1 20); do
    try=$((20000 + RANDOM % 30000))
    if start_on "$dir" "$try"; then port=$try; break; fi
  done
  [ -n "$port" ] || { tail -n 20 "$dir/server.log" >&2; stop_dir "$dir"; exit 1; }
  pw=$(head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n')
  guest=$(head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n')
  as_pg "$bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir" -p "$port" -U postgres -d postgres >/dev/null <<EOF
CREATE ROLE kalmira LOGIN CREATEDB PASSWORD '$pw';
CREATE ROLE kalmira_guest LOGIN PASSWORD '$guest';
CREATE DATABASE kalmira OWNER kalmira;
CREATE DATABASE kalmira_locked;
EOF
  umask 077
  printf '127.0.0.1:%s:*:kalmira:%s\n127.0.0.1:%s:*:kalmira_guest:%s\n' "$port" "$pw" "$port" "$guest" >"$dir/pgpass"
  [ "$(id -u)" -eq 0 ] && chown root: "$dir/pgpass"
  {
    echo "DIR=$dir"
    echo "PORT=$port"
    echo "BIN=$bin"
    echo "PGPASSFILE=$dir/pgpass"
    echo "URI=postgresql://kalmira@127.0.0.1:$port/kalmira"
    echo "PID=$(server_pid "$dir")"
  } >"$state"
  ;;
restart)
  dir=$(value DIR)
  port=$(value PORT)
  [ -n "$dir" ] || { echo "pg_server.sh: no server in $state" >&2; exit 1; }
  pid=$(value PID) n=0
  while alive "$pid" && [ $n -lt 150 ]; do sleep 0.1; n=$((n + 1)); done
  alive "$pid" && { echo "pg_server.sh: the server $pid is still running" >&2; exit 1; }
  # The lock file of a dead postmaster whose pid is not yet reaped would stop the start.
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && rm -f "$dir/data/postmaster.pid"
  # Its backends notice the death and leave their shared memory within moments.
  up=0
  for _ in $(seq 1 40); do
    if start_on "$dir" "$port"; then up=1; break; fi
    sleep 0.25
  done
  [ $up -eq 1 ] || { tail -n 20 "$dir/server.log" >&2; exit 1; }
  sed -i "s/^PID=.*/PID=$(server_pid "$dir")/" "$state"
  ;;
stop)
  dir=$(value DIR)
  [ -n "$dir" ] && stop_dir "$dir"
  rm -f "$state"
  ;;
*)
  echo "pg_server.sh: start, restart or stop" >&2
  exit 64
  ;;
esac
