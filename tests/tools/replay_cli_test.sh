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
# --prefs: the stored state of one run is the next run's start.
prefs=$(mktemp -d)/prefs.db
extra_level=$(grep -l '"extraPole": [1-9]' "$@" | head -n 1 || true)
if [ -n "$extra_level" ]; then
  first=$(printf '1 newpole\n' | "$replay_tool" "$extra_level" --prefs "$prefs" --settle 1)
  second=$(printf '1 newpole\n' | "$replay_tool" "$extra_level" --prefs "$prefs" --settle 1)
  [[ "$first" == *'"newPoleCount":0'* ]] || { echo "free use not spent: $first" >&2; exit 1; }
  [[ "$second" == *'No more poles - calling ad for extra slot'* ]] || { echo "free use not kept: $second" >&2; exit 1; }
  echo "prefs kept across runs: $extra_level"
fi
rm -rf "$(dirname "$prefs")"
set +e
err=$(printf '1 tap 0\n2 fly 1\n' | "$replay_tool" "$1" 2>&1 >/dev/null)
status=$?
set -e
if [ "$status" -ne 2 ] || [[ "$err" != *"line 2"* ]]; then
  echo "a bad command gave status $status and: $err" >&2
  exit 1
fi
