#!/usr/bin/python3
"""Whole scans without an index against SQLite's built-in LIKE, side by side.

    scan_side_by_side.py [--runs N] --cli PATH [--cli PATH...] DIR TERM

DIR holds jst.mdb (and no kept index in DIR/tmp: the search scans). Each
`tamvex-cli search --program-folder DIR TERM` given (two builds compare a
change) runs in turn with the sqlite3 shell running SQLite's LIKE on the
statement tamvex-cli prints, order flipped each round, standard output to
/dev/null, after one warm-up each. Prints each one's median wall and CPU
milliseconds (user + system, from wait4) and LIKE's time over it. Standard
library only.
"""

import argparse
import glob
import os
import statistics
import subprocess
import sys
import time


def run(argv):
    """(wall ms, cpu ms, exit code) of one child."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    return (time.perf_counter() - start) * 1e3, (usage.ru_utime + usage.ru_stime) * 1e3, os.waitstatus_to_exitcode(status)


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--cli", action="append", required=True, help="a tamvex-cli (give two to compare builds)")
    parser.add_argument("dir")
    parser.add_argument("term")
    args = parser.parse_args(argv)
    folder = os.path.abspath(args.dir)
    if glob.glob(os.path.join(folder, "tmp", "tamvex-index-*")):
        print("%s/tmp holds a kept index: the search would not scan" % folder)
        return 1
    sql = subprocess.run([args.cli[0], "statement", args.term], capture_output=True, check=True).stdout
    sql = sql.decode("utf-8").split("\n", 2)[2].strip()
    commands = [("tamvex-cli %d" % (i + 1) if len(args.cli) > 1 else "tamvex-cli",
                 [os.path.abspath(c), "search", "--program-folder", folder, args.term]) for i, c in enumerate(args.cli)]
    commands.append(("SQLite LIKE", ["sqlite3", "-readonly", os.path.join(folder, "jst.mdb"), sql]))
    for _, command in commands:
        run(command)
    times = {name: [] for name, _ in commands}
    for i in range(args.runs):
        for name, command in (commands if i % 2 == 0 else commands[::-1]):
            times[name].append(run(command))
    like_wall = statistics.median(t[0] for t in times["SQLite LIKE"])
    like_cpu = statistics.median(t[1] for t in times["SQLite LIKE"])
    print("| process | wall ms | CPU ms | LIKE/it (wall) | LIKE/it (CPU) | exit codes |")
    print("|---|---:|---:|---:|---:|---|")
    for name, _ in commands:
        wall = statistics.median(t[0] for t in times[name])
        cpu = statistics.median(t[1] for t in times[name])
        print("| %s | %.0f | %.0f | %.2fx | %.2fx | %s |" % (name, wall, cpu, like_wall / wall, like_cpu / cpu,
                                                           sorted({t[2] for t in times[name]})))
    for i, c in enumerate(args.cli):
        print("tamvex-cli %d: %s" % (i + 1, c) if len(args.cli) > 1 else "tamvex-cli: %s" % c)
    print("statement: %s; %s; medians of %d" % (sql, folder, args.runs))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
