#!/usr/bin/env python3
"""larviks-series into a real MariaDB: a server of the test's own in a temporary
folder, on a Unix socket there and no TCP, started once for the test and stopped
at its end. Every setting a user may have: a server whose default character set
is utf8mb4 and one whose default is latin1, each in the four sql_modes of
NO_BACKSLASH_ESCAPES and ANSI_QUOTES (both, either or neither, beside the
server's defaults). In each, the recipes of docs/command-line.md and the manual
page run twice as written and give the tables the program's own JSON Lines say;
pairs and catalogue lines that SQL and TSV must quote or escape load twice and
come back as they went in, and none of them runs as SQL; the series check's
table joins the series table and a second load adds nothing to it.

    cli_mariadb.py PATH-TO-LARVIKS-SERIES [unittest arguments]
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import cli_common
from cli_common import (HOSTILE_LINE_INPUT, assert_rows, check_rows, docs_examples,
                        hostile_pair_input, manual_examples, pair_rows, run)

SERVER = "/usr/sbin/mariadbd"
CHARSETS = {"utf8mb4": "utf8mb4_general_ci", "latin1": "latin1_swedish_ci"}
MODES = ["", "NO_BACKSLASH_ESCAPES", "ANSI_QUOTES", "NO_BACKSLASH_ESCAPES,ANSI_QUOTES"]


class MariaDB(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not (os.path.exists(SERVER) and shutil.which("mariadb-install-db") and shutil.which("mariadb")):
            raise unittest.SkipTest("no MariaDB server (Debian's mariadb-server)")
        cls.work = tempfile.mkdtemp(prefix="larviks-mariadb-")
        cls.socket = os.path.join(cls.work, "socket")
        data = os.path.join(cls.work, "data")
        # The client's settings in a home of the test's own: the commands of the docs run as written.
        with open(os.path.join(cls.work, ".my.cnf"), "w", encoding="utf-8") as f:
            f.write(f"[client]\nsocket={cls.socket}\nuser=root\n")
        cls.env = {**cli_common.ENGLISH, "HOME": cls.work,
                   "PATH": os.pathsep.join([os.path.dirname(cli_common.PROGRAM), os.environ["PATH"]])}
        as_root = ["--user=root"] if os.geteuid() == 0 else []
        cls.server = None
        install = subprocess.run(["mariadb-install-db", "--no-defaults", f"--datadir={data}", *as_root,
                                  "--auth-root-authentication-method=normal", "--skip-test-db"],
                                 capture_output=True, env=cls.env, check=False)
        if install.returncode != 0:
            cls.stop()
            raise unittest.SkipTest(f"mariadb-install-db fails here: {install.stderr.decode()[-500:]}")
        log = open(os.path.join(cls.work, "log"), "wb")
        cls.server = subprocess.Popen(
            [SERVER, "--no-defaults", f"--datadir={data}", f"--socket={cls.socket}", "--skip-networking",
             f"--pid-file={cls.work}/pid", *as_root, "--innodb-buffer-pool-size=32M"],
            stdout=log, stderr=subprocess.STDOUT)
        log.close()
        # Ready when it answers; a server that ended has said why in its log.
        deadline = time.monotonic() + 120
        while subprocess.run(["mariadb-admin", "ping"], env=cls.env, capture_output=True).returncode != 0:
            if cls.server.poll() is not None or time.monotonic() > deadline:
                with open(os.path.join(cls.work, "log"), encoding="utf-8", errors="replace") as f:
                    said = f.read()[-1000:]
                cls.stop()
                raise unittest.SkipTest("the MariaDB server does not start here: " + said)
            time.sleep(0.1)
        cls.default_mode = cls.mariadb(["-N", "-B", "-e", "SELECT @@GLOBAL.sql_mode"]).decode().strip()

    @classmethod
    def stop(cls):
        if cls.server is not None and cls.server.poll() is None:
            cls.server.terminate()
            cls.server.wait(timeout=120)
        shutil.rmtree(cls.work, ignore_errors=True)

    @classmethod
    def tearDownClass(cls):
        cls.stop()

    @classmethod
    def mariadb(cls, args, stdin=b""):
        p = subprocess.run(["mariadb", *args], input=stdin, env=cls.env, cwd=cls.work, capture_output=True,
                           check=False)
        if p.returncode != 0:
            raise AssertionError(f"mariadb {args}: {p.stderr.decode()}")
        return p.stdout

    def settings(self):
        """Each setting's name, with the server in it and a database `plates` made afresh
        in its default character set."""
        for charset, collation in CHARSETS.items():
            self.mariadb(["-e", f"SET GLOBAL character_set_server = {charset}, collation_server = {collation}; "
                          "DROP DATABASE IF EXISTS plates; CREATE DATABASE plates"])
            for mode in MODES:
                modes = ",".join(m for m in (self.default_mode, mode) if m)
                # Set for the sessions to come, those of the recipes among them.
                self.mariadb(["-e", f"SET GLOBAL sql_mode = '{modes}'"])
                yield f"{charset} server, sql_mode {modes or 'empty'}"

    def select(self, query):
        """The rows of a query as JSON gives them, sorted by their first field and on."""
        out = self.mariadb(["-N", "-B", "--raw", "--default-character-set=utf8mb4", "plates", "-e",
                            f"SET SESSION group_concat_max_len = 1 << 30; {query}"])
        return sorted((tuple(r) for r in json.loads(out or b"[]") or []),
                      key=lambda row: tuple("" if v is None else v for v in row))

    def rows(self, table):
        return self.select(f"SELECT JSON_ARRAYAGG(JSON_ARRAY(pair, prefix, kind, series)) FROM {table}")

    def checked(self, table):
        return self.select("SELECT JSON_ARRAYAGG(JSON_ARRAY(number, series, NULLIF(pair, ''), NULLIF(kind, ''), "
                           f"NULLIF(reason, ''))) FROM {table}")

    def run_commands(self, commands):
        for command in commands:
            p = subprocess.run(command, shell=True, cwd=self.work, env=self.env, capture_output=True,
                               check=False)
            self.assertEqual((p.returncode, p.stderr), (0, b""), command)

    def assert_nothing_ran(self):
        self.assertEqual(self.mariadb(["-N", "-B", "plates", "-e", "SHOW TABLES LIKE 'pwned'"]), b"")
        self.assertFalse(os.path.exists(os.path.join(self.work, "pwned")), "the client ran a shell command")

    def test_recipes_twice(self):
        """The docs' and the manual page's recipes (one list where they are the same), as written."""
        docs = docs_examples("mariadb")
        self.assertGreaterEqual(len(docs), 5)
        commands = list(dict.fromkeys(docs + (manual_examples("mariadb") or [])))
        expected = pair_rows(["--all"])
        for setting in self.settings():
            with self.subTest(setting):
                self.mariadb(["plates", "-e", "DROP TABLE IF EXISTS series, tsv, cp1251"])
                for _ in range(2):
                    self.run_commands(commands)
                    for table in ("series", "tsv", "cp1251"):
                        assert_rows(self, self.rows(table), expected, table)

    def load_data(self, table, data, charset, skip=0):
        """TSV into an emptied table, as the docs load it."""
        self.mariadb(["plates", "-e", f"TRUNCATE {table}"])
        self.mariadb(["--local-infile=1", "plates", "-e", f"LOAD DATA LOCAL INFILE '/dev/stdin' INTO TABLE {table} "
                      f"CHARACTER SET {charset} FIELDS ESCAPED BY X'5C' IGNORE {skip} LINES"], data)

    def test_hostile_pairs_and_lines(self):
        """Pairs that SQL and TSV must quote or escape and pairs that differ in case only, and
        catalogue lines that once ran as SQL; the check's table joined with the series'."""
        args = ["--any-pair", "--ignore-rejected"]
        expected = pair_rows(args, hostile_pair_input())
        checked = check_rows([], HOSTILE_LINE_INPUT)
        joined = sum(1 for c in checked for r in expected if r[3] == c[1])
        self.assertGreater(joined, 0)
        _, sql, _ = run(["-f", "sql", "--dialect=mysql", *args], hostile_pair_input())
        _, check_sql, _ = run(["--check-series", "-f", "sql", "--dialect=mariadb"], HOSTILE_LINE_INPUT)
        for setting in self.settings():
            with self.subTest(setting):
                self.mariadb(["plates", "-e", "DROP TABLE IF EXISTS series, tsv, cp1251, checked_series, "
                              "checked_tsv"])
                for _ in range(2):
                    self.mariadb(["plates"], sql)
                    self.mariadb(["plates", "-e", "CREATE TABLE IF NOT EXISTS tsv LIKE series; "
                                  "CREATE TABLE IF NOT EXISTS cp1251 LIKE series"])
                    for table, charset in (("tsv", "utf8mb4"), ("cp1251", "cp1251")):
                        encoding = "utf-8" if charset == "utf8mb4" else "windows-1251"
                        _, data, _ = run(["-f", "tsv", "--no-header", "-e", encoding, *args],
                                         hostile_pair_input(encoding))
                        self.load_data(table, data, charset)
                    for table in ("series", "tsv", "cp1251"):
                        assert_rows(self, self.rows(table), expected, table)
                    self.mariadb(["plates"], check_sql)
                    self.mariadb(["plates", "-e", "CREATE TABLE IF NOT EXISTS checked_tsv LIKE checked_series"])
                    _, data, _ = run(["--check-series", "-f", "tsv"], HOSTILE_LINE_INPUT)
                    self.load_data("checked_tsv", data, "utf8mb4", skip=1)
                    for table in ("checked_series", "checked_tsv"):
                        assert_rows(self, self.checked(table), checked, table)
                # The same character set and collation: the two join, letter case apart.
                self.assertEqual(self.select("SELECT JSON_ARRAYAGG(JSON_ARRAY(n)) FROM (SELECT count(*) n "
                                             "FROM checked_series c JOIN series s ON s.series = c.series) j"),
                                 [(joined,)])
                self.assert_nothing_ran()


if __name__ == "__main__":
    cli_common.PROGRAM = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0], *sys.argv[2:]], verbosity=2)
