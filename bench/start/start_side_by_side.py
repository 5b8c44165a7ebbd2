#!/usr/bin/python3
"""The start of a whole process, side by side in one run: tamvex-cli
without arguments (it writes its usage and ends) and a search on a kept
index, for a build before and after a change, beside a Qt Core program that
does nothing (tamvex_bench_emptycore) and the sqlite3 shell's `select 1`.

    start_side_by_side.py --before CLI --after CLI --empty PROGRAM
                          [--runs N] [--query TERM] [--pause S] FOLDER...

FOLDER is a collection with a kept index for each build, in the order
before, after (one folder serves both when the index format is the same).
The processes are spawned in turn, one of each a round, N rounds (default
41) after one warm-up round; each line gives the median and the quartiles
in milliseconds. --pause sleeps S seconds before each process, as a
reader's search comes after a pause, its caches cold. The rows of the two
searches must be the same, byte for byte. Standard library only.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time


def timed(argv):
    start = time.perf_counter()
    subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return (time.perf_counter() - start) * 1e3


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--before", required=True)
    parser.add_argument("--after", required=True)
    parser.add_argument("--empty", required=True)
    parser.add_argument("--runs", type=int, default=41)
    parser.add_argument("--query", default="七端")
    parser.add_argument("--pause", type=float, default=0.0)
    parser.add_argument("folders", nargs="+")
    args = parser.parse_args()
    before_folder = args.folders[0]
    after_folder = args.folders[-1]
    database = os.path.join(after_folder, "jst.mdb")

    def search(cli, folder):
        return [cli, "search", "--program-folder", folder, args.query]

    rows = [subprocess.run(search(cli, folder), capture_output=True).stdout
            for cli, folder in ((args.before, before_folder), (args.after, after_folder))]
    if rows[0] != rows[1]:
        sys.exit("the two builds give other rows for %s" % args.query)

    commands = [
        ("tamvex-cli, no arguments (usage)", "before", [args.before]),
        ("tamvex-cli, no arguments (usage)", "after", [args.after]),
        ("tamvex-cli search «%s», kept index" % args.query, "before", search(args.before, before_folder)),
        ("tamvex-cli search «%s», kept index" % args.query, "after", search(args.after, after_folder)),
        ("empty Qt Core program", "", [args.empty]),
        ("sqlite3 DB 'select 1'", "", ["sqlite3", database, "select 1"]),
    ]
    times = [[] for _ in commands]
    for round_ in range(args.runs + 1):
        for i, (_, _, argv) in enumerate(commands):
            time.sleep(args.pause)
            elapsed = timed(argv)
            if round_ > 0:
                times[i].append(elapsed)
    print("%d rows for «%s»; medians of %d, processes in turn, %.1f s pause before each; load average %.2f at the end"
          % (rows[1].count(b"\n"), args.query, args.runs, args.pause, os.getloadavg()[0]))
    print("| process | build | median ms | q1 ms | q3 ms |")
    print("|---|---|---:|---:|---:|")
    for (name, build, _), t in zip(commands, times):
        q = statistics.quantiles(t, n=4)
        print("| %s | %s | %.2f | %.2f | %.2f |" % (name, build, statistics.median(t), q[0], q[2]))


if __name__ == "__main__":
    main()
