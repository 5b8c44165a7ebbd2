"""The tables of bench_peers.py from its figures (also read by
bench/summary/goal_table.py). Standard library only."""

import os
import platform
import subprocess

ENGINES = [("tamvex", "Tamvex (index)"), ("scan", "Tamvex (scan)"), ("like", "SQLite LIKE"),
           ("fts5", "FTS5 trigram MATCH"), ("groonga", "Groonga"), ("rg", "rg -F (no index)")]
PEERS = ("fts5", "groonga", "rg")  # the engines Tamvex's index is measured against (LIKE is the reference)


def ms(x):
    return "—" if x is None else ("%.2f ms" % x if x < 10 else "%.1f ms" % x if x < 100 else "%.0f ms" % x)


def answer_cell(f):
    """The time, or "wrong (k of n)" beside it for a wrong answer."""
    if f.get("exit_codes") and any(c not in (0, 1) for c in f["exit_codes"]):
        return "failed (exit %s)" % ",".join(str(c) for c in f["exit_codes"])
    if f["correct"]:
        return ms(f["ms"])
    extra = ", +%d not in it" % f["extra"] if f["extra"] else ""
    return "wrong (%d of %d%s), %s" % (f["right"], f["exact"], extra, ms(f["ms"]))


def fastest_correct_peer(q, whole=True):
    """(key, ms) of the fastest peer whose answer was right, or None."""
    runs = [(q["whole"][k]["ms"], k) for k in PEERS if q["whole"][k]["correct"]] if whole else []
    return min(runs)[::-1] if runs else None


def whole_table(result):
    lines = ["| query | rows | " + " | ".join(title for _, title in ENGINES) + " | fastest correct peer |",
             "|---|---:|" + "---:|" * len(ENGINES) + "---|"]
    for q in result["queries"]:
        cells = []
        for key, _ in ENGINES:
            f = dict(q["whole"][key], exact=q["exact_rows"])
            cells.append(answer_cell(f))
        best = fastest_correct_peer(q)
        ours = q["whole"]["tamvex"]["ms"]
        best_text = "%s %s (ours %.2fx its time)" % (dict(ENGINES)[best[0]], ms(best[1]), ours / best[1]) \
            if best else "none"
        lines.append("| %s «%s» | %d | %s | %s |" % (q["class"], q["box"], q["exact_rows"], " | ".join(cells),
                                                    best_text))
    return "\n".join(lines)


def warm_table(result):
    lines = ["| query | FTS5 in process | Groonga server (HTTP, 127.0.0.1) |", "|---|---:|---:|"]
    for q in result["queries"]:
        fts5 = q["whole"]["fts5"]
        g = q["warm"]["groonga_check"]
        fts5_cell = ms(q["warm"]["fts5"]) if fts5["correct"] else "wrong, %s" % ms(q["warm"]["fts5"])
        g_cell = ms(q["warm"]["groonga"]) if g["correct"] else "wrong (%d of %d), %s" % (
            g["right"], q["exact_rows"], ms(q["warm"]["groonga"]))
        lines.append("| %s «%s» | %s | %s |" % (q["class"], q["box"], fts5_cell, g_cell))
    return "\n".join(lines)


def build_table(result):
    content = result["corpus"]["content_txt_bytes"]
    lines = ["| index build | time | peak memory (ru_maxrss) | index size | x content |", "|---|---:|---:|---:|---:|"]
    names = {"tamvex": "tamvex-cli index", "fts5": "FTS5 trigram (sqlite3 shell, contentless, optimized)",
             "groonga": "Groonga TokenBigram (load + index column)"}
    for key, title in names.items():
        b = result["builds"].get(key)
        if not b:
            continue
        if not b["ok"]:
            lines.append("| %s | failed (exit %s) | | | |" % (title, b["exit_codes"]))
            continue
        extra = ""
        if key == "groonga":
            extra = " (load %.1f s + index %.1f s; +%.0f MB of stored content)" % (
                b["load_seconds"], b["index_seconds"], b["content_bytes"] / 1e6)
        lines.append("| %s | %.1f s%s | %.0f MB | %.0f MB | %.2fx |" % (
            title, b["seconds"], extra, b["peak_rss_mb"], b["index_bytes"] / 1e6, b["index_bytes"] / content))
    return "\n".join(lines)


def versions():
    def first_line(argv):
        try:
            out = subprocess.run(argv, capture_output=True).stdout.decode("utf-8", "replace").strip()
            return out.splitlines()[0] if out else "?"
        except OSError:
            return "not installed"
    model = "?"
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            model = next((line.split(":", 1)[1].strip() for line in f if line.startswith("model name")), "?")
    except OSError:
        pass
    return {"sqlite3": first_line(["sqlite3", "--version"]), "groonga": first_line(["groonga", "--version"]),
            "rg": first_line(["rg", "--version"]), "cpu": model, "cores": os.cpu_count(),
            "kernel": platform.release()}


def render(result):
    v = result.get("versions", {})
    head = ("%s: %.0f MB of content; whole processes, medians of %d runs after one warm-up each, warm page "
            "cache; %s cores (%s); SQLite %s; %s; %s" % (
                result["corpus"]["name"], result["corpus"]["content_txt_bytes"] / 1e6, result["runs"],
                v.get("cores"), v.get("cpu"), v.get("sqlite3", "?").split(" ")[0], v.get("groonga", "?")[:14],
                v.get("rg", "?")))
    return "\n\n".join([head, whole_table(result), "Warm (the same queries, medians of %d):" % result["runs"],
                        warm_table(result), build_table(result)])
