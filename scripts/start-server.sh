#!/usr/bin/env bash
# Starts the reference back-end for local play in the background and prints its process id.
#   scripts/start-server.sh [build_dir]
# Makes what it needs on first use, all under <build_dir>/server-data/ (git-ignored): a certificate
# for 127.0.0.1 and localhost (renewed when it has less than a day left), the SQLite store and the
# server's log. It also writes <build_dir>/server-data/play.env, the settings with which the game
# reaches this server (sourced by scripts/play.sh). The secrets file is shared with the game
# (scripts/ensure-secrets.sh makes it).
#   PIRROWICK_SERVER_PORT   port to listen on (default 5001, the development server's)
#   PIRROWICK_SECRETS_FILE  the secrets file (default <repo>/secrets/pirrowick-secrets.json)
# Exits 0 once the server answers; otherwise prints why (with the end of its log) and exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build}"
server="$build_dir/server/pirrowick-server"
port="${PIRROWICK_SERVER_PORT:-5001}"
data="$build_dir/server-data"
secrets="${PIRROWICK_SECRETS_FILE:-$PWD/secrets/pirrowick-secrets.json}"

fail() {
  echo "start-server: $*" >&2
  exit 1
}

[ -x "$server" ] || fail "$server is missing: build first (make build)"
command -v openssl >/dev/null || fail "openssl is missing (scripts/install-deps.sh installs it)"
PIRROWICK_SECRETS_FILE="$secrets" scripts/ensure-secrets.sh
mkdir -p "$data"
chmod 700 "$data"

cert="$data/cert.pem"
key="$data/key.pem"
if [ ! -s "$cert" ] || [ ! -s "$key" ] || ! openssl x509 -in "$cert" -noout -checkend 86400 >/dev/null 2>&1; then
  (
    umask 077
    openssl req -x509 -newkey rsa:2048 -nodes -keyout "$key.new" -out "$cert.new" -days 30 \
      -subj "/CN=127.0.0.1" -addext "subjectAltName=IP:127.0.0.1,DNS:localhost" >/dev/null 2>&1
  ) || fail "openssl could not make the local certificate"
  mv "$key.new" "$key"
  mv "$cert.new" "$cert"
fi

log="$data/server.log"
port_file="$data/port"
rm -f "$port_file"
"$server" --cert "$cert" --key "$key" --database "$data/pirrowick-server.db" --secrets "$secrets" \
  --port "$port" --port-file "$port_file" </dev/null >>"$log" 2>&1 &
pid=$!

# Up to 20 s: the server writes the port file once it listens; then a connection must go through.
for _ in $(seq 200); do
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "start-server: the server stopped at start-up; the end of $log:" >&2
    tail -n 20 "$log" >&2
    exit 1
  fi
  if [ -s "$port_file" ] && (exec 3<>"/dev/tcp/127.0.0.1/$(cat "$port_file")") 2>/dev/null; then
    bound="$(cat "$port_file")"
    ca_file="$(cd "$data" && pwd)/cert.pem"
    cat >"$data/play.env" <<ENV
# Written by scripts/start-server.sh: how the game reaches the local server.
export PIRROWICK_DEVELOPMENT=1
export PIRROWICK_SERVER_URL_DEVELOPMENT=https://127.0.0.1:$bound/
export PIRROWICK_CA_FILE=$ca_file
export PIRROWICK_SECRETS_FILE=$secrets
export PIRROWICK_GAME_ICON_URL_TEMPLATE=https://127.0.0.1:$bound/assets/images/gameicons/
ENV
    echo "$pid"
    exit 0
  fi
  sleep 0.1
done
kill "$pid" 2>/dev/null || true
fail "the server did not answer within 20 s; see $log"
