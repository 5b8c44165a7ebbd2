#!/bin/bash
# Installs the engines the peer benchmark compares with, when missing:
# sqlite3 (FTS5 with the trigram tokenizer is compiled in Debian's), ripgrep
# and groonga-bin. Benchmark tools only, never a build need of the program.
set -euo pipefail
missing=()
command -v sqlite3 >/dev/null || missing+=(sqlite3)
command -v rg >/dev/null || missing+=(ripgrep)
command -v groonga >/dev/null || missing+=(groonga-bin)
[ "${#missing[@]}" -eq 0 ] && exit 0
if [ "$(id -u)" != 0 ]; then
  echo "missing ${missing[*]}: install them (apt-get install ${missing[*]})" >&2
  exit 1
fi
apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null || {
  apt-get update >/dev/null && apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null; }
