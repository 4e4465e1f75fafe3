#!/usr/bin/env python3
"""The PostgreSQL extension in a real server (support/pgcluster.py), installed by
cmake --install into the server's installation of the test's own and made with
CREATE EXTENSION in databases of each encoding, held to larviks-series itself: the
functions as declared (IMMUTABLE, STABLE, PARALLEL SAFE, STRICT) and in indexes,
generated columns and CHECK constraints, every function in UTF8 and WIN1251, the
same rows for every byte pair and the same check of every series --all writes, in
both cases, a table of non-series with their reasons in each language lc_messages
picks, any text of any length, KOI8R, LATIN1 and SQL_ASCII databases, a table of
100,000 rows in one query (in parallel workers too), and the examples of
docs/command-line.md.

    db_postgresql.py LARVIKS-SERIES BUILD-DIR SOURCE-DIR [unittest arguments]
"""
import os
import random
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "support"))
sys.path.insert(0, HERE)
import cli_answers  # noqa: E402
from cli_answers import ENGLISH, RUSSIAN  # noqa: E402
from pgcluster import Cluster  # noqa: E402

PROGRAM = BUILD = SOURCE = ""
# The databases of each encoding that the tests use, and whether larviks-series reads
# their texts' bytes itself (-e).
UTF8, WIN1251 = "plates", "plates1251"
ENCODINGS = {UTF8: "UTF8", WIN1251: "WIN1251", "koi8": "KOI8R", "latin": "LATIN1", "ascii": "SQL_ASCII"}


def as_written(reason):
    """A reason as larviks-series writes its rows, through Windows-1251."""
    return reason and reason.encode("cp1251", errors="replace").decode("cp1251")


class PostgreSQL(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cluster = Cluster(tree=True)
        cls.addClassCleanup(cls.cluster.stop)
        subprocess.run(["cmake", "--install", BUILD, "--component", "postgresql", "--prefix", cls.cluster.tree],
                       capture_output=True, check=True)
        cls.cluster.start(databases=["catalogue"])
        for name, encoding in ENCODINGS.items():
            cls.cluster.psql(["-d", "postgres", "-c", f"CREATE DATABASE {name} TEMPLATE template0 "
                              f"ENCODING '{encoding}' LC_COLLATE 'C' LC_CTYPE 'C'"])
            cls.cluster.psql(["-d", name, "-c", "CREATE EXTENSION larviks"])

    def query(self, database, *statements, stdin=b"", check=True):
        """Rows of the last statement, tab-separated fields, the client in UTF8; NULL as None."""
        args = ["-d", database, "-A", "-t", "-F", "\t", "-P", "null=\x01", "-c", "SET client_encoding = 'UTF8'"]
        for statement in statements:
            args += ["-c", statement]
        env = {**self.cluster.env, "PGOPTIONS": "-c lc_messages=C.UTF-8"}
        p = subprocess.run([f"{self.cluster.system_bin}/psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", *args],
                           input=stdin, env=env, capture_output=True, check=False)
        if check:
            self.assertEqual(p.returncode, 0, p.stderr.decode(errors="replace"))
            return [tuple(None if f == "\x01" else f for f in l.split("\t"))
                    for l in p.stdout.decode().splitlines()]
        return p

    def assertSameList(self, got, expected):
        cli_answers.first_difference(self, got, expected)

    def load(self, database, texts, table="t"):
        """A table of `texts`, numbered from 1: Unicode texts, or bytes in the database's
        own encoding, copied as they are."""
        escapes = {ord("\\"): b"\\\\", ord("\t"): b"\\t", ord("\n"): b"\\n", ord("\r"): b"\\r"}
        codec = {"UTF8": "utf-8", "WIN1251": "cp1251", "SQL_ASCII": "utf-8"}[ENCODINGS[database]]
        rows = b""
        for n, text in enumerate(texts, start=1):
            data = text if isinstance(text, bytes) else text.encode(codec)
            rows += b"%d\t%s\n" % (n, b"".join(escapes.get(b, bytes([b])) for b in data))
        self.query(database, f"DROP TABLE IF EXISTS {table}", f"CREATE TABLE {table} (n int PRIMARY KEY, s text)",
                   f"SET client_encoding = '{ENCODINGS[database]}'", f"\\copy {table} FROM pstdin", stdin=rows)

    def checked(self, database, reason="larviks_reason(s)", settings=()):
        """(pair, kind, reason) of each row of t, from one query."""
        return [tuple(r[1:]) for r in self.query(
            database, *settings, f"SELECT n, larviks_check(s), larviks_kind(s), {reason} FROM t ORDER BY n")]

    def test_functions_as_declared(self):
        declared = self.query(UTF8, "SELECT p.proname, pg_get_function_identity_arguments(p.oid), p.provolatile,"
                              " p.proparallel, p.proisstrict, p.proretset FROM pg_proc p JOIN pg_depend d ON"
                              " d.objid = p.oid JOIN pg_extension e ON d.refobjid = e.oid WHERE e.extname = 'larviks'"
                              " ORDER BY 1, 2")
        self.assertEqual(declared, [
            ("larviks_check", "series text", "i", "s", "t", "f"),
            ("larviks_kind", "series text", "i", "s", "t", "f"),
            ("larviks_pairs", "series_letters boolean", "i", "s", "t", "t"),
            ("larviks_reason", "series text", "s", "s", "t", "f"),
            ("larviks_reason", "series text, language text", "i", "s", "t", "f"),
            ("larviks_series", "typed text, lowercase boolean, no_commas boolean", "i", "s", "t", "t"),
        ])
        self.query(UTF8, "DROP TABLE IF EXISTS kept",
                   "CREATE TABLE kept (series text NOT NULL CHECK (larviks_kind(series) IS NOT NULL),"
                   " pair text GENERATED ALWAYS AS (larviks_check(series)) STORED,"
                   " why text GENERATED ALWAYS AS (larviks_reason(series, 'ru')) STORED)",
                   "CREATE INDEX ON kept (larviks_kind(series))", "INSERT INTO kept (series) VALUES ('аМО')")
        self.assertEqual(self.query(UTF8, "SELECT series, pair, why FROM kept"), [("аМО", "МО", None)])
        refused = [("CREATE INDEX ON kept (larviks_reason(series))", "must be marked IMMUTABLE"),
                   ("ALTER TABLE kept ADD COLUMN r text GENERATED ALWAYS AS (larviks_reason(series)) STORED",
                    "generation expression is not immutable"),
                   ("INSERT INTO kept (series) VALUES ('МОЫ')", "violates check constraint")]
        for sql, message in refused:
            with self.subTest(sql=sql):
                p = self.query(UTF8, sql, check=False)
                self.assertNotEqual(p.returncode, 0)
                self.assertIn(message, p.stderr.decode())

    def test_each_function_in_utf8_and_win1251(self):
        n = None
        cases = [
            ("SELECT larviks_check('МОА'), larviks_check('моа'), larviks_check(E' аМО\\t')", [("МО", "МО", "МО")]),
            ("SELECT larviks_kind('МОА'), larviks_kind('аМО'), larviks_kind('МО')", [("state", "private", n)]),
            ("SELECT larviks_check(NULL), larviks_kind(NULL), larviks_reason(NULL), larviks_reason('МОЫ', NULL),"
             " larviks_reason(NULL, 'ru')", [(n, n, n, n, n)]),
            ("SELECT larviks_reason('МОА'), larviks_reason('МОЫ'), larviks_reason('МОЫ', 'ru'),"
             " larviks_reason('МОЫ', 'ru_RU.UTF-8'), larviks_reason('МОЫ', 'xx')",
             [(n, "Ы is no third letter of a state series", "Ы не бывает третьей буквой государственной серии",
               "Ы не бывает третьей буквой государственной серии", "Ы is no third letter of a state series")]),
            # 128 letters are 256 bytes in UTF-8, the most that is checked.
            ("SELECT larviks_reason(''), larviks_reason(repeat('М', 128)), larviks_reason(repeat('М', 5000000))",
             [("0 characters, not a series", "128 characters, not a series", "over 256 bytes, not a series")]),
            ("SELECT count(*), min(ordinality), max(ordinality) FROM larviks_series('МО') WITH ORDINALITY",
             [("55", "1", "55")]),
            ("SELECT o, pair, prefix, kind, series FROM larviks_series('мо') WITH ORDINALITY AS s(pair, prefix,"
             " kind, series, o) WHERE o IN (1, 28, 29, 55)",
             [("1", "мо", "МО", "state", "МОА"), ("28", "мо", "МО", "state", "МОЯ"),
              ("29", "мо", "МО", "private", "аМО"), ("55", "мо", "МО", "private", "яМО")]),
            ("SELECT prefix, series FROM larviks_series('МО', true) WITH ORDINALITY AS s(pair, prefix, kind,"
             " series, o) WHERE o IN (1, 29)", [("мо", "моа"), ("мо", "аМО")]),
            ("SELECT (SELECT count(*) FROM larviks_series('МО', no_commas => true) a JOIN larviks_series('МО') b"
             " USING (series)), (SELECT count(*) FROM larviks_series('М1')),"
             " (SELECT count(*) FROM larviks_series(NULL)), (SELECT count(*) FROM larviks_series('МО', NULL)),"
             " (SELECT count(*) FROM larviks_series(repeat(' ', 300) || 'МО'))", [("55", "0", "0", "0", "0")]),
            ("SELECT count(*), min(pair COLLATE \"C\"), max(pair COLLATE \"C\") FROM larviks_pairs()",
             [("1024", "АА", "ЯЯ")]),
            ("SELECT (SELECT count(*) FROM larviks_pairs(true)), (SELECT count(*) FROM larviks_pairs(NULL))",
             [("784", "0")]),
        ]
        for database in (UTF8, WIN1251):
            for sql, expected in cases:
                with self.subTest(database=database, sql=sql):
                    self.assertEqual(self.query(database, sql), expected)

    def test_every_byte_pair_as_larviks_series_gives_it(self):
        pairs = [bytes([a, b]) for a in range(256) for b in range(256)]
        lines = [p for p in pairs if b"\n" not in p and b"\r" not in p]
        for lowercase in (False, True):
            expected = cli_answers.pair_rows(PROGRAM, lines, lowercase)
            self.assertEqual(len(expected), 64 * 64 * 55)
            # A database's text holds no NUL: those pairs are no texts there.
            for database, texts in ((UTF8, [cli_answers.from_cp1251(p).encode() for p in pairs if 0 not in p]),
                                    (WIN1251, [p for p in pairs if 0 not in p])):
                with self.subTest(database=database, lowercase=lowercase):
                    self.load(database, texts)
                    got = self.query(database, "SELECT s.pair, s.prefix, s.kind, s.series FROM t,"
                                     f" larviks_series(t.s, {lowercase}) WITH ORDINALITY AS s ORDER BY t.n,"
                                     " s.ordinality")
                    self.assertSameList(got, expected)

    def test_every_series_all_writes_checks_back(self):
        for database in (UTF8, WIN1251):
            for lowercase in (False, True):
                with self.subTest(database=database, lowercase=lowercase):
                    written = cli_answers.rows(PROGRAM, ["--all", *(["-l"] if lowercase else [])])
                    self.load(database, [r[3] for r in written])
                    self.assertSameList(self.checked(database), [(r[0], r[2], None) for r in written])
                    walk = self.query(database, "SELECT s.pair, s.prefix, s.kind, s.series FROM larviks_pairs()"
                                      f" WITH ORDINALITY AS p, larviks_series(p.pair, {lowercase}) WITH ORDINALITY"
                                      " AS s ORDER BY p.ordinality, s.ordinality")
                    self.assertSameList(walk, written)
            walk = self.query(database, "SELECT s.* FROM larviks_pairs(true) WITH ORDINALITY AS p,"
                              " larviks_series(p.pair) WITH ORDINALITY AS s(pair, prefix, kind, series)"
                              " ORDER BY p.ordinality, s.ordinality")
            self.assertSameList([r[:4] for r in walk], cli_answers.rows(PROGRAM, ["--all", "--series-letters"]))

    def test_non_series_and_their_reasons_in_each_language(self):
        texts = cli_answers.non_series()
        # Those that Windows-1251 has, and bytes that only it holds (0x98 is no character there).
        win1251 = [t.decode().encode("cp1251") for t in texts if t.decode().encode("cp1251", "ignore").decode(
            "cp1251") == t.decode()] + [b"\x98\xce\xc0", b"\xcc\x98", b"\xa8\xcc\xce", b"\xff\xff\xff", b"\x81"]
        languages = [("English", ENGLISH, "C.UTF-8", "en")]
        if cli_answers.russian_installed():
            languages.append(("Russian", RUSSIAN, "ru_RU.UTF-8", "ru"))
        for database, cases, encoding in ((UTF8, texts, "utf-8"), (WIN1251, win1251, "windows-1251")):
            self.load(database, cases)
            for name, env, locale, code in languages:
                with self.subTest(database=database, language=name):
                    expected = cli_answers.checks(PROGRAM, cases, encoding, env)
                    got = self.checked(database, settings=[f"SET lc_messages = '{locale}'"])
                    self.assertEqual([(p, k, as_written(r)) for p, k, r in got], expected)
                    # Named, the language is the same whatever lc_messages says.
                    other = "ru_RU.UTF-8" if code == "en" else "C.UTF-8"
                    got = self.checked(database, f"larviks_reason(s, '{code}')", [f"SET lc_messages = '{other}'"])
                    self.assertEqual([(p, k, as_written(r)) for p, k, r in got], expected)

    def test_any_text_of_any_length(self):
        rng = random.Random(20270104)
        pieces = ["М", "О", "а", "ё", "A", " ", "\t", "\x01", "\x7f", "\x85", "😀", "Ω", "'", "\\", "%s"]
        texts = ["".join(rng.choice(pieces) for _ in range(rng.randrange(0, 12))) for _ in range(2000)]
        texts += ["М" * n for n in (127, 128, 129, 200, 100000)]
        escape = str.maketrans({"\\": "\\\\", "\t": "\\t", "\n": "\\n", "\r": "\\r"})
        codecs = {"UTF8": "utf-8", "WIN1251": "cp1251", "KOI8R": "koi8_r", "LATIN1": "latin_1", "SQL_ASCII": "utf-8"}
        for database in (UTF8, WIN1251, "koi8", "latin", "ascii"):
            with self.subTest(database=database):
                # Each text as the database can hold it, '?' for what its encoding lacks.
                encoding = ENCODINGS[database]
                rows = "".join(f"{n}\t{t.translate(escape)}\n" for n, t in enumerate(texts))
                rows = rows.encode(codecs[encoding], errors="replace")
                if database == "ascii":
                    # Any bytes but NUL, which no text holds: invalid UTF-8 among them.
                    for i in range(500):
                        junk = bytes(b for b in rng.randbytes(12) if b not in b"\x00\\\t\n\r")
                        rows += b"%d\t%s\n" % (len(texts) + i, junk)
                self.query(database, "DROP TABLE IF EXISTS u", "CREATE TABLE u (n int, s text)",
                           f"SET client_encoding = '{encoding}'", "\\copy u FROM pstdin", stdin=rows)
                answers = self.query(database, "SELECT larviks_check(s), larviks_kind(s), larviks_reason(s),"
                                     " (SELECT count(*) FROM larviks_series(s)) FROM u")
                self.assertGreaterEqual(len(answers), len(texts))
                for pair, kind, reason, rows_of in answers:
                    self.assertEqual(pair is None, kind is None)
                    self.assertEqual(pair is None, reason is not None)
                    self.assertIn(rows_of, ("0", "55"))

    def test_other_encodings(self):
        cases = [("koi8", "SELECT larviks_check('моа'), larviks_kind('аМО'), larviks_reason('МОЫ', 'ru'),"
                  " (SELECT string_agg(series, ' ') FROM larviks_series('МО') WITH ORDINALITY s WHERE ordinality < 4)",
                  [("МО", "private", "Ы не бывает третьей буквой государственной серии", "МОА МОБ МОВ")]),
                 # No Cyrillic there: no text is a series, and a reason's Cyrillic comes out as '?'.
                 ("latin", "SELECT larviks_check('MOA'), larviks_reason('MOA'), (SELECT pair FROM larviks_pairs()"
                  " LIMIT 1)", [(None, "character 1 is Latin M in place of Cyrillic ?", "??")]),
                 ("ascii", "SELECT larviks_check('МОА'), larviks_reason(convert_from('\\xccce'::bytea, 'SQL_ASCII'))",
                  [("МО", "invalid UTF-8 at byte 1")])]
        for database, sql, expected in cases:
            with self.subTest(database=database):
                self.assertEqual(self.query(database, sql), expected)

    def test_a_table_of_100000_rows_in_one_query(self):
        alphabet = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюяAMOaox1 "
        rng = random.Random(100000)
        texts = ["".join(rng.choice(alphabet) for _ in range(rng.choice((2, 3, 3, 3, 4)))) for _ in range(100000)]
        expected = cli_answers.checks(PROGRAM, [t.encode() for t in texts])
        self.assertGreater(sum(1 for e in expected if e[0] is not None), 10000)
        # In parallel workers too, which load the module themselves.
        parallel = ["SET max_parallel_workers_per_gather = 4", "SET parallel_setup_cost = 0",
                    "SET parallel_tuple_cost = 0", "SET min_parallel_table_scan_size = 0"]
        for database in (UTF8, WIN1251):
            self.load(database, texts)
            for settings in ((), parallel):
                with self.subTest(database=database, parallel=bool(settings)):
                    self.assertSameList(self.checked(database, settings=settings), expected)
            plan = self.query(database, *parallel, "EXPLAIN SELECT count(*) FROM t WHERE larviks_kind(s) IS NULL")
            self.assertTrue(any("Workers Planned" in line[0] for line in plan), plan)
            self.assertEqual(self.query(database, *parallel, "SELECT count(*) FROM t WHERE larviks_kind(s) IS NULL"),
                             [(str(sum(1 for e in expected if e[1] is None)),)])

    def test_docs_examples(self):
        import docs_commands  # the documents' own matching of shown output
        examples = cli_answers.section_examples(SOURCE, "psql")
        self.assertGreaterEqual(len(examples), 5)
        env = {**self.cluster.env, "PGOPTIONS": "-c lc_messages=C.UTF-8"}
        for command, shown in examples:
            with self.subTest(command=command):
                p = subprocess.run(["sh", "-c", command], env=env, capture_output=True, text=True, check=False)
                actual = (p.stdout + p.stderr).splitlines()
                self.assertTrue(docs_commands.shown_matches(shown, actual), f"shown {shown}, got {actual}")
                failed = any(line.startswith("ERROR:") for line in shown)
                self.assertEqual(p.returncode != 0, failed, p.stderr)


if __name__ == "__main__":
    PROGRAM, BUILD, SOURCE = (os.path.abspath(a) for a in sys.argv[1:4])
    unittest.main(argv=[sys.argv[0], *sys.argv[4:]], verbosity=2)
