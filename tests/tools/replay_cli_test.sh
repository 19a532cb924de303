#!/usr/bin/env bash
# The command-line tools end to end: the solver's shortest solutions, fed to pirrowick-replay as
# taps two seconds apart, win the level; a bad command is refused with exit status 2.
# usage: replay_cli_test.sh PIRROWICK_LEVELS PIRROWICK_REPLAY LEVEL.json...
set -euo pipefail
levels_tool=$1
replay_tool=$2
shift 2
for level in "$@"; do
  script=$("$levels_tool" solve "$level" | awk -F'->' '/->/ { t += 2; print t, "tap", $1; t += 2; print t, "tap", $2 }')
  out=$(printf '%s\n' "$script" | "$replay_tool" "$level" --settle 6)
  case "$out" in
    *'"won":true'*) echo "won: $level" ;;
    *) echo "not won: $level: $out" >&2; exit 1 ;;
  esac
done
set +e
err=$(printf '1 tap 0\n2 fly 1\n' | "$replay_tool" "$1" 2>&1 >/dev/null)
status=$?
set -e
if [ "$status" -ne 2 ] || [[ "$err" != *"line 2"* ]]; then
  echo "a bad command gave status $status and: $err" >&2
  exit 1
fi
