#!/usr/bin/env python3
"""larviks-series into a real MariaDB: a server of the test's own in a temporary
folder, on a Unix socket there and no TCP, started for the test and stopped at
its end. The recipes of docs/command-line.md run twice and give the same tables
from SQL and from TSV in both encodings; pairs that SQL must quote or escape,
and pairs that differ in case only, come back as they went in.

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

PROGRAM = ""
SERVER = "/usr/sbin/mariadbd"
HERE = os.path.dirname(os.path.abspath(__file__))


def run(args, stdin=b""):
    p = subprocess.run([PROGRAM, *args], input=stdin, capture_output=True, check=False)
    return p.returncode, p.stdout, p.stderr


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
        cls.env = {**os.environ, "HOME": cls.work, "LC_ALL": "C.UTF-8",
                   "PATH": os.pathsep.join([os.path.dirname(PROGRAM), os.environ["PATH"]])}
        as_root = ["--user=root"] if os.geteuid() == 0 else []
        subprocess.run(["mariadb-install-db", "--no-defaults", f"--datadir={data}", *as_root,
                        "--auth-root-authentication-method=normal", "--skip-test-db"],
                       capture_output=True, check=True, env=cls.env)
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
                cls.stop()
                raise RuntimeError("the server did not start: " + open(os.path.join(cls.work, "log")).read())
            time.sleep(0.1)
        cls.mariadb(["-e", "CREATE DATABASE plates"])

    @classmethod
    def stop(cls):
        if cls.server.poll() is None:
            cls.server.terminate()
            cls.server.wait(timeout=120)
        shutil.rmtree(cls.work, ignore_errors=True)

    @classmethod
    def tearDownClass(cls):
        cls.stop()

    @classmethod
    def mariadb(cls, args, stdin=b""):
        p = subprocess.run(["mariadb", *args], input=stdin, env=cls.env, capture_output=True, check=False)
        if p.returncode != 0:
            raise AssertionError(f"mariadb {args}: {p.stderr.decode()}")
        return p.stdout

    def rows(self, table):
        out = self.mariadb(["-N", "-B", "--raw", "plates", "-e", f"SELECT pair, prefix, kind, series FROM {table}"])
        return sorted(tuple(l.split("\t")) for l in out.decode().splitlines())

    @staticmethod
    def expected(args):
        _, out, _ = run(["-f", "json", *args])
        return sorted((o["pair"], o["prefix"], kind, s) for o in map(json.loads, out.decode().splitlines())
                      for kind in ("state", "private") for s in o[kind])

    def test_docs_examples_twice(self):
        with open(os.path.join(HERE, "..", "docs", "command-line.md"), encoding="utf-8") as f:
            examples = [l.strip()[2:] for l in f if l.startswith("    $ ") and "mariadb" in l]
        self.assertGreaterEqual(len(examples), 5)
        self.mariadb(["plates", "-e", "DROP TABLE IF EXISTS series, tsv, cp1251"])
        expected = self.expected(["--all"])
        for _ in range(2):
            for command in examples:
                p = subprocess.run(command, shell=True, cwd=self.work, env=self.env, capture_output=True,
                                   check=False)
                self.assertEqual((p.returncode, p.stderr), (0, b""), command)
            for table in ("series", "tsv", "cp1251"):
                with self.subTest(table):
                    self.assertEqual(self.rows(table), expected)

    def test_quotes_backslashes_and_case(self):
        pairs = ["'М", "М'", "''", "М\\", "\\'", '"М', "\\N", "12", "МО", "Мо", "мо"]
        args = ["--any-pair", *pairs]
        self.mariadb(["plates", "-e", "DROP TABLE IF EXISTS series"])
        _, sql, _ = run(["-f", "sql", "--dialect=mysql", *args])
        self.mariadb(["plates"], sql)
        self.mariadb(["plates"], sql)  # INSERT IGNORE: nothing twice
        self.assertEqual(self.rows("series"), self.expected(args))
        # The same under the sql_mode that takes backslashes as they are.
        self.mariadb(["plates", "-e", "DROP TABLE series"])
        self.mariadb(["plates", "--init-command=SET sql_mode = 'NO_BACKSLASH_ESCAPES'"], sql)
        self.assertEqual(self.rows("series"), self.expected(args))


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0], *sys.argv[2:]], verbosity=2)
