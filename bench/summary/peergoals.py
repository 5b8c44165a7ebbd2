"""The goals set against the peers (the engines a reader or integrator
would pick instead), judged from one run's figures: "goal met" or "missed"
each. Read by goal_table.py. Standard library only.

PEERS.json is written by bench/peers/bench_peers.py --json; SUITE is the
suite's figures (goal_table.py reads it); WINDOW.json, written by the
window's benchmark, holds {"rows": [{"what": TEXT, "seconds": S,
"goal_seconds": G}, ...]}: each row is met when S <= G.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "peers"))

import peertable  # noqa: E402

ONE_GB = 0.9e9
BUILD_SECONDS, BUILD_MB, SIZE_RATIO = 60, 1024, 1.0


def ms(x):
    return peertable.ms(x)


def verdict(ok):
    return "n/a" if ok is None else "goal met" if ok else "missed"


def scale_note(peers):
    size = peers["corpus"]["content_txt_bytes"]
    return "" if size >= ONE_GB else " (%.0f MB corpus; the goal is for 1 GB)" % (size / 1e6)


def window_rows(rows, window):
    if window is None:
        rows.append(("1. window: first page after the search button and after Enter", "not measured in this run "
                     "(no window figures)", "≤ 0.15 s with a kept index, ≤ 0.5 s on a first start", "n/a"))
        return
    for row in window.get("rows", []):
        rows.append(("1. window: " + row["what"], "%.3f s" % row["seconds"], "≤ %.2f s" % row["goal_seconds"],
                     verdict(row["seconds"] <= row["goal_seconds"])))


def suite_index_ms(suite, corpus, label, box):
    for c in (suite or {}).get("corpora", []):
        if c["name"] != corpus:
            continue
        for q in c.get("queries", []):
            if q["label"] == label and q["box"] == box:
                return q.get("index_ms")
    return None


def query_rows(rows, peers, suite):
    note = scale_note(peers)
    for q in peers["queries"]:
        ours = q["whole"]["tamvex"]
        best = peertable.fastest_correct_peer(q)
        what = "2. whole process, %s «%s» (%d rows)" % (q["class"], q["box"], q["exact_rows"])
        if not ours["correct"]:
            rows.append((what, "tamvex wrong (%d of %d)" % (ours["right"], q["exact_rows"]),
                         "≤ the fastest correct peer", "missed"))
            continue
        if best is None:
            rows.append((what, "tamvex %s; no peer answered right" % ms(ours["ms"]), "≤ the fastest correct peer",
                         verdict(True) + note))
            continue
        name = dict(peertable.ENGINES)[best[0]]
        rows.append((what, "tamvex %s, %s %s (%.2fx)" % (ms(ours["ms"]), name, ms(best[1]), ours["ms"] / best[1]),
                     "≤ the fastest correct peer", verdict(ours["ms"] <= best[1]) + note))
    for q in peers["queries"]:
        library = suite_index_ms(suite, peers["corpus"]["name"], q["label"], q["box"])
        warm = q["warm"]["groonga"] if q["warm"]["groonga_check"]["correct"] else None
        what = "2. library, %s «%s»" % (q["class"], q["box"])
        if library is None or warm is None:
            rows.append((what, "library %s, Groonga's server %s" % (ms(library), ms(warm) if warm else "wrong"),
                         "≤ Groonga's warm server", "n/a" if library is None else verdict(True) + note))
            continue
        rows.append((what, "library %s, Groonga's server %s" % (ms(library), ms(warm)), "≤ Groonga's warm server",
                     verdict(library <= warm) + note))


def build_rows(rows, peers):
    b = peers["builds"].get("tamvex")
    note = scale_note(peers)
    if not b or not b["ok"]:
        rows.append(("2. tamvex-cli index", "failed", "≤ %d s, ≤ 1 GB, ≤ %.1fx the content" % (BUILD_SECONDS, SIZE_RATIO),
                     "missed"))
        return
    ratio = b["index_bytes"] / peers["corpus"]["content_txt_bytes"]
    rows.append(("2. tamvex-cli index", "%.1f s, peak %.0f MB, %.2fx the content" % (b["seconds"], b["peak_rss_mb"], ratio),
                 "≤ %d s, ≤ 1 GB, ≤ %.1fx the content" % (BUILD_SECONDS, SIZE_RATIO),
                 verdict(b["seconds"] <= BUILD_SECONDS and b["peak_rss_mb"] <= BUILD_MB and ratio <= SIZE_RATIO) + note))


def peer_bench_row(rows, peers):
    built = [k for k in ("fts5", "groonga") if peers["builds"].get(k, {}).get("ok")]
    classes = len(peers["queries"])
    rows.append(("3. peer benchmark (FTS5, Groonga, rg; whole and warm; answers checked)",
                 "%d query classes; built: %s" % (classes, ", ".join(built) or "none"),
                 "every peer built, every class measured", verdict(len(built) == 2 and classes == 6)))


def scan_row(rows, peers):
    q = next((q for q in peers["queries"] if q["label"] == "1 term, 2 chars, rare"), None)
    if q is None:
        return
    scan, like = q["whole"]["scan"], q["whole"]["like"]
    ratio = like["ms"] / scan["ms"]
    rows.append(("4. whole scan without an index, rare «%s»" % q["box"],
                 "tamvex %s, SQLite LIKE %s: %.2fx" % (ms(scan["ms"]), ms(like["ms"]), ratio), "≥ 3x SQLite's LIKE",
                 verdict(scan["correct"] and ratio >= 3) + scale_note(peers)))


def table(peers, suite=None, window=None):
    """The goal rows as a markdown table; peers may be None (not run)."""
    rows = []
    window_rows(rows, window)
    if peers is None:
        rows.append(("2.-4. against the peers", "not measured in this run (no peer figures: "
                     "bench/peers/bench_peers.py --json FILE)", "", "n/a"))
    else:
        query_rows(rows, peers, suite)
        build_rows(rows, peers)
        peer_bench_row(rows, peers)
        scan_row(rows, peers)
    lines = ["| goal | measured | goal | verdict |", "|---|---|---|---|"]
    lines += ["| %s | %s | %s | %s |" % row for row in rows]
    return "\n".join(lines)
