#!/usr/bin/python3
"""Tamvex beside the engines a reader or integrator would pick instead, on
one corpus, side by side in one run.

    bench_peers.py --cli PATH [--suite-bin PATH] [--work DIR] [--runs N]
                   [--reuse] [--json FILE] CORPUS_DIR

CORPUS_DIR holds jst.mdb and content.txt as bench/suite/make_corpus.py
writes them; it is only read. Indexes are built under --work (default
/tmp/tamvex-peers/NAME): tamvex-cli index; SQLite FTS5 with the trigram
tokenizer (the sqlite3 shell); Groonga with TokenBigram, loaded from a dump.
Each build is timed with its peak memory (ru_maxrss of the child) and the
size of its index. --reuse keeps the peers' indexes of an earlier run
(their build figures are read from the work folder).

Queries: the suite's (tamvex_bench_suite --queries on the same collection)
of the classes rare 2 characters, frequent 1 character, 3 characters, a
5-character phrase, all of two terms and any of two. Whole processes, in
turn, medians of N (default 5) after one warm-up each: tamvex-cli search
with the index and without one (the scan), the sqlite3 shell with SQLite's
LIKE, the sqlite3 shell with FTS5 MATCH, groonga DB select, and rg -F -c
over content.txt. Warm: FTS5 on one open connection in this process and
Groonga's HTTP server on 127.0.0.1, timed by requests. Every answer's
records are compared once with the exact answer; a wrong one reads
"wrong (k of n)": k of the n records found (plus any not in the answer).
Standard library only; needs sqlite3, rg and groonga (bench/peers/install.sh).
"""

import argparse
import collections
import json
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "process"))
sys.path.insert(0, HERE)

from bench_processes import Launcher, median_pair  # noqa: E402
from engines import (Fts5, Groonga, GroongaServer, Ripgrep, SqliteLike, Tamvex,  # noqa: E402
                     exact_answer, parse_box)
import peertable  # noqa: E402

CLASSES = [("1 term, 2 chars, rare", "rare 2-char"), ("1 term, 1 char, frequent", "frequent 1-char"),
           ("1 term, 3 chars", "3-char"), ("1 term, 5 chars", "5-char phrase"),
           ("all of 2, rare + frequent", "all of 2 terms"), ("any of 2, rare", "any of 2 terms")]


def suite_queries(suite_bin, folder):
    """label -> query box, as the suite picks them from the kept index."""
    out = subprocess.run([suite_bin, "--queries", folder], capture_output=True, check=True).stdout
    picked = {}
    for line in out.decode("utf-8").splitlines():
        parts = line.split("\t")
        if len(parts) == 3:
            picked[parts[1]] = parts[2]
    return picked


def build(launcher, name, commands, size_of, log):
    """Runs the build commands in turn, their standard error kept in log;
    seconds, the largest peak and the size."""
    seconds, peak, codes = 0.0, 0.0, []
    for argv in commands:
        one = launcher.run(["sh", "-c", 'exec "$@" 2>>"$0"', log] + argv)
        seconds += one["ms"] / 1e3
        peak = max(peak, one["rss_mb"])
        codes.append(one["code"])
    ok = all(c == 0 for c in codes)
    print("  built %s in %.1f s (exit %s%s)" % (name, seconds, codes, "" if ok else "; see " + log), flush=True)
    return {"ok": ok, "seconds": seconds, "peak_rss_mb": peak, "index_bytes": size_of() if ok else 0,
            "exit_codes": codes}


def build_groonga(launcher, groonga, log):
    """The dump written (not timed as a build), loaded, then indexed."""
    groonga.drop()
    started = time.perf_counter()
    groonga.write_dumps()
    dump_s = time.perf_counter() - started
    loaded = build(launcher, "Groonga load", [groonga.load_command(groonga.dump, True)], groonga.db_bytes, log)
    indexed = build(launcher, "Groonga index", [groonga.load_command(groonga.index_dump, False)],
                    groonga.db_bytes, log)
    return {"ok": loaded["ok"] and indexed["ok"], "seconds": loaded["seconds"] + indexed["seconds"],
            "load_seconds": loaded["seconds"], "index_seconds": indexed["seconds"],
            "peak_rss_mb": max(loaded["peak_rss_mb"], indexed["peak_rss_mb"]),
            "index_bytes": indexed["index_bytes"] - loaded["index_bytes"],
            "content_bytes": loaded["index_bytes"], "dump_seconds": dump_s,
            "exit_codes": loaded["exit_codes"] + indexed["exit_codes"]}


def build_all(launcher, engines, work, reuse):
    """Each engine's build; with reuse, one that succeeded in an earlier
    run in this work folder is kept (builds.json holds its figures)."""
    saved = os.path.join(work, "builds.json")
    builds = {}
    if reuse and os.path.exists(saved):
        with open(saved, encoding="utf-8") as f:
            builds = {k: b for k, b in json.load(f).items() if b.get("ok")}
    log = os.path.join(work, "build-errors.log")
    tamvex, fts5 = engines["tamvex"], engines["fts5"]
    steps = {"tamvex": lambda: (tamvex.drop_index(), build(launcher, "tamvex", [tamvex.build_command()],
                                                           tamvex.index_bytes, log))[1],
             "fts5": lambda: (fts5.drop(), build(launcher, "FTS5", [fts5.build_command()], fts5.index_bytes, log))[1],
             "groonga": lambda: build_groonga(launcher, engines["groonga"], log)}
    for key, step in steps.items():
        if key in builds:
            print("  %s: the index of an earlier run" % key, flush=True)
            continue
        builds[key] = step()
        with open(saved, "w", encoding="utf-8") as f:
            json.dump(builds, f, indent=1)
    return builds


def verdict(found, exact):
    """Correct, or how far off: {rows, correct, right, extra}."""
    right = len(found & exact)
    return {"rows": len(found), "correct": found == exact, "right": right, "extra": len(found - exact)}


def rows_verdict(rows, exact_rows):
    """verdict() for lists of printed rows (a record may print like another)."""
    right = sum((collections.Counter(rows) & collections.Counter(exact_rows)).values())
    return {"rows": len(rows), "correct": rows == exact_rows, "right": right, "extra": len(rows) - right}


def answers(engines, box, exact, exact_rows):
    """Each engine's answer against the exact one, outside the timing."""
    checks = {key: rows_verdict(engines[key].rows(box), exact_rows) for key in ("tamvex", "scan")}
    checks["like"] = rows_verdict(engines["like"].rows(box), exact_rows)
    for key in ("fts5", "groonga", "rg"):
        checks[key] = verdict(engines[key].ids(box), exact)
    return checks


def warm_ms(ask, box, runs):
    ask(box)
    times = []
    for _ in range(runs):
        started = time.perf_counter()
        ask(box)
        times.append((time.perf_counter() - started) * 1e3)
    return statistics.median(times)


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True, help="path of tamvex-cli")
    parser.add_argument("--suite-bin", help="path of tamvex_bench_suite (default: beside the CLI's build)")
    parser.add_argument("--work", help="folder for the indexes (default /tmp/tamvex-peers/NAME)")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--reuse", action="store_true", help="keep the indexes of an earlier run in --work")
    parser.add_argument("--json", help="write the figures to this file")
    parser.add_argument("corpus")
    args = parser.parse_args(argv)
    corpus = os.path.abspath(args.corpus)
    name = os.path.basename(corpus.rstrip("/"))
    work = os.path.abspath(args.work or os.path.join("/tmp/tamvex-peers", name))
    os.makedirs(work, exist_ok=True)
    cli = os.path.abspath(args.cli)
    suite_bin = args.suite_bin or os.path.join(os.path.dirname(cli), "..", "bench", "suite", "tamvex_bench_suite")
    db, text = os.path.join(corpus, "jst.mdb"), os.path.join(corpus, "content.txt")

    launcher = Launcher()
    engines = {"tamvex": Tamvex(cli, db, os.path.join(work, "tamvex"), True),
               "scan": Tamvex(cli, db, os.path.join(work, "scan"), False),
               "like": SqliteLike(db), "fts5": Fts5(db, os.path.join(work, "fts5.db")),
               "groonga": Groonga(db, os.path.join(work, "groonga")), "rg": Ripgrep(text)}
    engines["scan"].drop_index()
    print("building the indexes of %s under %s" % (name, work), flush=True)
    builds = build_all(launcher, engines, work, args.reuse)
    picked = suite_queries(suite_bin, engines["tamvex"].folder)
    order = ["tamvex", "scan", "like", "fts5", "groonga", "rg"]
    queries = []
    server = GroongaServer(engines["groonga"])
    warm_fts5 = engines["fts5"].warm()
    try:
        for label, short in CLASSES:
            box = picked.get(label)
            if not box:
                continue
            mode, terms = parse_box(box)
            exact, exact_rows = exact_answer(db, mode, terms)
            figures = median_pair(launcher, [engines[k].command(box) for k in order], args.runs)
            checks = answers(engines, box, exact, exact_rows)
            whole = {k: dict(f, **checks[k]) for k, f in zip(order, figures)}
            groonga_warm = server.ask(box)
            warm = {"fts5": warm_ms(warm_fts5, box, args.runs),
                    "groonga": warm_ms(server.ask, box, args.runs),
                    "groonga_check": verdict(groonga_warm, exact)}
            queries.append({"label": label, "class": short, "box": box, "exact_rows": len(exact),
                            "whole": whole, "warm": warm})
            print("  %s «%s»: %d rows" % (short, box, len(exact)), flush=True)
    finally:
        server.stop()
        launcher.close()

    content_bytes = os.path.getsize(text)
    result = {"corpus": {"dir": corpus, "name": name, "content_txt_bytes": content_bytes},
              "runs": args.runs, "builds": builds, "queries": queries, "rss_floor_mb": launcher.floor_mb,
              "versions": peertable.versions()}
    print()
    print(peertable.render(result))
    if args.json:
        with open(args.json, "w", encoding="utf-8") as out:
            json.dump(result, out, ensure_ascii=False, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
