#!/bin/bash
# Builds the benchmarks, writes the corpora (never committed), runs the
# library suite and the whole-process benchmark, then prints the goal table.
#   bash bench/run.sh [--scale GB] [--peers] [BUILD_DIR] [CORPUS_DIR]
# --scale 0.05 makes a quick run; the default is a 1 GB big corpus. --peers
# also runs the peer benchmark (bench/peers: FTS5, Groonga, ripgrep) on the
# big corpus, whose builds take minutes. The figures of the run are kept as
# JSON in BUILD_DIR/bench-results; the goal table reads peers.json and
# window.json there when present.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
scale=1
peers=no
if [ "${1:-}" = "--scale" ]; then scale="$2"; shift 2; fi
if [ "${1:-}" = "--peers" ]; then peers=yes; shift; fi
build="${1:-$here/../build-bench}"
corpora="${2:-$build/corpora}"
results="$build/bench-results"

# Tools the benchmarks compare against, installed here only (not a build need).
missing=()
command -v sqlite3 >/dev/null || missing+=(sqlite3)
command -v rg >/dev/null || missing+=(ripgrep)
if [ "${#missing[@]}" -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "missing ${missing[*]}: install them (apt-get install ${missing[*]})" >&2
    exit 1
  fi
fi

if (cd "$here" && npm ci --no-audit --no-fund >/dev/null 2>&1 || npm install --no-audit --no-fund >/dev/null 2>&1); then
  echo "chinese-poetry installed in bench/node_modules"
else
  echo "chinese-poetry could not be installed: the synthetic Zipf corpus stands in for the real text"
fi

# Two cores at most: the machine is shared.
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))
cmake -S "$here/.." -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$jobs" --target tamvex_bench_suite tamvex_bench_mark like_bench tamvex_bench_variants tamvex_bench_extended tamvex_bench_parallels tamvex_bench_window tamvex-cli >/dev/null
/usr/bin/python3 "$here/suite/make_corpus.py" --scale "$scale" "$corpora"

echo
echo "Machine: $(nproc) cores, $(awk '/MemTotal/ {printf "%.0f GB RAM", $2 / 1048576}' /proc/meminfo)"
lscpu | awk 'NR <= 15'  # awk reads all of it: no broken pipe
echo "$(sqlite3 --version | cut -d' ' -f1-2 | sed 's/^/SQLite /'), $(rg --version | head -n 1)"
echo
dirs=()
for name in poetry zipf poetry-big zipf-big; do
  [ -f "$corpora/$name/jst.mdb" ] && dirs+=("$corpora/$name")
done
mkdir -p "$results"
"$build/bench/suite/tamvex_bench_suite" --json "$results/suite.json" "${dirs[@]}"

echo
echo "## Variant searches against the exact ones"
echo
"$build/bench/variants/tamvex_bench_variants" "$build/tamvex" "${dirs[@]}"

echo
echo "## Extended queries: NEAR against the plain all-terms query"
echo
"$build/bench/extended/tamvex_bench_extended" "$build/tamvex/tamvex-cli" "${dirs[@]}"

# Whole processes on the big corpus (the last one written).
big="${dirs[${#dirs[@]}-1]}"
echo
echo "## Whole processes: tamvex-cli search against the sqlite3 shell"
echo
/usr/bin/python3 "$here/process/bench_processes.py" --cli "$build/tamvex/tamvex-cli" \
  --suite-json "$results/suite.json" --json "$results/process.json" "$big"

echo
echo "## Parallel passages: edited copies planted into a copy of the big corpus"
echo
"$build/bench/parallels/tamvex_bench_parallels" "$build/tamvex/tamvex-cli" "$big" "$build/parallels-work"

# The distribution of a frequent and a rare term (its default terms are the
# poetry corpus's words).
stats_dir="$corpora/poetry-big"
[ -f "$stats_dir/jst.mdb" ] || stats_dir="$big"
echo
echo "## Whole processes: tamvex-cli stats"
echo
/usr/bin/python3 "$here/stats/bench_stats.py" --cli "$build/tamvex/tamvex-cli" --json "$results/stats.json" "$stats_dir"

if [ "$peers" = yes ]; then
  bash "$here/peers/install.sh"
  echo
  echo "## Peers: FTS5, Groonga and ripgrep beside tamvex-cli"
  echo
  /usr/bin/python3 "$here/peers/bench_peers.py" --cli "$build/tamvex/tamvex-cli" \
    --suite-bin "$build/bench/suite/tamvex_bench_suite" --work "$build/peers-work" --json "$results/peers.json" "$big"
fi

echo
echo "## The main window: the reader's input to the page"
echo
# The suite's frequent character of the big corpus; on the display there is
# (Xvfb), else offscreen; the window writes its index and pages into a copy.
term=$(/usr/bin/python3 -c 'import json, sys
c = [c for c in json.load(open(sys.argv[1]))["corpora"] if c["name"] == sys.argv[2]]
q = [q for q in (c[0]["queries"] if c else []) if q["label"] == "1 term, 1 char, frequent"]
print(q[0]["box"] if q else "風")' "$results/suite.json" "$(basename "$big")")
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-$([ -n "${DISPLAY:-}" ] && echo xcb || echo offscreen)}" \
  "$build/bench/window/tamvex_bench_window" --runs 3 --term "$term" --json "$results/window.json" "$big" "$build/window-work"

echo
echo "## Goals"
echo
/usr/bin/python3 "$here/summary/goal_table.py" --suite "$results/suite.json" --process "$results/process.json" \
  --peers "$results/peers.json" --window "$results/window.json"
