#!/usr/bin/env python3
"""larviks-series --check-series and --series-letters as a process: every
series that --all writes, in both cases, classifies back to its pair and kind;
a table of non-series with their reasons; each format read back by its
consumer; Windows-1251 input.

    cli_check.py PATH-TO-LARVIKS-SERIES [unittest arguments]
"""
import csv
import io
import json
import sqlite3
import sys
import unittest

import cli_common

SERIES_LETTERS = "АБВГДЕЖЗИКЛМНОПРСТУФХЦЧШЩЭЮЯ"


def run(args, stdin=b""):
    """Runs the program; gives (exit status, stdout, stderr) as text."""
    code, out, err = cli_common.run(args, stdin)
    return code, out.decode(), err.decode()


def rows(text):
    return list(csv.DictReader(io.StringIO(text)))


class SeriesLetters(unittest.TestCase):
    def test_all_over_the_series_letters(self):
        code, out, _ = run(["--all", "--series-letters", "-f", "csv", "-k", "state"])
        self.assertEqual(code, 0)
        pairs = {r["pair"] for r in rows(out)}
        self.assertEqual(len(pairs), len(SERIES_LETTERS) ** 2)
        self.assertTrue(all(c in SERIES_LETTERS for p in pairs for c in p))
        # --all itself is as it was: every pair of two capitals.
        code, out, _ = run(["--all", "-f", "csv", "-k", "state"])
        self.assertEqual(len({r["pair"] for r in rows(out)}), 32 * 32)

    def test_usage(self):
        for args in (["--series-letters", "МО"], ["--check-series", "--all"],
                     ["--check-series", "--any-pair"]):
            with self.subTest(args=args):
                self.assertEqual(run(args)[0], 2)


class CheckSeries(unittest.TestCase):
    def test_every_written_series_classifies_back(self):
        for lowercase in ([], ["-l"]):
            with self.subTest(lowercase=lowercase):
                code, out, _ = run(["--all", "-f", "csv", *lowercase])
                self.assertEqual(code, 0)
                written = rows(out)
                series = "".join(r["series"] + "\n" for r in written)
                code, out, err = run(["--check-series", "-f", "csv"], series)
                self.assertEqual((code, err), (0, ""))
                checked = rows(out)
                self.assertEqual(len(checked), len(written))
                for w, c in zip(written, checked):
                    if (c["series"], c["pair"], c["kind"]) != (w["series"], w["pair"], w["kind"]):
                        self.fail(f"{w} checked as {c}")

    def test_non_series_and_their_reasons(self):
        cases = [
            ("МОЫ", "Ы is no third letter of a state series"),
            ("моь", "ь is no third letter of a state series"),
            ("МОЁ", "Ё is no third letter of a state series"),
            ("ёМО", "ё is no leading letter of a private series"),
            ("щМО", "щ is no leading letter of a private series"),
            ("ЁМА", "character 1 is Ё, which no series uses"),
            ("МоА", "the letters' cases fit no series"),
            ("аМо", "the letters' cases fit no series"),
            ("MОА", "character 1 is Latin M in place of Cyrillic М"),
            ("МОAБ", "4 characters, not a series"),
            ("МО", "2 characters, not a series"),
            ("М1А", "character 2 is the digit 1, not a letter"),
            ("М\x01А", "character 2 is the control character U+0001"),
            ("М" * 300, "over 256 bytes, not a series"),
        ]
        stdin = "".join(text + "\n" for text, _ in cases) + "\n  \n"  # blank lines skipped
        code, out, err = run(["--check-series"], stdin)
        self.assertEqual((code, err), (1, ""))
        lines = out.splitlines()
        self.assertEqual(len(lines), len(cases))
        for number, ((text, reason), line) in enumerate(zip(cases, lines), start=1):
            with self.subTest(text=text):
                self.assertTrue(line.startswith(f"line {number}: "), line)
                self.assertIn(reason, line)
        self.assertEqual(run(["--check-series", "--ignore-rejected"], stdin)[0], 0)
        self.assertEqual(run(["--check-series", "МОА", "аМО", "моа"]),
                         (0, "МОА МО state\nаМО МО private\nмоа МО state\n", ""))
        self.assertEqual(run(["--check-series", ""])[1], "argument 1: : 0 characters, not a series\n")

    def test_every_format(self):
        stdin = "МОА\n аМО\t\nМОЫ\nM'\\\n"
        expected = [("МОА", "МО", "state", ""), ("аМО", "МО", "private", ""),
                    ("МОЫ", "", "", "Ы is no third letter of a state series"),
                    ("M'\\", "", "", "character 1 is Latin M in place of Cyrillic М")]

        def check(got, fmt):
            self.assertEqual([g[:3] for g in got], [e[:3] for e in expected], fmt)
            self.assertEqual([g[3][:len(e[3])] for g, e in zip(got, expected)],
                             [e[3] for e in expected], fmt)

        out = run(["--check-series", "-f", "csv"], stdin)[1]
        check([(r["series"], r["pair"], r["kind"], r["reason"]) for r in rows(out)], "csv")
        out = run(["--check-series", "-f", "tsv"], stdin)[1]
        tsv = [l.replace("\\\\", "\\").split("\t") for l in out.splitlines()[1:]]
        check([(r[1], r[2], r[3], r[4]) for r in tsv], "tsv")
        out = run(["--check-series", "-f", "json"], stdin)[1]
        objects = [json.loads(l) for l in out.splitlines()]
        check([(o["series"], o.get("pair", ""), o.get("kind", ""), o.get("reason", ""))
               for o in objects], "json")
        self.assertEqual([o["number"] for o in objects], [1, 2, 3, 4])
        out = run(["--check-series", "-f", "sql"], stdin)[1]
        db = sqlite3.connect(":memory:")
        db.executescript(out)
        got = db.execute("SELECT series, pair, kind, reason FROM checked_series ORDER BY number")
        check([tuple(v or "" for v in row) for row in got], "sql")
        out = run(["--check-series", "-f", "list"], stdin)[1]
        self.assertEqual(out.splitlines()[:2], ["МОА МО state", "аМО МО private"])

    def test_texts_as_windows_1251_has_them(self):
        """A non-series' text: '?' for each byte of invalid UTF-8 and each character the code
        page lacks, the rest kept; over 256 bytes, as a line or an argument, no text."""
        stdin = b"\xd0\x9c\xff\xd0\x9e\xed\xa0\x80\xd0\x90\n" + "中М\n".encode() + "Ж".encode() * 129 + b"\n"
        out = run(["--check-series", "-f", "csv"], stdin)[1]
        self.assertEqual([(r["series"], r["reason"][:13]) for r in rows(out)],
                         [("М?О???А", "invalid UTF-8"), ("?М", "2 characters,"), ("", "over 256 byte")])
        out = run(["--check-series", "-f", "json", "Ж" * 129])[1]
        self.assertEqual(json.loads(out), {"number": 1, "series": "", "reason": "over 256 bytes, not a series"})

    def test_sql_twice_adds_nothing(self):
        """The check's table is keyed by number and series: a second load adds nothing."""
        sql = run(["--check-series", "-f", "sql", "--dialect=sqlite"], "МОА\nМОА\nМОЫ\n")[1]
        db = sqlite3.connect(":memory:")
        db.executescript(sql)
        db.executescript(sql)
        self.assertEqual(db.execute("SELECT number, series FROM checked_series ORDER BY number").fetchall(),
                         [(1, "МОА"), (2, "МОА"), (3, "МОЫ")])

    def test_nothing_to_check(self):
        """Empty or blank input checks nothing: status 1 and no COMMIT, so that a load fails."""
        for stdin in ("", "\n \n"):
            with self.subTest(stdin=stdin):
                code, out, err = run(["--check-series", "--ignore-rejected", "-f", "sql"], stdin)
                self.assertEqual((code, err), (1, "larviks-series: standard input held no series to "
                                                  "check: no row written\n"))
                self.assertNotIn("COMMIT", out)

    def test_windows_1251(self):
        stdin = "МОА\nМОЫ\n".encode("cp1251")
        code, out, _ = cli_common.run(["--check-series", "-e", "windows-1251", "-f", "tsv"], stdin)
        self.assertEqual(code, 1)
        lines = out.decode("cp1251").splitlines()
        self.assertEqual(lines[1], "1\tМОА\tМО\tstate\t")
        self.assertTrue(lines[2].startswith("2\tМОЫ\t\t\tЫ is no third"), lines[2])


if __name__ == "__main__":
    cli_common.PROGRAM = sys.argv.pop(1)
    unittest.main()
