#!/usr/bin/env bash
# Makes the secrets file that the game (and the local reference back-end) read at start-up, if it is
# missing: a fresh random cipher pass phrase (60 ASCII letters and digits) and a wallet app secret.
# Idempotent and quiet: an existing valid file is left alone; a malformed one is reported, never replaced.
# The file is private (mode 600) and lives outside version control (secrets/ is git-ignored).
#   PIRROWICK_SECRETS_FILE  where to keep it (default: <repo>/secrets/pirrowick-secrets.json)
set -euo pipefail
cd "$(dirname "$0")/.."
file="${PIRROWICK_SECRETS_FILE:-$PWD/secrets/pirrowick-secrets.json}"

random_text() { # length alphabet
  local out=""
  while [ "${#out}" -lt "$1" ]; do
    out+="$(head -c 512 /dev/urandom | LC_ALL=C tr -dc "$2")"
  done
  printf '%s' "${out:0:$1}"
}

if [ -e "$file" ]; then
  if ! grep -Eq '"cipherPassPhrase"[[:space:]]*:[[:space:]]*"[A-Za-z0-9]{60}"' "$file"; then
    echo "ensure-secrets: $file exists but holds no valid cipherPassPhrase (60 ASCII letters and digits);" \
         "fix or remove it" >&2
    exit 1
  fi
  exit 0
fi

umask 077
mkdir -p "$(dirname "$file")"
tmp="$(mktemp "$(dirname "$file")/.secrets.XXXXXX")"
trap 'rm -f "$tmp"' EXIT
printf '{\n  "cipherPassPhrase": "%s",\n  "walletAppSecret": "%s"\n}\n' \
  "$(random_text 60 'A-Za-z0-9')" "$(random_text 64 'a-f0-9')" > "$tmp"
chmod 600 "$tmp"
mv "$tmp" "$file"
trap - EXIT
