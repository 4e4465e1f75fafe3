#!/usr/bin/env python3
"""larviks-series into a real PostgreSQL: a cluster of the test's own
(support/pgcluster.py). The manual page's psql examples run twice and give the
same tables from SQL, CSV, TSV and the Windows-1251 CSV; pairs that SQL and
TSV must quote or escape come back as they went in; the server's own
COPY ... FROM PROGRAM loads the good lines of a file with --ignore-rejected.

    cli_postgresql.py PATH-TO-LARVIKS-SERIES [unittest arguments]
"""
import json
import os
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from pgcluster import Cluster  # noqa: E402

PROGRAM = ""


def run(args, stdin=b""):
    p = subprocess.run([PROGRAM, *args], input=stdin, capture_output=True, check=False)
    return p.returncode, p.stdout, p.stderr


class PostgreSQL(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cluster = Cluster()
        cls.addClassCleanup(cls.cluster.stop)
        cls.bin, cls.work, cls.as_server = cls.cluster.system_bin, cls.cluster.work, cls.cluster.as_server
        cls.cluster.env.update(PGDATABASE="plates", PATH=os.pathsep.join(
            [os.path.dirname(PROGRAM), cls.bin, os.environ["PATH"]]))
        cls.env = cls.cluster.env
        cls.cluster.start(databases=["plates"])

    def psql(self, args, stdin=b"", check=True):
        p = subprocess.run([f"{self.bin}/psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", *args],
                           input=stdin, env=self.env, capture_output=True, check=False)
        if check:
            self.assertEqual(p.returncode, 0, p.stderr.decode())
        return p

    def rows(self, table):
        out = self.psql(["-A", "-t", "-F", "\t", "-c",
                         f"SELECT pair, prefix, kind, series FROM {table} ORDER BY 1, 3, 4"])
        return [tuple(l.split("\t")) for l in out.stdout.decode().splitlines()]

    @staticmethod
    def expected(args):
        """The rows that the program's JSON holds, in the order rows() sorts them."""
        _, out, _ = run(["-f", "json", *args])
        return sorted((o["pair"], o["prefix"], kind, s)
                      for o in map(json.loads, out.decode().splitlines())
                      for kind in ("state", "private") for s in o[kind])

    def jsonl_rows(self, table):
        """The rows that a table of JSON Lines documents holds, in the order rows() sorts them."""
        out = self.psql(["-A", "-t", "-F", "\t", "-c",
                         f"SELECT doc->>'pair', doc->>'prefix', kind, s FROM {table}, "
                         "LATERAL (VALUES ('state'), ('private')) AS k(kind), "
                         "jsonb_array_elements_text(doc->kind) AS s ORDER BY 1, 3, 4"])
        return [tuple(l.split("\t")) for l in out.stdout.decode().splitlines()]

    def run_examples_twice(self, examples, tables):
        # The examples' own tables, whatever another test left in tables of those names.
        self.psql(["-c", "DROP TABLE IF EXISTS series, jsonl"])
        for _ in range(2):
            for command in examples:
                p = subprocess.run(command, shell=True, cwd=self.work, env=self.env,
                                   capture_output=True, check=False)
                # A second CREATE TABLE IF NOT EXISTS says that it skipped, and nothing else may.
                complaints = [l for l in p.stderr.decode().splitlines()
                              if not (l.startswith("NOTICE:") and "already exists, skipping" in l)]
                self.assertEqual((p.returncode, complaints), (0, []), command)
            expected = self.expected(["--all"])
            self.assertEqual(len(expected), 1024 * 55)
            for table in tables:
                with self.subTest(table):
                    rows = self.jsonl_rows(table) if table == "jsonl" else self.rows(table)
                    self.assertEqual(rows, expected)

    def test_docs_examples_twice(self):
        docs = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "docs", "command-line.md")
        with open(docs, encoding="utf-8") as f:
            section = f.read().split("\n## Into a database\n")[1].split("\n## ")[0]
        examples = [l.strip()[2:] for l in section.splitlines() if l.startswith("    $ ") and "psql" in l]
        self.assertGreaterEqual(len(examples), 9)
        self.run_examples_twice(examples, ("series", "csv", "tsv", "cp1251", "jsonl"))

    def test_manual_examples_twice(self):
        page = os.path.join(os.path.dirname(PROGRAM), "larviks-series.1")
        if not os.path.exists(page):
            self.skipTest("built without help2man")
        rendered = subprocess.run(["man", "-l", page], capture_output=True, check=True,
                                  env={**os.environ, "MANWIDTH": "250", "LC_ALL": "C.UTF-8"})
        examples = [l.strip()[2:] for l in rendered.stdout.decode().splitlines()
                    if l.strip().startswith("$ ") and "psql" in l]
        self.assertGreaterEqual(len(examples), 9)
        self.run_examples_twice(examples, ("series", "csv", "tsv", "cp1251", "jsonl"))

    def test_quotes_and_backslashes(self):
        pairs = ["'М", "М'", "''", "М\\", "\\'", '"М', ",1", "\\N", "12"]
        args = ["--any-pair", *pairs]
        self.psql(["-c", "CREATE TABLE IF NOT EXISTS tricky_tsv (pair text, prefix text, "
                   "kind text, series text)", "-c", "TRUNCATE tricky_tsv"])
        self.psql(["-c", "CREATE TABLE IF NOT EXISTS tricky_csv (LIKE tricky_tsv)",
                   "-c", "TRUNCATE tricky_csv"])
        self.psql(["-c", "DROP TABLE IF EXISTS series"])
        _, sql, _ = run(["-f", "sql", *args])
        self.psql([], sql)
        _, tsv, _ = run(["-f", "tsv", *args])
        self.psql(["-c", "\\copy tricky_tsv FROM pstdin (HEADER)"], tsv)
        _, windows, _ = run(["-f", "csv", "-e", "windows-1251", *args])
        self.psql(["-c", "\\copy tricky_csv FROM pstdin (FORMAT csv, HEADER, ENCODING 'WIN1251')"],
                  windows)
        self.psql(["-c", "DROP TABLE IF EXISTS tricky_json", "-c", "CREATE TABLE tricky_json (doc jsonb)"])
        _, json_lines, _ = run(["-f", "json", "-e", "windows-1251", *args])
        self.psql(["-c", "\\copy tricky_json FROM pstdin (FORMAT csv, QUOTE e'\\x01', DELIMITER e'\\x02')"],
                  json_lines)
        expected = self.expected(args)
        self.assertEqual(sorted({r[0] for r in expected}), sorted(pairs))
        for table in ("series", "tricky_tsv", "tricky_csv", "tricky_json"):
            with self.subTest(table):
                rows = self.jsonl_rows(table) if table == "tricky_json" else self.rows(table)
                self.assertEqual(rows, expected)
                # The empty prefix of 12 is an empty text in every form, never NULL.
                if table != "tricky_json":
                    nulls = self.psql(["-A", "-t", "-c", f"SELECT count(*) FROM {table} WHERE prefix IS NULL"])
                    self.assertEqual(nulls.stdout, b"0\n")

    def test_sql_into_a_win1251_database(self):
        """--dialect=postgresql states its encoding: a WIN1251 database under LANG=C holds the
        letters, where psql would take the standard form's UTF-8 as the database's WIN1251."""
        self.psql(["-d", "postgres", "-c", "DROP DATABASE IF EXISTS plates1251",
                   "-c", "CREATE DATABASE plates1251 TEMPLATE template0 ENCODING 'WIN1251' "
                   "LC_COLLATE 'C' LC_CTYPE 'C'"])
        args = ["--any-pair", "МО", "Ж\\", "'Я"]
        _, sql, _ = run(["-f", "sql", "--dialect=postgresql", *args])
        env = {**self.env, "LC_ALL": "C", "LANG": "C"}
        p = subprocess.run([f"{self.bin}/psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-d", "plates1251"],
                           input=sql, env=env, capture_output=True, check=False)
        self.assertEqual((p.returncode, p.stderr), (0, b""))
        out = self.psql(["-d", "plates1251", "-A", "-t", "-F", "\t", "-c", "SET client_encoding = 'UTF8'",
                         "-c", "SELECT pair, prefix, kind, series FROM series ORDER BY 1, 3, 4"])
        rows = [tuple(l.split("\t")) for l in out.stdout.decode().splitlines()]
        self.assertEqual(rows, self.expected(args))

    def test_copy_from_program(self):
        # The server runs the program as its own user: a copy of it, and the file, where it reads them.
        program = os.path.join(self.work, "larviks-series")
        shutil.copy(PROGRAM, program)
        pairs = os.path.join(self.work, "pairs.txt")
        with open(pairs, "wb") as f:
            f.write("МО\r\nMO\r\nЛА\r\n12\r\n".encode("cp1251") + b"\x1a")
        if self.as_server:
            os.chown(program, 65534, 65534)
            os.chown(pairs, 65534, 65534)
        self.psql(["-c", "CREATE TABLE IF NOT EXISTS loaded (pair text, prefix text, kind text, "
                   "series text)", "-c", "TRUNCATE loaded"])
        copy = ("COPY loaded FROM PROGRAM '{} -f csv -e windows-1251 {}< {}' "
                "(FORMAT csv, HEADER, ENCODING 'WIN1251')")
        # Without the option the rejected lines fail the program, and COPY with it.
        p = self.psql(["-c", copy.format(program, "", pairs)], check=False)
        self.assertNotEqual(p.returncode, 0)
        self.assertIn(b"exit code 1", p.stderr)
        self.psql(["-c", copy.format(program, "--ignore-rejected ", pairs)])
        self.assertEqual(self.rows("loaded"), self.expected(["МО", "ЛА"]))
        # A UTF-8 file read as Windows-1251 gives no pair at all: COPY fails, option or not,
        # and loads nothing.
        with open(pairs, "wb") as f:
            f.write("МО\r\nЛА\r\n".encode())
        self.psql(["-c", "TRUNCATE loaded"])
        p = self.psql(["-c", copy.format(program, "--ignore-rejected ", pairs)], check=False)
        self.assertIn(b"exit code 1", p.stderr)
        self.assertEqual(self.rows("loaded"), [])


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0], *sys.argv[2:]], verbosity=2)
