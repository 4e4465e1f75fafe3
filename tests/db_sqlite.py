#!/usr/bin/env python3
"""The SQLite extension as the sqlite3 shell loads it, in databases in memory, held to
larviks-series itself: every function and its flags (indexes, CHECK constraints,
generated columns, views under trusted_schema=OFF), the same rows for every byte
pair and the same check of every series --all writes, in both cases, a table of
non-series with their reasons in each language the environment picks, bad input of
any bytes and length, a table of 100,000 rows in one query, and the examples of
docs/command-line.md.

    db_sqlite.py LARVIKS-SERIES LARVIKS.SO SOURCE-DIR [unittest arguments]

LARVIKS_PRELOAD (the sanitizers' runtimes, in their builds) is preloaded into the
shell, which the extension's instrumented code needs.
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "support"))
sys.path.insert(0, HERE)
import cli_answers  # noqa: E402
from cli_answers import ENGLISH, RUSSIAN  # noqa: E402

PROGRAM = EXTENSION = SOURCE = ""
PACKAGED = "/usr/lib/larviks-series/sqlite/larviks"


def hexed(data):
    return data.hex().upper()


def literal(data):
    """A text of any bytes as an SQL expression."""
    return f"CAST(x'{hexed(data)}' AS TEXT)"


def unhex(field):
    """A field that the query wrote through hex(): None for NULL, which hex() makes empty."""
    return bytes.fromhex(field).decode(errors="surrogateescape") if field else None


class SQLite(unittest.TestCase):
    def assertSameList(self, got, expected):
        cli_answers.first_difference(self, got, expected)

    def shell(self, script, env=None, database=":memory:", load=True, check=True):
        """The sqlite3 shell over `script`, the extension loaded first; its exit status,
        output lines (tab-separated fields) and messages."""
        env = dict(env or ENGLISH)
        if os.environ.get("LARVIKS_PRELOAD"):
            env["LD_PRELOAD"] = os.environ["LARVIKS_PRELOAD"]
        head = (f".load {EXTENSION}\n" if load else "") + ".mode list\n.separator \"\\t\"\n"
        p = subprocess.run(["sqlite3", "-batch", "-bail", database], input=(head + script).encode(),
                           capture_output=True, env=env, check=False)
        if check:
            self.assertEqual(p.returncode, 0, p.stderr.decode(errors="replace"))
        return p.returncode, [l.split("\t") for l in p.stdout.decode().splitlines()], p.stderr.decode()

    def lines(self, script, **kwargs):
        return [tuple(fields) for fields in self.shell(script, **kwargs)[1]]

    def texts_table(self, texts):
        """SQL that makes the table t of `texts` (bytes), numbered from 1."""
        values = ",".join(f"({n},{literal(t)})" for n, t in enumerate(texts, start=1))
        return f"CREATE TABLE t (n INTEGER PRIMARY KEY, s TEXT);\nINSERT INTO t VALUES {values};\n"

    def checked(self, texts, env=None, language=None, as_written=False):
        """(pair, kind, reason) of each text, from one query over the table of them;
        `as_written`: the reason as larviks-series writes its rows, through
        Windows-1251, '?' for a character that the code page lacks."""
        reason = "larviks_reason(s)" if language is None else f"larviks_reason(s, '{language}')"
        out = self.lines(self.texts_table(texts) +
                         f"SELECT n, hex(larviks_check(s)), larviks_kind(s), hex({reason}) FROM t ORDER BY n;",
                         env=env)
        self.assertEqual([int(r[0]) for r in out], list(range(1, len(texts) + 1)))
        written = (lambda r: r and r.encode("cp1251", errors="replace").decode("cp1251")) if as_written else str
        return [(unhex(r[1]), r[2] or None, written(unhex(r[3])) if r[3] else None) for r in out]

    def test_each_function(self):
        cases = [
            ("SELECT larviks_check('МОА'), larviks_check('моа'), larviks_check(' аМО\t')", [("МО", "МО", "МО")]),
            ("SELECT larviks_kind('МОА'), larviks_kind('моа'), larviks_kind('аМО'), quote(larviks_kind('МО'))",
             [("state", "state", "private", "NULL")]),
            ("SELECT quote(larviks_check(NULL)), quote(larviks_kind(NULL)), quote(larviks_reason(NULL)), "
             "quote(larviks_reason('МОЫ', NULL)), quote(larviks_reason(NULL, 'ru'))",
             [("NULL",) * 5]),
            ("SELECT quote(larviks_reason('МОА')), larviks_reason('МОЫ'), larviks_reason('МОЫ', 'ru'), "
             "larviks_reason('МОЫ', 'ru_RU.UTF-8'), larviks_reason('МОЫ', 'xx')",
             [("NULL", "Ы is no third letter of a state series", "Ы не бывает третьей буквой государственной серии",
               "Ы не бывает третьей буквой государственной серии", "Ы is no third letter of a state series")]),
            # What SQLite makes text of: numbers, blobs, an empty blob.
            ("SELECT quote(larviks_check(123)), larviks_reason(1.5), larviks_reason(x''), larviks_reason(x'ccce')",
             [("NULL", "character 1 is the digit 1, not a letter А–Я", "0 characters, not a series",
               "invalid UTF-8 at byte 1")]),
            ("SELECT count(*), min(rowid), max(rowid) FROM larviks_series('МО')", [("55", "1", "55")]),
            ("SELECT rowid, pair, prefix, kind, series FROM larviks_series('мо') WHERE rowid IN (1, 28, 29, 55)",
             [("1", "мо", "МО", "state", "МОА"), ("28", "мо", "МО", "state", "МОЯ"),
              ("29", "мо", "МО", "private", "аМО"), ("55", "мо", "МО", "private", "яМО")]),
            ("SELECT prefix, series FROM larviks_series('МО', 1) WHERE rowid IN (1, 29)",
             [("мо", "моа"), ("мо", "аМО")]),
            ("SELECT typed, lowercase, no_commas FROM larviks_series('Мо', 'x', 1) LIMIT 1", [("Мо", "x", "1")]),
            # no_commas shapes no row, as --no-commas shapes none of csv's.
            ("SELECT count(*) FROM larviks_series('МО', 0, 1) AS a JOIN larviks_series('МО') AS b"
             " ON a.rowid = b.rowid AND a.series = b.series",
             [("55",)]),
            ("SELECT (SELECT count(*) FROM larviks_series('М1')), (SELECT count(*) FROM larviks_series(NULL)), "
             "(SELECT count(*) FROM larviks_series('МО', NULL)), (SELECT count(*) FROM larviks_series(x'ccce'))",
             [("0", "0", "0", "0")]),
            ("SELECT count(*), min(pair), max(pair) FROM larviks_pairs()", [("1024", "АА", "ЯЯ")]),
            ("SELECT count(*), (SELECT pair FROM larviks_pairs(1) WHERE rowid = 784) FROM larviks_pairs(1)",
             [("784", "ЯЯ")]),
            ("SELECT (SELECT count(*) FROM larviks_pairs(NULL)), (SELECT series_letters FROM larviks_pairs(0) LIMIT 1)",
             [("0", "0")]),
        ]
        for sql, expected in cases:
            with self.subTest(sql=sql):
                self.assertEqual(self.lines(sql + ";"), expected)
        code, _, err = self.shell("SELECT * FROM larviks_series();", check=False)
        self.assertEqual(code, 1)
        self.assertIn("larviks_series takes a pair", err)

    def test_indexes_check_constraints_generated_columns(self):
        script = (
            "CREATE TABLE plates (series TEXT NOT NULL CHECK (larviks_kind(series) IS NOT NULL),"
            " pair TEXT AS (larviks_check(series)) STORED, kind TEXT AS (larviks_kind(series)),"
            " why TEXT AS (larviks_reason(series, 'en')));\n"
            "CREATE INDEX plates_by_pair ON plates (larviks_check(series));\n"
            "CREATE INDEX plates_by_reason ON plates (larviks_reason(series, 'ru'));\n"
            "INSERT INTO plates (series) VALUES ('МОА'), ('аМО');\n"
            "SELECT series, pair, kind, quote(why) FROM plates WHERE larviks_check(series) = 'МО' ORDER BY 1;\n"
            "PRAGMA integrity_check;\n")
        self.assertEqual(self.lines(script), [("МОА", "МО", "state", "NULL"), ("аМО", "МО", "private", "NULL"),
                                              ("ok",)])
        code, _, err = self.shell(script + "INSERT INTO plates (series) VALUES ('МОЫ');", check=False)
        self.assertNotEqual(code, 0)
        self.assertIn("CHECK constraint failed", err)
        # A reason in the environment's language is no function for the schema.
        refused = [("CREATE TABLE a (s TEXT); CREATE INDEX b ON a (larviks_reason(s));",
                    "non-deterministic functions prohibited in index expressions"),
                   ("CREATE TABLE a (s TEXT, r TEXT AS (larviks_reason(s)));",
                    "non-deterministic functions prohibited in generated columns")]
        for sql, message in refused:
            with self.subTest(sql=sql):
                code, _, err = self.shell(sql + " INSERT INTO a (s) VALUES ('МОА');", check=False)
                self.assertEqual(code, 1)
                self.assertIn(message, err)

    def test_innocuous_in_an_untrusted_schema(self):
        with tempfile.TemporaryDirectory() as work:
            database = os.path.join(work, "untrusted.db")
            self.shell("CREATE TABLE t (s TEXT); INSERT INTO t VALUES ('МОЫ');\n"
                       "CREATE VIEW v AS SELECT larviks_check(s), larviks_kind(s), larviks_reason(s),"
                       " larviks_reason(s, 'en'), (SELECT count(*) FROM larviks_series('МО')),"
                       " (SELECT count(*) FROM larviks_pairs()) FROM t;", database=database)
            out = self.lines("PRAGMA trusted_schema = OFF;\nSELECT * FROM v;", database=database)
            self.assertEqual(out, [("", "", "Ы is no third letter of a state series",
                                    "Ы is no third letter of a state series", "55", "1024")])

    def test_every_byte_pair_as_larviks_series_gives_it(self):
        pairs = [bytes([a, b]) for a in range(256) for b in range(256)]
        lines = [p for p in pairs if b"\n" not in p and b"\r" not in p]
        table = self.texts_table([cli_answers.from_cp1251(p).encode() for p in pairs])
        for lowercase in (False, True):
            with self.subTest(lowercase=lowercase):
                got = self.lines(table + "SELECT s.pair, s.prefix, s.kind, s.series FROM t,"
                                 f" larviks_series(t.s, {int(lowercase)}) AS s ORDER BY t.n, s.rowid;")
                expected = cli_answers.pair_rows(PROGRAM, lines, lowercase)
                self.assertEqual(len(expected), 64 * 64 * 55)
                self.assertSameList(got, expected)

    def test_every_series_all_writes_checks_back(self):
        for lowercase in ([], ["-l"]):
            with self.subTest(lowercase=lowercase):
                written = cli_answers.rows(PROGRAM, ["--all", *lowercase])
                series = [r[3].encode() for r in written]
                checked = self.checked(series)
                self.assertSameList(checked, [(r[0], r[2], None) for r in written])
                self.assertSameList(checked, cli_answers.checks(PROGRAM, series))
                # The walk of every pair gives what --all writes, in its order.
                walk = self.lines("SELECT s.pair, s.prefix, s.kind, s.series FROM larviks_pairs() AS p,"
                                  f" larviks_series(p.pair, {len(lowercase)}) AS s ORDER BY p.rowid, s.rowid;")
                self.assertSameList(walk, written)
        walk = self.lines("SELECT s.* FROM larviks_pairs(1) AS p, larviks_series(p.pair) AS s"
                          " ORDER BY p.rowid, s.rowid;")
        self.assertSameList(walk, cli_answers.rows(PROGRAM, ["--all", "--series-letters"]))

    def texts_sqlite_holds(self):
        """The non-series, and what only SQLite's texts hold: invalid UTF-8, a NUL, an
        encoded surrogate."""
        return cli_answers.non_series() + [b"\xcc\xce\xc0", "М".encode() + b"\xd0", b"\xed\xa0\x80\xd0\x90",
                                           "М".encode() + b"\x00" + "А".encode(), b"\x00", b"\xc0\x80AB"]

    def test_non_series_and_their_reasons_in_each_language(self):
        texts = self.texts_sqlite_holds()
        languages = [("English", ENGLISH, "en")]
        if cli_answers.russian_installed():
            languages.append(("Russian", RUSSIAN, "ru"))
        for name, env, code in languages:
            with self.subTest(language=name):
                expected = cli_answers.checks(PROGRAM, texts, env=env)
                self.assertEqual(self.checked(texts, env=env, as_written=True), expected)
                # Named, the language is the same whatever the environment's.
                other = ENGLISH if code == "ru" else RUSSIAN
                self.assertEqual(self.checked(texts, env=other, language=code, as_written=True), expected)

    def test_the_environment_picks_the_language_as_for_larviks_series(self):
        base = {k: v for k, v in ENGLISH.items() if k != "LC_ALL"}
        environments = [{"LC_ALL": "C.UTF-8"}, {"LANG": "ru_RU.UTF-8"}, {"LC_MESSAGES": "ru_RU.UTF-8"},
                        {"LANG": "ru_RU.UTF-8", "LC_ALL": "C"}, {"LANG": "C.UTF-8", "LANGUAGE": "ru"},
                        {"LANG": "ru_RU.UTF-8", "LANGUAGE": "en"}, {"LANG": "xx_XX.UTF-8"},
                        {"LANG": "xx_XX.UTF-8", "LANGUAGE": "ru"}, {}]
        texts = [b"\xd0\x9c\xd0\x9e\xd0\xab", "М1А".encode()]
        for extra in environments:
            with self.subTest(environment=extra):
                env = {**base, **extra}
                self.assertEqual(self.checked(texts, env=env), cli_answers.checks(PROGRAM, texts, env=env))

    def test_any_bytes_of_any_length(self):
        pieces = [b"\xd0\x9c", b"\xd0\x9e", "а".encode(), "ё".encode(), b"A", b" ", b"\t", b"\x00", b"\x7f",
                  b"\xc2\x85", b"\xcc", b"\xce", b"\xff", b"\xed\xa0\x80", b"\xf0\x9f\x98\x80", b"\xc0\x80", b"'"]
        rng = random.Random(20270104)
        texts = [b"".join(rng.choice(pieces) for _ in range(rng.randrange(0, 12))) for _ in range(3000)]
        texts += [rng.randbytes(rng.randrange(0, 400)) for _ in range(1000)]
        for pair, kind, reason in self.checked(texts):
            self.assertEqual(pair is None, kind is None)
            self.assertEqual(pair is None, reason is not None)
        # A text far over the limit, a huge blob made text, and the lists of each.
        out = self.lines("SELECT larviks_reason(zeroblob(10000000)), larviks_reason(CAST(randomblob(5000000) AS TEXT)),"
                         " quote(larviks_check(replace(hex(zeroblob(5000000)), '00', 'М'))),"
                         " (SELECT count(*) FROM larviks_series(zeroblob(3000000)));")
        self.assertEqual(out, [("over 256 bytes, not a series", "over 256 bytes, not a series", "NULL", "0")])

    def test_lone_surrogates_in_a_utf16_database(self):
        script = ("PRAGMA encoding = 'UTF-16le';\nCREATE TABLE t (n INTEGER PRIMARY KEY, s TEXT);\n"
                  "INSERT INTO t (s) VALUES (CAST(x'00d8' AS TEXT)), (CAST(x'00dc1c04' AS TEXT)),"
                  " (CAST(x'1c0400d81e041004' AS TEXT)), (CAST(x'41' AS TEXT)), ('МОА');\n"
                  "SELECT quote(larviks_check(s)), quote(larviks_kind(s)), larviks_reason(s) IS NOT NULL,"
                  " (SELECT count(*) FROM larviks_series(s)) FROM t ORDER BY n;\n")
        out = self.lines(script)
        self.assertEqual(out[:4], [("NULL", "NULL", "1", "0")] * 4)
        self.assertEqual(out[4], ("'МО'", "'state'", "0", "0"))

    def test_a_table_of_100000_rows_in_one_query(self):
        alphabet = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюяAMOaox1 "
        rng = random.Random(100000)
        texts = ["".join(rng.choice(alphabet) for _ in range(rng.choice((2, 3, 3, 3, 4)))).encode()
                 for _ in range(100000)]
        expected = cli_answers.checks(PROGRAM, texts)
        self.assertGreater(sum(1 for e in expected if e[0] is not None), 10000)
        self.assertSameList(self.checked(texts), expected)

    def test_docs_examples(self):
        import docs_commands  # the documents' own matching of shown output
        examples = cli_answers.section_examples(SOURCE, "sqlite3")
        self.assertGreaterEqual(sum(PACKAGED in c for c, _ in examples), 4)
        env = {**ENGLISH, "PATH": os.pathsep.join([os.path.dirname(PROGRAM), os.environ["PATH"]])}
        if os.environ.get("LARVIKS_PRELOAD"):
            env["LD_PRELOAD"] = os.environ["LARVIKS_PRELOAD"]
        with tempfile.TemporaryDirectory() as work:
            for command, shown in examples:
                with self.subTest(command=command):
                    p = subprocess.run(["sh", "-c", command.replace(PACKAGED, EXTENSION[:-3])], cwd=work, env=env,
                                       capture_output=True, text=True, check=False)
                    actual = (p.stdout + p.stderr).splitlines()
                    self.assertTrue(docs_commands.shown_matches(shown, actual), f"shown {shown}, got {actual}")
                    failed = any(line.startswith("Error:") for line in shown)
                    self.assertEqual(p.returncode != 0, failed, p.stderr)


if __name__ == "__main__":
    PROGRAM, EXTENSION, SOURCE = (os.path.abspath(a) for a in sys.argv[1:4])
    if not shutil.which("sqlite3"):
        print("skip: no sqlite3 shell (Debian's sqlite3)")
        sys.exit(0)
    unittest.main(argv=[sys.argv[0], *sys.argv[4:]], verbosity=2)
