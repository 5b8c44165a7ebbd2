"""The engines of the peer benchmark, one class each: how its index is built
from a corpus folder (jst.mdb, content.txt as make_corpus.py writes them),
the whole process that answers a query, and the record ids of an answer.

A query is (mode, terms): mode "one", "all" or "any", terms literal CJK
strings, as the suite's query box text gives them ("A", "A B", "+A B").
Record ids are maindata's row ids; content.txt holds record n on line n.
Standard library only.
"""

import http.client
import json
import os
import socket
import sqlite3
import subprocess
import time
import urllib.parse


def parse_box(box):
    """The suite's query box text as (mode, terms)."""
    any_of = box.startswith("+")
    terms = box.lstrip("+").split()
    return ("any" if any_of else "all" if len(terms) > 1 else "one"), terms


def link_to(source, target):
    """target names source by a symbolic link: a hard link would change the
    file's status time, which is part of the stamp of every kept index of it."""
    if os.path.lexists(target):
        os.remove(target)
    os.symlink(os.path.abspath(source), target)


def quote_sql(text):
    return "'" + text.replace("'", "''") + "'"


def exact_answer(db_path, mode, terms):
    """The exact answer: the row ids whose content holds the terms (instr,
    byte for byte; the terms are CJK, so case plays no part) and their
    sorted (subject TAB htm) lines, as tamvex-cli prints them."""
    joiner = " or " if mode == "any" else " and "
    where = joiner.join("instr(content, ?) > 0" for _ in terms)
    db = sqlite3.connect("file:%s?mode=ro" % db_path, uri=True)
    try:
        found = db.execute("select rowid, subject, htm from maindata where " + where, terms).fetchall()
    finally:
        db.close()
    return {r for r, _, _ in found}, sorted("%s\t%s" % (s, h) for _, s, h in found)


class Tamvex:
    """tamvex-cli over a folder of its own holding a link to the corpus's
    jst.mdb: with its kept index (indexed) or without one (the scan)."""

    def __init__(self, cli, corpus_db, folder, indexed):
        self.cli, self.folder, self.indexed = cli, folder, indexed
        os.makedirs(folder, exist_ok=True)
        self.db = os.path.join(folder, "jst.mdb")
        link_to(corpus_db, self.db)
        self.name = "tamvex (index)" if indexed else "tamvex (scan)"

    def tmp(self):
        return os.path.join(self.folder, "tmp")

    def index_files(self):
        tmp = self.tmp()
        return [os.path.join(tmp, f) for f in os.listdir(tmp) if f.startswith("tamvex-index-")] \
            if os.path.isdir(tmp) else []

    def drop_index(self):
        for path in self.index_files():
            os.remove(path)

    def build_command(self):
        return [self.cli, "index", "--program-folder", self.folder]

    def index_bytes(self):
        return sum(os.path.getsize(p) for p in self.index_files())

    def command(self, box):
        return [self.cli, "search", "--program-folder", self.folder, box]

    def rows(self, box):
        """The (subject, htm) lines the search prints."""
        out = subprocess.run(self.command(box), capture_output=True).stdout.decode("utf-8")
        return sorted(out.splitlines())


class SqliteLike:
    """The sqlite3 shell with SQLite's built-in LIKE over maindata (no index)."""

    name = "SQLite LIKE"

    def __init__(self, corpus_db):
        self.db = corpus_db

    def sql(self, box):
        mode, terms = parse_box(box)
        joiner = " or " if mode == "any" else " and "
        return "select subject, htm from maindata where " + joiner.join(
            "content like %s" % quote_sql("%" + t + "%") for t in terms)

    def command(self, box):
        return ["sqlite3", "-readonly", self.db, self.sql(box)]

    def rows(self, box):
        """The (subject, htm) lines, as tamvex-cli prints them."""
        out = subprocess.run(["sqlite3", "-readonly", "-separator", "\t", self.db, self.sql(box)],
                             capture_output=True).stdout.decode("utf-8")
        return sorted(out.splitlines())


class Fts5:
    """SQLite FTS5 with the trigram tokenizer, contentless (row ids only:
    the text stays in jst.mdb), in a file of its own."""

    name = "FTS5 trigram"

    def __init__(self, corpus_db, path):
        self.corpus_db, self.path = corpus_db, path

    def build_command(self):
        script = ("ATTACH %s AS c; "
                  "CREATE VIRTUAL TABLE t USING fts5(content, content='', tokenize='trigram'); "
                  "INSERT INTO t(rowid, content) SELECT rowid, content FROM c.maindata; "
                  "INSERT INTO t(t) VALUES('optimize');" % quote_sql(os.path.abspath(self.corpus_db)))
        return ["sqlite3", self.path, script]

    def drop(self):
        if os.path.exists(self.path):
            os.remove(self.path)

    def index_bytes(self):
        return os.path.getsize(self.path)

    @staticmethod
    def match(box):
        mode, terms = parse_box(box)
        phrases = ['"%s"' % t.replace('"', '""') for t in terms]
        return (" OR " if mode == "any" else " AND ").join(phrases)

    def sql(self, box):
        return "select rowid from t where t match %s" % quote_sql(self.match(box))

    def command(self, box):
        return ["sqlite3", "-readonly", self.path, self.sql(box)]

    def ids(self, box):
        out = subprocess.run(self.command(box), capture_output=True).stdout.decode("utf-8")
        return {int(line) for line in out.split()}

    def warm(self):
        """A function that answers a query on one open connection."""
        db = sqlite3.connect("file:%s?mode=ro" % self.path, uri=True)
        return lambda box: len(db.execute("select rowid from t where t match ?", (self.match(box),)).fetchall())


class Groonga:
    """Groonga with the TokenBigram tokenizer and NormalizerAuto, loaded
    from a dump of the corpus; content and record id stored in Docs."""

    name = "Groonga"

    def __init__(self, corpus_db, folder):
        self.corpus_db, self.folder = corpus_db, folder
        self.db = os.path.join(folder, "db")
        self.dump = os.path.join(folder, "load.grn")
        self.index_dump = os.path.join(folder, "index.grn")

    def write_dumps(self):
        """The load dump (table, columns, every record as JSON) and the
        index dump (lexicon and index column, built over the loaded text)."""
        os.makedirs(self.folder, exist_ok=True)
        src = sqlite3.connect("file:%s?mode=ro" % self.corpus_db, uri=True)
        with open(self.dump, "w", encoding="utf-8") as out:
            out.write("table_create Docs TABLE_NO_KEY\n"
                      "column_create Docs rid COLUMN_SCALAR UInt32\n"
                      "column_create Docs content COLUMN_SCALAR LongText\n"
                      "load --table Docs\n[\n")
            first = True
            for rowid, content in src.execute("select rowid, content from maindata order by rowid"):
                out.write(("" if first else ",\n") + json.dumps({"rid": rowid, "content": content or ""},
                                                               ensure_ascii=False))
                first = False
            out.write("\n]\n")
        src.close()
        with open(self.index_dump, "w", encoding="utf-8") as out:
            out.write("table_create Terms TABLE_PAT_KEY ShortText --default_tokenizer TokenBigram "
                      "--normalizer NormalizerAuto\n"
                      "column_create Terms docs_content COLUMN_INDEX|WITH_POSITION Docs content\n")

    def drop(self):
        if os.path.isdir(self.folder):
            for f in os.listdir(self.folder):
                if f.startswith("db"):
                    os.remove(os.path.join(self.folder, f))

    def db_bytes(self):
        return sum(os.path.getsize(os.path.join(self.folder, f)) for f in os.listdir(self.folder)
                   if f.startswith("db"))

    def load_command(self, dump, new):
        return ["sh", "-c", 'exec groonga %s "$0" < "$1"' % ("-n" if new else ""), self.db, dump]

    @staticmethod
    def query(box):
        mode, terms = parse_box(box)
        phrases = ['"%s"' % t.replace('"', '\\"') for t in terms]
        return (" OR " if mode == "any" else " ").join(phrases)

    def command(self, box):
        q = self.query(box).replace("'", "\\'")
        return ["groonga", self.db, "select", "Docs", "--match_columns", "content",
                "--query", "'%s'" % q, "--output_columns", "rid", "--limit", "-1"]

    @staticmethod
    def ids_of(answer):
        body = json.loads(answer)[1][0]
        return {row[0] for row in body[2:]}

    def ids(self, box):
        return self.ids_of(subprocess.run(self.command(box), capture_output=True).stdout.decode("utf-8"))


class GroongaServer:
    """Groonga's HTTP server on the loopback address, started and stopped
    here; ask() times nothing, it answers one query."""

    def __init__(self, groonga):
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            self.port = s.getsockname()[1]
        self.process = subprocess.Popen(["groonga", "-s", "--protocol", "http", "--bind-address", "127.0.0.1",
                                         "--port", str(self.port), groonga.db],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.groonga = groonga
        deadline = time.time() + 30
        while True:
            try:
                self.connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=60)
                self.connection.request("GET", "/d/status")
                self.connection.getresponse().read()
                break
            except OSError:
                if time.time() > deadline or self.process.poll() is not None:
                    self.stop()
                    raise RuntimeError("groonga server did not start")
                time.sleep(0.2)

    def ask(self, box):
        params = urllib.parse.urlencode({"table": "Docs", "match_columns": "content", "query": Groonga.query(box),
                                         "output_columns": "rid", "limit": "-1"})
        self.connection.request("GET", "/d/select?" + params)
        return Groonga.ids_of(self.connection.getresponse().read().decode("utf-8"))

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


class Ripgrep:
    """rg over content.txt (one record a line): -F -c for one term or any
    term; all terms by one rg a term in a pipe."""

    name = "rg (no index)"

    def __init__(self, text):
        self.text = text

    def pipe(self, terms, numbers):
        """One rg a term: the first reads the file, each next one filters."""
        stages = ["rg -F%s -- %s \"$0\"" % (" -n" if numbers else "", quote_sh(terms[0]))]
        stages += ["rg -F -- %s" % quote_sh(t) for t in terms[1:-1]]
        stages += ["rg -F%s -- %s" % ("" if numbers else " -c", quote_sh(terms[-1]))]
        return ["sh", "-c", " | ".join(stages), self.text]

    def command(self, box):
        mode, terms = parse_box(box)
        if mode == "all":
            return self.pipe(terms, numbers=False)
        args = ["rg", "-F", "-c"]
        for t in terms:
            args += ["-e", t]
        return args + [self.text]

    def ids(self, box):
        mode, terms = parse_box(box)
        if mode == "all":
            argv = self.pipe(terms, numbers=True)
        else:
            argv = ["rg", "-F", "-n"] + sum((["-e", t] for t in terms), []) + [self.text]
        lines = subprocess.run(argv, capture_output=True).stdout.decode("utf-8").splitlines()
        return {int(line.partition(":")[0]) for line in lines}


def quote_sh(text):
    return "'" + text.replace("'", "'\\''") + "'"
