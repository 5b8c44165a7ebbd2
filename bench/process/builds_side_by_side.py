#!/usr/bin/python3
"""Two builds of tamvex-cli side by side on the suite's queries: is any
query slower than before by more than the run-to-run spread?

    builds_side_by_side.py --before CLI --after CLI --suite-bin PATH
                           [--runs N] [--work DIR] CORPUS_DIR

Each build gets a folder of its own under --work (default
/tmp/tamvex-builds/NAME) holding a symbolic link to the corpus's jst.mdb
and the index that build writes (`tamvex-cli index`; the two formats may
differ), and a third folder without an index for the scans. For every
query the suite picks (tamvex_bench_suite --queries, from the after
build's index) the two `tamvex-cli search` processes run in turn, order
flipped each round, medians of N (default 5) after one warm-up each, with
the index and without. "spread" is the larger of the two builds' ranges
(slowest less fastest run); a query is "slower" when after's median exceeds
before's by more than that. Standard library only.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time


def timed(argv):
    start = time.perf_counter()
    code = subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
    return (time.perf_counter() - start) * 1e3, code


def folder(work, name, db):
    path = os.path.join(work, name)
    os.makedirs(path, exist_ok=True)
    link = os.path.join(path, "jst.mdb")
    if os.path.lexists(link):
        os.remove(link)
    os.symlink(db, link)
    return path


def compare(before, after, runs):
    """Medians and ranges of the two commands, alternating."""
    timed(before)
    timed(after)
    walls = ([], [])
    for i in range(runs):
        for k in ((0, 1) if i % 2 == 0 else (1, 0)):
            walls[k].append(timed((before, after)[k])[0])
    return [(statistics.median(w), max(w) - min(w)) for w in walls]


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--before", required=True)
    parser.add_argument("--after", required=True)
    parser.add_argument("--suite-bin", required=True)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--work")
    parser.add_argument("corpus")
    args = parser.parse_args(argv)
    corpus = os.path.abspath(args.corpus)
    name = os.path.basename(corpus.rstrip("/"))
    work = os.path.abspath(args.work or os.path.join("/tmp/tamvex-builds", name))
    db = os.path.join(corpus, "jst.mdb")
    clis = {"before": os.path.abspath(args.before), "after": os.path.abspath(args.after)}
    folders = {k: folder(work, k, db) for k in clis}
    scan = folder(work, "scan", db)
    for k, cli in clis.items():
        if timed([cli, "index", "--program-folder", folders[k]])[1] != 0:
            print("%s: tamvex-cli index failed" % k)
            return 1
    out = subprocess.run([args.suite_bin, "--queries", folders["after"]], capture_output=True, check=True).stdout
    queries = [line.split("\t")[1:] for line in out.decode("utf-8").splitlines() if line.count("\t") == 2]
    print("| query | path | before ms | after ms | after/before | spread ms | slower beyond the spread |")
    print("|---|---|---:|---:|---:|---:|---|")
    slower = 0
    for label, box in queries:
        for path in ("index", "scan"):
            command = {k: [cli, "search", "--program-folder", folders[k] if path == "index" else scan, box]
                       for k, cli in clis.items()}
            (b, b_range), (a, a_range) = compare(command["before"], command["after"], args.runs)
            spread = max(b_range, a_range)
            beyond = a - b > spread
            slower += beyond
            print("| %s «%s» | %s | %.1f | %.1f | %.2fx | %.1f | %s |" % (label, box, path, b, a, a / b, spread,
                                                                       "yes" if beyond else "no"))
    print("\n%d of %d query runs slower beyond the spread; %s, medians of %d" % (slower, 2 * len(queries), name,
                                                                               args.runs))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
