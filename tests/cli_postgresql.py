#!/usr/bin/env python3
"""larviks-series into a real PostgreSQL: a cluster of the test's own in a
temporary folder, on a Unix socket there and no TCP, started once for the test
and stopped at its end. Every setting a user may have: a database in UTF8 and
in WIN1251, standard_conforming_strings on and off, a client under the C and a
UTF-8 locale. In each, the psql recipes of docs/command-line.md and the manual
page run twice as written and give the tables the program's own JSON Lines
say; pairs and catalogue lines that SQL, CSV, TSV and JSON must quote or escape
load twice in every format and come back as they went in, and none of them
runs as SQL or as psql's command; the server's own COPY ... FROM PROGRAM loads
the good lines of a file with --ignore-rejected, and fails on a file of none.

    cli_postgresql.py PATH-TO-LARVIKS-SERIES [unittest arguments]

The server refuses to run as root: as root the test runs it as nobody.
"""
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import cli_common
from cli_common import (HOSTILE_LINE_INPUT, HOSTILE_PAIR_INPUT, assert_rows, check_rows,
                        docs_examples, hostile_pair_input, manual_examples, pair_rows, run)

# Each setting: the database's encoding, standard_conforming_strings, the client's locale.
SETTINGS = [(encoding, strings, locale) for encoding in ("UTF8", "WIN1251")
            for strings in ("on", "off") for locale in ("C", "C.UTF-8")]
# What psql may say besides nothing: a second CREATE TABLE IF NOT EXISTS, and with
# standard_conforming_strings off, the standard form's backslashes (read right).
HARMLESS = ("NOTICE:  relation ", "WARNING:  nonstandard use of \\\\ in a string literal")


class PostgreSQL(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        found = sorted(glob.glob("/usr/lib/postgresql/*/bin/initdb"),
                       key=lambda p: int(p.split("/")[4]))
        if not found:
            raise unittest.SkipTest("no PostgreSQL server (Debian's postgresql)")
        cls.bin = os.path.dirname(found[-1])
        cls.work = tempfile.mkdtemp(prefix="larviks-pg-")
        # The server's user: nobody when the test runs as root, else the test's own.
        cls.as_server = []
        if os.geteuid() == 0:
            os.chown(cls.work, 65534, 65534)
            cls.as_server = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
        cls.data = os.path.join(cls.work, "data")
        cls.base_env = {**cli_common.ENGLISH, "PGHOST": cls.work, "PGUSER": "larviks",
                        "PGDATABASE": "plates",
                        "PATH": os.pathsep.join([os.path.dirname(cli_common.PROGRAM), cls.bin,
                                                 os.environ["PATH"]])}
        cls.started = False
        try:
            cls.server([f"{cls.bin}/initdb", "-D", cls.data, "-U", "larviks", "--auth=trust",
                        "-E", "UTF8", "--locale=C.UTF-8"])
            cls.server([f"{cls.bin}/pg_ctl", "-D", cls.data, "-l", os.path.join(cls.work, "log"),
                        "-w", "-t", "120", "-o", f"-c listen_addresses='' -k {cls.work}", "start"])
        except RuntimeError as e:
            cls.tearDownClass()
            raise unittest.SkipTest(f"the PostgreSQL server does not start here: {e}") from e
        cls.started = True

    @classmethod
    def tearDownClass(cls):
        try:
            if getattr(cls, "started", False):
                cls.server([f"{cls.bin}/pg_ctl", "-D", cls.data, "-m", "fast", "-w", "stop"])
        finally:
            if hasattr(cls, "work"):
                shutil.rmtree(cls.work, ignore_errors=True)

    @classmethod
    def server(cls, command):
        p = subprocess.run([*cls.as_server, *command], cwd=cls.work, capture_output=True,
                           env={**os.environ, "LC_ALL": "C.UTF-8"}, check=False)
        if p.returncode != 0:
            log = os.path.join(cls.work, "log")
            raise RuntimeError(f"{command[0]} failed: {p.stdout!r} {p.stderr!r}" +
                               (open(log).read() if os.path.exists(log) else ""))

    def psql(self, args, stdin=b"", env=None, check=True):
        p = subprocess.run([f"{self.bin}/psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-v", "VERBOSITY=terse",
                            *args], input=stdin, env=env or self.base_env, cwd=self.work,
                           capture_output=True, check=False)
        if check:
            self.assertEqual(p.returncode, 0, p.stderr.decode())
        return p

    def settings(self):
        """Each setting's name, and the environment that psql and the program run in
        there, with a database `plates` made afresh in its encoding."""
        for encoding, strings, locale in SETTINGS:
            if (strings, locale) == SETTINGS[0][1:]:
                self.psql(["-d", "postgres", "-c", "DROP DATABASE IF EXISTS plates",
                           "-c", f"CREATE DATABASE plates TEMPLATE template0 ENCODING '{encoding}' "
                           "LC_COLLATE 'C' LC_CTYPE 'C'"])
            env = {**self.base_env, "LC_ALL": locale, "LANG": locale,
                   "PGOPTIONS": f"-c standard_conforming_strings={strings}"}
            env.pop("PGCLIENTENCODING", None)
            yield f"{encoding}, standard_conforming_strings {strings}, LC_ALL={locale}", env

    def select(self, query):
        """The rows of a query (its columns named apart) as JSON gives them, read in UTF-8
        whatever the database's encoding, sorted by their first field and on."""
        out = self.psql(["-A", "-t", "-c", f"SELECT coalesce(json_agg(whole), '[]') FROM ({query}) whole"],
                        env={**self.base_env, "PGCLIENTENCODING": "UTF8"}).stdout
        return sorted((tuple(row.values()) for row in json.loads(out)),
                      key=lambda row: tuple("" if v is None else v for v in row))

    def rows(self, table):
        if table.startswith("json"):
            return self.select(f"SELECT doc->>'pair' AS pair, doc->>'prefix' AS prefix, kind, s FROM {table}, "
                               "LATERAL (VALUES ('state'), ('private')) AS k(kind), "
                               "jsonb_array_elements_text(doc->kind) AS s")
        return self.select(f"SELECT pair, prefix, kind, series FROM {table}")

    def checked(self, table):
        """A check's rows, NULL for what does not apply whether the format wrote it empty."""
        if table.startswith("json"):
            return self.select(f"SELECT (doc->>'number')::int AS n, doc->>'series' AS s, doc->>'pair' AS p, "
                               f"doc->>'kind' AS k, doc->>'reason' AS r FROM {table}")
        return self.select(f"SELECT number, series, nullif(pair, '') AS pair, nullif(kind, '') AS kind, "
                           f"nullif(reason, '') AS reason FROM {table}")

    def run_commands(self, commands, env):
        for command in commands:
            p = subprocess.run(command, shell=True, cwd=self.work, env=env, capture_output=True,
                               check=False)
            complaints = [l for l in p.stderr.decode().splitlines() if not l.startswith(HARMLESS[0])]
            self.assertEqual((p.returncode, complaints), (0, []), command)

    def test_recipes_twice(self):
        """The docs' and the manual page's recipes (one list where they are the same), as written."""
        docs = docs_examples("psql")
        manual = manual_examples("psql")
        self.assertGreaterEqual(len(docs), 9)
        if manual is not None:
            self.assertGreaterEqual(len(manual), 9)
        commands = list(dict.fromkeys(docs + (manual or [])))
        expected = pair_rows(["--all"])
        self.assertEqual(len(expected), 1024 * 55)
        for setting, env in self.settings():
            with self.subTest(setting):
                self.psql(["-c", "DROP TABLE IF EXISTS series, csv, tsv, cp1251, jsonl"])
                for _ in range(2):
                    self.run_commands(commands, env)
                    for table in ("series", "csv", "tsv", "cp1251", "jsonl"):
                        assert_rows(self, self.rows(table), expected, table)

    def load(self, env, command, stdin):
        """psql over `stdin` in the setting: nothing said but the harmless."""
        p = self.psql(["-d", "plates", *command], stdin, env=env, check=False)
        said = [l for l in p.stderr.decode().splitlines() if not l.startswith(HARMLESS)]
        self.assertEqual((p.returncode, said), (0, []), command)

    def load_sql(self, env, sql, table, name):
        """SQL that makes and fills `table`, into the table `name` of its own."""
        self.psql(["-c", f"ALTER TABLE IF EXISTS {name} RENAME TO {table}"])
        self.load(env, [], sql)
        self.psql(["-c", f"ALTER TABLE {table} RENAME TO {name}"])

    def assert_nothing_ran(self):
        self.assertEqual(self.select("SELECT tablename FROM pg_tables WHERE tablename = 'pwned'"), [])
        self.assertFalse(os.path.exists(os.path.join(self.work, "pwned")), "psql ran a shell command")

    def test_hostile_pairs_in_every_format(self):
        args = ["--any-pair", "--ignore-rejected"]
        expected = pair_rows(args, HOSTILE_PAIR_INPUT)
        self.assertEqual(len(expected), len(cli_common.HOSTILE_PAIRS) * 55)
        copies = {  # the table, the program's options and psql's \copy
            "csv": (["-f", "csv"], "(FORMAT csv, HEADER, ENCODING 'UTF8')"),
            "tsv": (["-f", "tsv"], "(HEADER, ENCODING 'UTF8')"),
            "cp1251": (["-f", "csv", "-e", "windows-1251"], "(FORMAT csv, HEADER, ENCODING 'WIN1251')"),
            "jsonl": (["-f", "json"], "(FORMAT csv, QUOTE e'\\x01', DELIMITER e'\\x02', ENCODING 'UTF8')"),
            "json1251": (["-f", "json", "-e", "windows-1251"],
                         "(FORMAT csv, QUOTE e'\\x01', DELIMITER e'\\x02', ENCODING 'UTF8')"),
        }
        for setting, env in self.settings():
            with self.subTest(setting):
                self.psql(["-c", "DROP TABLE IF EXISTS series, standard, dialect, csv, tsv, cp1251, jsonl, "
                           "json1251", "-c", "CREATE TABLE csv (pair text, prefix text, kind text, series text)",
                           "-c", "CREATE TABLE tsv (LIKE csv)", "-c", "CREATE TABLE cp1251 (LIKE csv)",
                           "-c", "CREATE TABLE jsonl (doc jsonb)", "-c", "CREATE TABLE json1251 (LIKE jsonl)"])
                for _ in range(2):
                    # The standard form names no encoding: psql is told it, as the docs say.
                    _, sql, _ = run(["-f", "sql", *args], HOSTILE_PAIR_INPUT)
                    self.load_sql({**env, "PGCLIENTENCODING": "UTF8"}, sql, "series", "standard")
                    _, sql, _ = run(["-f", "sql", "--dialect=postgresql", *args], HOSTILE_PAIR_INPUT)
                    self.load_sql(env, sql, "series", "dialect")
                    for table, (options, how) in copies.items():
                        encoding = "windows-1251" if "windows-1251" in options else "utf-8"
                        _, data, _ = run([*options, *args], hostile_pair_input(encoding))
                        self.psql(["-c", f"TRUNCATE {table}"])
                        self.load(env, ["-c", f"\\copy {table} FROM pstdin {how}"], data)
                    for table in ("standard", "dialect", *copies):
                        assert_rows(self, self.rows(table), expected, table)
                # The empty prefix of 12 is an empty text in every form, never NULL.
                self.assertEqual(self.select("SELECT 1 FROM dialect WHERE prefix IS NULL UNION ALL "
                                             "SELECT 1 FROM csv WHERE prefix IS NULL"), [])
                self.assert_nothing_ran()

    def test_hostile_catalogue_lines(self):
        """--check-series writes each line back as its text, the lines that once ran as SQL among them."""
        expected = check_rows([], HOSTILE_LINE_INPUT)
        self.assertEqual(len(expected), len(cli_common.HOSTILE_LINES) + len(cli_common.REFUSED_LINES) + 1)
        copies = (("csv", "(FORMAT csv, HEADER, ENCODING 'UTF8')"), ("tsv", "(HEADER, ENCODING 'UTF8')"),
                  ("jsonl", "(FORMAT csv, QUOTE e'\\x01', DELIMITER e'\\x02', ENCODING 'UTF8')"))
        for setting, env in self.settings():
            with self.subTest(setting):
                self.psql(["-c", "DROP TABLE IF EXISTS checked_series, standard, dialect, csv, tsv, jsonl",
                           "-c", "CREATE TABLE csv (number int, series text, pair text, kind text, reason text)",
                           "-c", "CREATE TABLE tsv (LIKE csv)", "-c", "CREATE TABLE jsonl (doc jsonb)"])
                for _ in range(2):
                    _, sql, _ = run(["--check-series", "-f", "sql"], HOSTILE_LINE_INPUT)
                    self.load_sql({**env, "PGCLIENTENCODING": "UTF8"}, sql, "checked_series", "standard")
                    _, sql, _ = run(["--check-series", "-f", "sql", "--dialect=postgresql"], HOSTILE_LINE_INPUT)
                    self.load_sql(env, sql, "checked_series", "dialect")
                    for table, how in copies:
                        _, data, _ = run(["--check-series", "-f", table.removesuffix("l")], HOSTILE_LINE_INPUT)
                        self.psql(["-c", f"TRUNCATE {table}"])
                        self.load(env, ["-c", f"\\copy {table} FROM pstdin {how}"], data)
                    for table in ("standard", "dialect", "csv", "tsv", "jsonl"):
                        assert_rows(self, self.checked(table), expected, table)
                self.assert_nothing_ran()

    def test_copy_from_program(self):
        # The server runs the program as its own user: a copy of it, and the file, where it reads them.
        program = os.path.join(self.work, "larviks-series")
        shutil.copy(cli_common.PROGRAM, program)
        pairs = os.path.join(self.work, "pairs.txt")
        if self.as_server:
            os.chown(program, 65534, 65534)
        # The detail of an error names the program's exit status.
        copy = ("COPY loaded FROM PROGRAM '{} -f csv -e windows-1251 {}< {}' "
                "(FORMAT csv, HEADER, ENCODING 'WIN1251')")
        verbose = ["-v", "VERBOSITY=default", "-c"]
        # The server reads the program's output: the client's settings change nothing.
        for setting, env in self.settings():
            if not setting.endswith(f"standard_conforming_strings on, LC_ALL={SETTINGS[0][2]}"):
                continue
            with self.subTest(setting):
                self.psql(["-c", "CREATE TABLE IF NOT EXISTS loaded (pair text, prefix text, kind text, "
                           "series text)", "-c", "TRUNCATE loaded"])
                with open(pairs, "wb") as f:
                    f.write("МО\r\nMO\r\nЛА\r\n12\r\n".encode("cp1251") + b"\x1a")
                if self.as_server:
                    os.chown(pairs, 65534, 65534)
                # Without the option the rejected lines fail the program, and COPY with it.
                p = self.psql([*verbose, copy.format(program, "", pairs)], env=env, check=False)
                self.assertNotEqual(p.returncode, 0)
                self.assertIn(b"exit code 1", p.stderr)
                self.psql(["-c", copy.format(program, "--ignore-rejected ", pairs)], env=env)
                self.assertEqual(self.rows("loaded"), pair_rows(["МО", "ЛА"]))
                # A file of no pair (a UTF-8 one read as Windows-1251, an empty one, one of
                # blank lines): COPY fails, option or not, and loads nothing.
                self.psql(["-c", "TRUNCATE loaded"])
                for content in ("МО\r\nЛА\r\n".encode(), b"", b"\r\n  \r\n"):
                    with open(pairs, "wb") as f:
                        f.write(content)
                    p = self.psql([*verbose, copy.format(program, "--ignore-rejected ", pairs)],
                                  env=env, check=False)
                    self.assertIn(b"exit code 1", p.stderr, content)
                    self.assertEqual(self.rows("loaded"), [])

if __name__ == "__main__":
    cli_common.PROGRAM = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0], *sys.argv[2:]], verbosity=2)
