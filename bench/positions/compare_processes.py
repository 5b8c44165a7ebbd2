#!/usr/bin/python3
"""Whole processes before and after an index change, side by side in one run.

    compare_processes.py --before CLI --after CLI [--runs N]
                         --query LABEL=QUERY [--query ...]
                         BEFORE_DIR AFTER_DIR

BEFORE_DIR and AFTER_DIR hold the same collection (jst.mdb), each with the
index its own program keeps (built here with `CLI index` when missing, so
the two formats never meet). Each query runs as `CLI search --program-folder
DIR QUERY` (with --extended when the query holds NEAR/ or BEFORE/),
alternately before and after, after one warm-up of each, standard output
counted and dropped. Both must list the same number of rows. A query may
name a goal in milliseconds for the after column: LABEL=QUERY@GOAL.
Medians of N runs (default 5). Standard library only.
"""

import argparse
import glob
import os
import statistics
import subprocess
import sys
import time


def run(cli, folder, query):
    args = [cli, "search"]
    if "NEAR/" in query or "BEFORE/" in query:
        args.append("--extended")
    args += ["--program-folder", folder, "--", query]
    start = time.perf_counter()
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False)
    elapsed = (time.perf_counter() - start) * 1000
    if done.returncode not in (0, 1):
        sys.exit(f"{cli} search {query!r} failed with {done.returncode}")
    return elapsed, done.stdout.count(b"\n")


def ensure_index(cli, folder):
    if glob.glob(os.path.join(folder, "tmp", "tamvex-index-*.idx")):
        return
    start = time.perf_counter()
    subprocess.run([cli, "index", "--program-folder", folder], stdout=subprocess.DEVNULL, check=True)
    print(f"- index built for {folder} in {time.perf_counter() - start:.1f} s")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--before", required=True)
    parser.add_argument("--after", required=True)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--query", action="append", default=[])
    parser.add_argument("before_dir")
    parser.add_argument("after_dir")
    args = parser.parse_args()
    ensure_index(args.before, args.before_dir)
    ensure_index(args.after, args.after_dir)
    for folder in (args.before_dir, args.after_dir):
        for index in glob.glob(os.path.join(folder, "tmp", "tamvex-index-*.idx")):
            content = os.path.getsize(os.path.join(folder, "jst.mdb"))
            print(f"- {index}: {os.path.getsize(index) / 1e6:.0f} MB ({os.path.getsize(index) / content:.2f}x the file)")
    print()
    print("| query | rows | before ms | after ms | before/after | goal |")
    print("|---|---:|---:|---:|---:|---|")
    for given in args.query:
        label, _, query = given.partition("=")
        goal = None
        if "@" in query:
            query, _, goal_text = query.rpartition("@")
            goal = float(goal_text)
        run(args.before, args.before_dir, query)
        run(args.after, args.after_dir, query)
        before, after = [], []
        rows_before = rows_after = 0
        for i in range(args.runs):
            pair = [(args.before, args.before_dir, before), (args.after, args.after_dir, after)]
            for cli, folder, into in pair if i % 2 == 0 else reversed(pair):
                ms, rows = run(cli, folder, query)
                into.append(ms)
                if into is before:
                    rows_before = rows
                else:
                    rows_after = rows
        b, a = statistics.median(before), statistics.median(after)
        verdict = "—" if goal is None else ("goal met" if a <= goal else "missed") + f" (≤ {goal:g} ms)"
        if rows_before != rows_after:
            verdict = f"ROWS DIFFER: before {rows_before}, after {rows_after}"
        print(f"| {label} «{query}» | {rows_after} | {b:.1f} | {a:.1f} | {b / a:.1f}x | {verdict} |")


if __name__ == "__main__":
    main()
