#!/usr/bin/python3
"""The goal table of the search benchmarks, from one run's figures.

    goal_table.py --suite SUITE.json [--process PROCESS.json] [--corpus NAME]
                  [--peers PEERS.json] [--window WINDOW.json]

SUITE.json is written by `tamvex_bench_suite --json`, PROCESS.json by
bench/process/bench_processes.py --json. The library rows come from the
suite's poetry-big (or zipf-big, or --corpus); a goal set for 1 GB judged on a
smaller corpus (under 0.9 GB) says so beside its yes or no. PEERS.json
(bench/peers/bench_peers.py --json) and WINDOW.json, where given and present,
add the goals set against the peers (peergoals.py). Standard library only.
"""

import argparse
import json
import os
import statistics
import sys

import peergoals

ONE_GB = 0.9e9  # the 1 GB corpus holds 1.0e9 bytes of content; anything near it counts


def ms(x):
    return "—" if x is None else ("%.2f ms" % x if x < 10 else "%.0f ms" % x)


def met(ok, at_scale=True, why=""):
    """yes/no; a goal set for 1 GB judged on a smaller corpus says so."""
    if ok is None:
        return "n/a" + (": " + why if why else "")
    verdict = "yes" if ok else "no"
    return verdict if at_scale else "%s (%s; the goal is for 1 GB)" % (verdict, why)


class Table:
    def __init__(self):
        self.rows = []

    def add(self, what, measured, goal, verdict):
        self.rows.append((what, measured, goal, verdict))

    def text(self):
        lines = ["| query | measured | goal | goal met |", "|---|---|---|---|"]
        lines += ["| %s | %s | %s | %s |" % row for row in self.rows]
        return "\n".join(lines)


def query(corpus, label):
    for q in corpus.get("queries", []):
        if q["label"] == label:
            return q
    return None


def library_rows(t, c):
    big = c.get("content_bytes", 0) >= ONE_GB
    small = "%.0f MB corpus" % (c.get("content_bytes", 0) / 1e6)
    for label, name in (("1 term, 1 char, frequent", "1 char, frequent"),
                        ("1 term, 2 chars, frequent", "2 chars, frequent"), ("list all", "list all")):
        q = query(c, label)
        if q is None:
            t.add(name, "not measured", "≤ 25 ms", "n/a")
            continue
        t.add("%s «%s» (%d rows)" % (name, q["box"], q["rows"]) if q["box"] else "%s (%d rows)" % (name, q["rows"]),
              "%s (scan %s)" % (ms(q["index_ms"]), ms(q["scan_ms"])), "≤ 25 ms",
              met(q["index_ms"] <= 25, big, small))
    queries = [q for q in c.get("queries", []) if q.get("index_ms") is not None]
    if queries:
        worst = max(queries, key=lambda q: q["index_ms"])
        t.add("any query of the suite (median of each)",
              "up to %s («%s», %s); %d of %d within 25 ms"
              % (ms(worst["index_ms"]), worst["box"], worst["label"],
                 sum(q["index_ms"] <= 25 for q in queries), len(queries)),
              "median ≤ 25 ms each", met(worst["index_ms"] <= 25, big, small))
    first = c.get("first_record_ms")
    t.add("start to first record (list-all run, read and mark the first page)",
          ms(first) + " (libraries only)" if first is not None else "not measured", "≤ 100 ms",
          met(None if first is None else first <= 100, big, small))
    if "build_s" in c:
        total = c["build_s"] + c.get("save_s", 0)
        anon = c.get("build_peak_anon_mb")
        t.add("index build, 1 GB, two cores (s, peak MB)",
              "%.1f s (+%.1f s to write), peak %.0f MB, %.0f MB above the mapped files (RssAnon)"
              % (c["build_s"], c.get("save_s", 0), c.get("build_peak_mb") or -1, anon or -1),
              "≤ 20 s, ≤ 1 GB peak above the mapped files",
              met(total <= 20 and anon is not None and anon <= 1024, big, small))
        t.add("index size (x text)", "%.2fx (%.0f MB)" % (c["index_bytes"] / c["content_bytes"], c["index_bytes"] / 1e6),
              "≤ 0.5x", met(c["index_bytes"] / c["content_bytes"] <= 0.5))
    scans = [q for q in c.get("queries", []) if q.get("scan_gbs") is not None and q.get("rg_ms") is not None]
    if scans:
        worst = max(scans, key=lambda q: q["scan_ms"] / q["rg_ms"])
        rg_gbs = statistics.median(c["content_bytes"] / q["rg_ms"] / 1e6 for q in scans)
        t.add("scan without an index GB/s vs rg -F -c (%d one-term queries)" % len(scans),
              "%.1f GB/s, rg -F -c %.1f GB/s; scan/rg up to %.2f («%s»)"
              % (statistics.median(q["scan_gbs"] for q in scans), rg_gbs, worst["scan_ms"] / worst["rg_ms"], worst["box"]),
              "≥ `rg -F -c` on the same text (scan/rg ≤ 1.0 each)", met(worst["scan_ms"] <= worst["rg_ms"]))


def times(r):
    return "%.2fx" % r if r < 10 else "%.0fx" % r


def side(f, floor):
    def mb(x):
        return "≤ %.0f MB" % floor if x <= floor + 0.5 else "%.0f MB" % x
    return "ours %s, %s; shell %s, %s; shell/ours %s" % (
        ms(f["ours"]["ms"]), mb(f["ours"]["rss_mb"]), ms(f["shell"]["ms"]), mb(f["shell"]["rss_mb"]), times(f["ratio"]))


def process_rows(t, p):
    corpus = p["corpus"]
    big = corpus["content_bytes"] >= ONE_GB
    small = "%.0f MB corpus" % (corpus["content_bytes"] / 1e6)
    where = "%s, %.0f MB" % (corpus["name"], corpus["content_bytes"] / 1e6)
    index = p.get("index") or {}
    floor = p.get("rss_floor_mb", 0)
    for phase, kept in (("no_index", False), ("with_index", True)):
        figures = p.get(phase)
        state = "kept index" if kept else "no index"
        if figures is None:
            t.add("tamvex-cli search vs sqlite3 shell, %s (%s)" % (state, where), "index: not available",
                  "≥ 50x rare term, list-all ≥ 1.0x", "n/a")
            continue
        cjk, latin, everything = figures.get("cjk"), figures.get("latin"), figures.get("list_all")
        if cjk:
            goal = 50 if kept else 3
            t.add("tamvex-cli search, rare «%s» (%d rows), %s, vs sqlite3 shell (%s)" % (cjk["query"], cjk["rows"], state, where),
                  side(cjk, floor), "≥ %dx faster%s" % (goal, " on 1 GB" if kept else ""),
                  met(cjk["ratio"] >= goal, big or not kept, small))
        if everything:
            t.add("tamvex-cli search, list all (%d rows), %s, vs sqlite3 shell" % (everything["rows"], state),
                  side(everything, floor), "no slower (≥ 1.0x)", met(everything["ratio"] >= 1.0))
        if latin and cjk:
            t.add("tamvex-cli search, Latin «%s» case ignored (%d rows), %s" % (latin["query"], latin["rows"], state),
                  "%s against %s for the CJK term (%.2fx); shell/ours %s" % (
                      ms(latin["ours"]["ms"]), ms(cjk["ours"]["ms"]), latin["ours"]["ms"] / cjk["ours"]["ms"],
                      times(latin["ratio"])),
                  "no slower than the CJK path (≤ 1.1x its ms)", met(latin["ours"]["ms"] <= 1.1 * cjk["ours"]["ms"]))
        elif cjk:
            t.add("tamvex-cli search, Latin case ignored, %s" % state, "n/a: no Latin word in the corpus",
                  "no slower than the CJK path", "n/a")
    rg = p.get("rg")
    if rg:
        t.add("tamvex-cli search scan «%s», no index, vs rg -F -c (whole processes)" % rg["term"],
              "%s (%.2f GB/s); rg %s (%.2f GB/s); ours/rg %.2f" % (ms(rg["ours"]["ms"]), rg["ours_gbs"], ms(rg["rg"]["ms"]),
                                                                 rg["rg_gbs"], rg["ratio"]),
              "≥ `rg -F -c` (ours/rg ≤ 1.0)", met(rg["ratio"] <= 1.0))
    if index.get("available"):
        t.add("tamvex-cli index (%s)" % where,
              "%.1f s, peak %.0f MB, %.0f MB above the mapped files (RssAnon); index %.2fx the text"
              % (index["seconds"], index["peak_rss_mb"], index["peak_anon_mb"], index["size_ratio"]),
              "≤ 20 s and ≤ 1 GB above the mapped files on 1 GB; ≤ 0.5x",
              met(index["seconds"] <= 20 and index["peak_anon_mb"] <= 1024 and index["size_ratio"] <= 0.5, big, small))
    else:
        t.add("tamvex-cli index (%s)" % where, "index: not available (exit %s)" % index.get("exit_code"),
              "≤ 20 s, ≤ 1 GB above the mapped files", "no")


def pick_corpus(corpora, preferred):
    """The process bench's corpus, else the big one make_corpus.py wrote, else the biggest."""
    for name in (preferred, "poetry-big", "zipf-big"):
        for c in corpora:
            if c["name"] == name:
                return c
    return max(corpora, key=lambda c: c["content_bytes"])


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--suite", required=True)
    parser.add_argument("--process")
    parser.add_argument("--peers", help="figures of bench/peers/bench_peers.py --json (read if present)")
    parser.add_argument("--window", help="figures of the window's benchmark (read if present)")
    parser.add_argument("--corpus", help="suite corpus for the library rows (default: the process bench's, "
                                         "else poetry-big or zipf-big, else the biggest)")
    args = parser.parse_args(argv)
    with open(args.suite, encoding="utf-8") as f:
        suite = json.load(f)
    corpora = [c for c in suite["corpora"] if c.get("content_bytes")]
    if args.corpus:
        corpora = [c for c in corpora if c["name"] == args.corpus]
    if not corpora:
        print("no corpus in %s" % args.suite)
        return 1
    process = None
    if args.process:
        with open(args.process, encoding="utf-8") as f:
            process = json.load(f)
    c = pick_corpus(corpora, process["corpus"]["name"] if process else None)
    t = Table()
    library_rows(t, c)
    if process:
        process_rows(t, process)
    print("Goals: library rows on %s (%d records, %.0f MB of content, medians of %d runs); whole processes side by "
          "side with the sqlite3 shell in the same run.\n" % (c["name"], c["records"], c["content_bytes"] / 1e6, suite["runs"]))
    print(t.text())
    peers, window = read_if_present(args.peers), read_if_present(args.window)
    print("\nGoals against the peers%s:\n" % (" on %s, whole processes side by side in one run"
                                                 % peers["corpus"]["name"] if peers else ""))
    print(peergoals.table(peers, suite, window))
    return 0


def read_if_present(path):
    if not path or not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        return json.load(f)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
