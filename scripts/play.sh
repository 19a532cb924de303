#!/usr/bin/env bash
# Starts the game for local play: the reference back-end (once it is built) and the desktop window.
set -euo pipefail
build_dir="${1:-build}"
cd "$(dirname "$0")/.."

if [ ! -x "$build_dir/app/pirrowick" ]; then
  echo "play: the desktop front end is not built yet ($build_dir/app/pirrowick is missing)" >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display found (DISPLAY and WAYLAND_DISPLAY are unset); the game needs a desktop session" >&2
  exit 1
fi

server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT

if [ -x "$build_dir/server/pirrowick-server" ] && [ -x scripts/start-server.sh ]; then
  server_pid="$(scripts/start-server.sh "$build_dir")"
  # How the game reaches that server: development mode, its address, its certificate (server/README.md).
  # shellcheck source=/dev/null
  . "$build_dir/server-data/play.env"
fi

"$build_dir/app/pirrowick"
