#!/usr/bin/python3
"""tamvex-cli stats as whole processes, a frequent and a rare term.

    bench_stats.py --cli PATH [--runs N] [--frequent TERM] [--rare TERM]
                   [--json FILE] COLLECTION_DIR

COLLECTION_DIR holds jst.mdb (a folder make_corpus.py writes; the term index
is made there first with `tamvex-cli index`, which keeps one that fits). Each term's
`tamvex-cli stats --program-folder DIR TERM` runs alternately with
`tamvex-cli search` of the same term, standard output to /dev/null, after
one warm-up of each (wall time, and stats' own processor time) (warm page cache, the folder sizes kept). Medians of N
runs (default 7). Goals: a frequent term (about 100,000 records) within
1 s, a rare one within 50 ms, on 1 GB of content. The defaults suit the
poetry corpus: 春風 (about 92,000 of its 315,000 records at 1 GB) and 饕餮
(under 500). Prints a markdown table with "goal met" or "missed"; --json
writes the figures. Standard library only.
"""

import argparse
import json
import os
import statistics
import subprocess
import time

GOALS_MS = {"frequent": 1000.0, "rare": 50.0}


def timed(command):
    """Wall and processor (user + system) milliseconds, and the exit code."""
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = (time.perf_counter() - start) * 1000.0
    child.returncode = os.waitstatus_to_exitcode(status)
    return wall, (usage.ru_utime + usage.ru_stime) * 1000.0, child.returncode


def records(cli, folder, term):
    done = subprocess.run([cli, "search", "--program-folder", folder, term], capture_output=True)
    return done.stdout.count(b"\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--frequent", default="春風")
    parser.add_argument("--rare", default="饕餮")
    parser.add_argument("--json")
    parser.add_argument("folder")
    args = parser.parse_args()
    folder = args.folder
    # Made when none is kept or the kept one no longer fits (another file, another build's format).
    subprocess.run([args.cli, "index", "--program-folder", folder], check=True, stderr=subprocess.DEVNULL)
    content_gb = os.path.getsize(os.path.join(folder, "jst.mdb")) / 1e9
    rows = []
    for kind, term in (("frequent", args.frequent), ("rare", args.rare)):
        stats = [args.cli, "stats", "--program-folder", folder, term]
        search = [args.cli, "search", "--program-folder", folder, term]
        timed(stats), timed(search)  # warm-up: page cache, folder sizes kept
        stats_ms, stats_cpu, search_ms = [], [], []
        for _ in range(args.runs):
            ms, cpu, code = timed(stats)
            if code != 0:
                raise SystemExit("tamvex-cli stats %s ended with %d" % (term, code))
            stats_ms.append(ms)
            stats_cpu.append(cpu)
            search_ms.append(timed(search)[0])
        median = statistics.median(stats_ms)
        rows.append({"kind": kind, "term": term, "records": records(args.cli, folder, term),
                     "stats_ms": round(median, 1), "stats_cpu_ms": round(statistics.median(stats_cpu), 1),
                     "search_ms": round(statistics.median(search_ms), 1),
                     "goal_ms": GOALS_MS[kind], "met": median <= GOALS_MS[kind]})
    small = content_gb < 0.9
    load = os.getloadavg()[0]
    print("Database %.2f GB%s; medians of %d runs, whole processes; load average %.1f on %d cores" %
          (content_gb, " (goals are set for 1 GB)" if small else "", args.runs, load, os.cpu_count()))
    print()
    print("| term | records | stats ms | stats processor ms | search ms | goal | |")
    print("|---|---:|---:|---:|---:|---:|---|")
    for row in rows:
        print("| %s (%s) | %d | %.1f | %.1f | %.1f | ≤ %d ms | %s%s |" %
              (row["term"], row["kind"], row["records"], row["stats_ms"], row["stats_cpu_ms"], row["search_ms"],
               row["goal_ms"], "goal met" if row["met"] else "missed", " (small corpus)" if small else ""))
    if load > os.cpu_count():
        print()
        print("The machine was busy (load above its cores): wall times are longer than on an idle one; "
              "the processor time is what the process itself took.")
    if args.json:
        with open(args.json, "w", encoding="utf-8") as out:
            json.dump({"database_gb": content_gb, "runs": args.runs, "rows": rows}, out, ensure_ascii=False, indent=1)


if __name__ == "__main__":
    main()
