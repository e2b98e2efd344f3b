#!/usr/bin/env bash
# A throwaway PostgreSQL 15 cluster for the server's tests, in a folder of its own, on 127.0.0.1.
#   pg_cluster.sh start DIR      makes and starts it; prints its URL
#   pg_cluster.sh psql DIR SQL   runs SQL, prints rows as a|b|c
#   pg_cluster.sh stop DIR       stops it (the folder is the caller's to remove)
# PostgreSQL refuses to run as root: as root the cluster belongs to the "postgres" user (made by
# Debian's package) or else "nobody".
set -euo pipefail
cmd=$1
dir=$2
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -x "$bin/initdb" ] || { echo "pg_cluster: PostgreSQL is not installed (scripts/install-deps)" >&2; exit 1; }
as=()
if [ "$(id -u)" = 0 ]; then
  user=postgres
  id postgres > /dev/null 2>&1 || user=nobody
  as=(runuser -u "$user" --)
fi
case $cmd in
  start)
    mkdir -p "$dir"
    [ ${#as[@]} -gt 0 ] && chown "${as[2]}" "$dir"
    "${as[@]}" "$bin/initdb" -D "$dir/data" -U zx -A trust -E UTF8 --no-sync > "$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log" >&2; exit 1; }
    for _ in $(seq 1 20); do
      port=$((20000 + RANDOM % 30000))
      if "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
          -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories=$dir -c fsync=off -c max_connections=200" \
          start > /dev/null 2>&1; then
        echo "$port" > "$dir/port"
        "$bin/psql" -h 127.0.0.1 -p "$port" -U zx -d postgres -Atq -c "CREATE DATABASE zx" > /dev/null
        echo "postgresql://zx@127.0.0.1:$port/zx"
        exit 0
      fi
    done
    cat "$dir/server.log" >&2
    exit 1
    ;;
  psql)
    PGOPTIONS='-c client_min_messages=warning' "$bin/psql" -h 127.0.0.1 -p "$(cat "$dir/port")" -U zx -d zx -Atq -c "$3"
    ;;
  stop)
    [ -d "$dir/data" ] && "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop > /dev/null 2>&1 || true
    ;;
esac
