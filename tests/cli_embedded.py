#!/usr/bin/env python3
"""larviks-series into the databases that live in a file: SQLite through Debian's
sqlite3, and DuckDB through the engine of the npm package @duckdb/node-api (Debian
has no DuckDB), behind a `duckdb` of the test's own (tests/duckdb/duckdb.mjs). The
recipes of docs/command-line.md and the manual page run twice as written and give
the tables the program's own JSON Lines say; pairs and catalogue lines that SQL and
CSV must quote or escape load twice and come back as they went in, and none of them
runs as SQL or as the shell's command.

    cli_embedded.py PATH-TO-LARVIKS-SERIES [unittest arguments]
"""
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import unittest

import cli_common
from cli_common import (HOSTILE_LINE_INPUT, HOSTILE_PAIR_INPUT, assert_rows, check_rows, docs_examples,
                        manual_examples, pair_rows, run)

DUCKDB = os.path.join(cli_common.HERE, "duckdb")
PAIRS = ["--any-pair", "--ignore-rejected"]


class Embedded(unittest.TestCase):
    """What both databases are put through; each class says how to load and to read."""

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="larviks-db-")
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)
        self.env = {**cli_common.ENGLISH, "PATH": os.pathsep.join(
            [self.work, os.path.dirname(cli_common.PROGRAM), os.environ["PATH"]])}

    def shell(self, command, stdin=b""):
        p = subprocess.run(command, shell=isinstance(command, str), input=stdin, cwd=self.work, env=self.env,
                           capture_output=True, check=False)
        self.assertEqual((p.returncode, p.stderr), (0, b""), command)
        return p.stdout

    def run_recipes_twice(self, commands, tables):
        for _ in range(2):
            for command in commands:
                self.shell(command)
            expected = pair_rows(["--all"])
            for table in tables:
                assert_rows(self, self.rows(table), expected, table)

    def assert_nothing_ran(self):
        self.assertEqual(self.select(self.PWNED), [])
        self.assertFalse(os.path.exists(os.path.join(self.work, "pwned")))

    def hostile_sql(self, dialects):
        """Pairs and catalogue lines as SQL of each dialect, twice, each into a database
        of its own."""
        expected = pair_rows(PAIRS, HOSTILE_PAIR_INPUT)
        checked = check_rows([], HOSTILE_LINE_INPUT)
        for dialect in dialects:
            with self.subTest(dialect=dialect):
                self.db = os.path.join(self.work, f"{dialect}.db")
                _, sql, _ = run(["-f", "sql", f"--dialect={dialect}", *PAIRS], HOSTILE_PAIR_INPUT)
                _, check_sql, _ = run(["--check-series", "-f", "sql", f"--dialect={dialect}"],
                                      HOSTILE_LINE_INPUT)
                for _ in range(2):
                    self.load(sql)
                    self.load(check_sql)
                    assert_rows(self, self.rows("series"), expected, "series")
                    assert_rows(self, self.select("SELECT number, series, pair, kind, reason FROM checked_series"),
                                checked, "checked_series")
                self.assert_nothing_ran()


class Sqlite(Embedded):
    PWNED = "SELECT name FROM sqlite_master WHERE name = 'pwned'"

    def setUp(self):
        if not shutil.which("sqlite3"):
            self.skipTest("no sqlite3 (Debian's sqlite3)")
        super().setUp()
        self.db = os.path.join(self.work, "plates.db")

    def load(self, sql):
        self.shell(["sqlite3", "-bail", self.db], sql)

    def select(self, query):
        with sqlite3.connect(self.db) as con:
            return sorted(con.execute(query).fetchall(), key=lambda r: tuple("" if v is None else v for v in r))

    def rows(self, table):
        return self.select(f"SELECT pair, prefix, kind, series FROM {table}")

    def test_recipes_twice(self):
        docs = docs_examples("sqlite3")
        self.assertGreaterEqual(len(docs), 2)
        manual = manual_examples("sqlite3")
        if manual is not None:
            self.assertGreaterEqual(len(manual), 3)
        commands = list(dict.fromkeys(docs + (manual or [])))
        self.run_recipes_twice(commands, ["series", "csv"] if manual else ["series"])

    def test_hostile_sql(self):
        self.hostile_sql(["standard", "sqlite"])

    def test_hostile_csv(self):
        """CSV through the shell's .import, as the manual page loads it, twice."""
        expected = pair_rows(PAIRS, HOSTILE_PAIR_INPUT)
        with open(os.path.join(self.work, "pairs.txt"), "wb") as f:
            f.write(HOSTILE_PAIR_INPUT)
        for _ in range(2):
            self.shell("sqlite3 plates.db 'DROP TABLE IF EXISTS csv' "
                       "'.import --csv \"|larviks-series --any-pair --ignore-rejected -f csv < pairs.txt 2>messages\" csv'")
            assert_rows(self, self.rows("csv"), expected, "csv")


class DuckDb(Embedded):
    PWNED = "SELECT table_name FROM duckdb_tables() WHERE table_name = 'pwned'"

    def setUp(self):
        if not shutil.which("node"):
            self.skipTest("no Node.js, which runs DuckDB's engine here (Debian's nodejs)")
        if not os.path.isdir(os.path.join(DUCKDB, "node_modules", "@duckdb", "node-api")):
            self.skipTest("no DuckDB engine: scripts/install-deps test installs the npm package "
                          "@duckdb/node-api into tests/duckdb")
        super().setUp()
        self.db = os.path.join(self.work, "plates.duckdb")
        # The docs' command runs as written: `duckdb` is the test's own.
        with open(os.path.join(self.work, "duckdb"), "w", encoding="utf-8") as f:
            f.write(f"#!/bin/sh\nexec node '{DUCKDB}/duckdb.mjs' \"$@\"\n")
        os.chmod(os.path.join(self.work, "duckdb"), 0o755)

    def load(self, sql):
        self.shell(["duckdb", self.db], sql)

    def select(self, query):
        rows = json.loads(self.shell(["duckdb", self.db, "-json", query]))
        return sorted((tuple(r) for r in rows), key=lambda r: tuple("" if v is None else v for v in r))

    def rows(self, table):
        return self.select(f"SELECT pair, prefix, kind, series FROM {table}")

    def test_recipe_twice(self):
        commands = [c for c in docs_examples("duckdb") if c.startswith("larviks-series")]
        self.assertEqual(len(commands), 1)
        self.db = os.path.join(self.work, commands[0].split()[-1])
        self.run_recipes_twice(commands, ["series"])

    def test_hostile_sql(self):
        self.hostile_sql(["standard", "duckdb"])


if __name__ == "__main__":
    cli_common.PROGRAM = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0], *sys.argv[2:]], verbosity=2)
