#!/usr/bin/env python3
"""larviks-series as a process: the window's final states, each format read
back by a real consumer, Windows-1251 byte for byte, bad input, memory, write
errors and closed pipes.

    cli_series.py PATH-TO-LARVIKS-SERIES TEST-DATA-DIR VERSION [unittest arguments]
"""
import csv
import json
import os
import select
import signal
import sqlite3
import subprocess
import sys
import tempfile
import unittest

import cli_common
from cli_common import cp1251, from_cp1251, run

PROGRAM = ""
DATA = ""
HERE = os.path.abspath(__file__)


def final_states():
    """The shared table's rows by column name; a row with more or fewer fields
    than the header is refused, not read into the wrong columns."""
    with open(os.path.join(DATA, "final_states.tsv"), encoding="utf-8") as f:
        lines = [l.rstrip("\n") for l in f if l.strip() and not l.startswith("#")]
    header = lines[0].split("\t")
    rows = [l.split("\t") for l in lines[1:]]
    for fields in rows:
        if len(fields) != len(header):
            raise ValueError(f"final_states.tsv: {len(fields)} fields where the header has "
                             f"{len(header)}: {fields}")
    return [dict(zip(header, fields)) for fields in rows]


def peak_rss_kib(args, stdin_path):
    """Peak resident memory of one run, its exit status and its standard error.
    GNU time measures it: a child forked from Python would count Python's own
    pages from before the exec."""
    with open(stdin_path, "rb") as stdin, tempfile.NamedTemporaryFile("r") as rss:
        p = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", rss.name, PROGRAM, *args],
                           stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                           check=False)
        return int(rss.read().split()[-1]), p.returncode, p.stderr


class FinalStates(unittest.TestCase):
    """The window's final-state table, typed as a pair on the command line."""

    def test_final_states(self):
        for row in final_states():
            with self.subTest(row["name"]):
                options = (["-l"] if row["lowercase"] == "1" else []) + (
                    ["-n"] if row["no_commas"] == "1" else [])
                code, out, err = run(["--any-pair", *options, row["typed"]])
                self.assertEqual((code, err), (0, b""))
                state, private = out.decode().split("\n")[:2]
                self.assertEqual(out.decode(), f"{state}\n{private}\n")
                for text, start, end, length in ((state, "edit2_start", "edit2_end", "edit2_length"),
                                                 (private, "edit3_start", "edit3_end", "edit3_length")):
                    self.assertTrue(text.startswith(row[start]), text)
                    self.assertTrue(text.endswith(row[end]), text)
                    self.assertEqual(len(text), int(row[length]))
                # JSON names the prefix that the window writes back, and holds
                # the entries the list format writes one a line.
                code, out, _ = run(["--any-pair", *options, "-f", "json", row["typed"]])
                obj = json.loads(out)
                self.assertEqual(obj["pair"], row["typed"])
                self.assertEqual(obj["prefix"], row["edit1"])
                _, entries, _ = run(["--any-pair", *options, "-f", "list", row["typed"]])
                self.assertEqual(obj["state"] + obj["private"], entries.decode().splitlines())


class Consumers(unittest.TestCase):
    """Each format read back by the program a user would read it with."""

    # Pairs whose characters CSV must quote and JSON must escape.
    TRICKY = ['"М', ",1", "М\\", "'М", " М", "\\'"]

    def sqlite_import(self, csv_bytes):
        with tempfile.TemporaryDirectory() as work:
            db = os.path.join(work, "plates.db")
            p = subprocess.run(["sqlite3", db, ".import --csv /dev/stdin series"], input=csv_bytes,
                               capture_output=True, check=False)
            self.assertEqual((p.returncode, p.stderr), (0, b""))
            with sqlite3.connect(db) as con:
                columns = [r[1] for r in con.execute("PRAGMA table_info(series)")]
                rows = con.execute("SELECT pair, prefix, kind, series FROM series ORDER BY rowid")
                return columns, rows.fetchall()

    def test_csv_into_sqlite(self):
        code, out, err = run(["--all", "-f", "csv"])
        self.assertEqual((code, err), (0, b""))
        self.assertTrue(out.startswith(b"pair,prefix,kind,series\r\n"))
        self.assertNotIn(b"\n", out.replace(b"\r\n", b""))  # CRLF and nothing else
        columns, rows = self.sqlite_import(out)
        self.assertEqual(columns, ["pair", "prefix", "kind", "series"])
        self.assertEqual(len(rows), 1024 * 55)
        per_pair = {}
        for pair, prefix, kind, series in rows:
            per_pair.setdefault((pair, kind), []).append(series)
        self.assertEqual(len({pair for pair, _ in per_pair}), 1024)
        self.assertEqual({len(v) for (_, kind), v in per_pair.items() if kind == "state"}, {28})
        self.assertEqual({len(v) for (_, kind), v in per_pair.items() if kind == "private"}, {27})
        _, text, _ = run(["-f", "list", "МО"])
        self.assertEqual(per_pair[("МО", "state")] + per_pair[("МО", "private")], text.decode().splitlines())

    def test_csv_and_json_agree_on_tricky_pairs(self):
        for encoding in ("utf-8", "windows-1251"):
            with self.subTest(encoding):
                args = [p.encode() for p in self.TRICKY]  # in the locale's encoding
                _, out, _ = run(["--any-pair", f"--encoding={encoding}", "-f", "csv", *args])
                text = out if encoding == "utf-8" else from_cp1251(out).encode()
                _, rows = self.sqlite_import(text)
                _, out, err = run(["--any-pair", f"--encoding={encoding}", "-f", "json", *args])
                self.assertEqual(err, b"")
                expected = []
                for line in out.decode("ascii" if encoding != "utf-8" else "utf-8").splitlines():
                    obj = json.loads(line)
                    for kind in ("state", "private"):
                        expected += [(obj["pair"], obj["prefix"], kind, s) for s in obj[kind]]
                self.assertEqual(rows, expected)
                self.assertEqual([p for p, *_ in rows[::55]], self.TRICKY)
                # Python's own reader takes the same rows.
                self.assertEqual([tuple(r) for r in csv.reader(text.decode().splitlines())][1:],
                                 expected)

    def test_json_lines(self):
        code, out, err = run(["--all", "-l", "-f", "json"])
        self.assertEqual((code, err), (0, b""))
        _, text, _ = run(["--all", "-l", "-f", "list"])
        objects = [json.loads(l) for l in out.decode().splitlines()]
        self.assertEqual(len(objects), 1024)
        for obj in objects:
            self.assertEqual(list(obj), ["pair", "prefix", "state", "private"])
            self.assertEqual((len(obj["state"]), len(obj["private"])), (28, 27))
        self.assertEqual([entry for obj in objects for entry in obj["state"] + obj["private"]],
                         text.decode().splitlines())
        self.assertEqual((objects[0]["pair"], objects[0]["prefix"]), ("АА", "аа"))
        self.assertEqual(objects[-1]["pair"], "ЯЯ")

    def test_tsv_through_cut(self):
        p = subprocess.run(f"'{PROGRAM}' --any-pair -f tsv -n МО 12 | cut -f 2,4", shell=True,
                           capture_output=True, check=True)
        rows = p.stdout.decode().splitlines()
        self.assertEqual(rows[0], "prefix\tseries")
        _, out, _ = run(["--any-pair", "-f", "json", "МО", "12"])
        expected = [f"{o['prefix']}\t{s}" for o in map(json.loads, out.decode().splitlines())
                    for s in o["state"] + o["private"]]
        self.assertEqual(rows[1:], expected)
        self.assertEqual(rows[56], "\tА")  # the empty prefix of "12" is an empty field

    def test_no_commas_changes_only_text(self):
        for fmt in ("csv", "tsv", "json"):
            with self.subTest(fmt):
                self.assertEqual(run(["-f", fmt, "МО"]), run(["-n", "-f", fmt, "МО"]))

    def test_windows_1251_byte_for_byte(self):
        state = ("МОА, МОБ, МОВ, МОГ, МОД, МОЕ, МОЖ, МОЗ, МОИ, МОК, МОЛ, МОМ, МОН, МОО, МОП, "
                 "МОР, МОС, МОТ, МОУ, МОФ, МОХ, МОЦ, МОЧ, МОШ, МОЩ, МОЭ, МОЮ, МОЯ")
        private = ("аМО, бМО, вМО, гМО, дМО, еМО, жМО, зМО, иМО, кМО, лМО, мМО, нМО, оМО, пМО, "
                   "рМО, сМО, тМО, уМО, фМО, хМО, цМО, чМО, шМО, эМО, юМО, яМО")
        code, out, err = run(["--encoding=windows-1251"], cp1251("мо\r\n"))
        self.assertEqual((code, out, err), (0, cp1251(f"{state}\n{private}\n"), b""))

    def test_every_byte_pair_in_both_encodings(self):
        """Every pair of bytes that --any-pair takes, through Windows-1251 and
        through UTF-8: the same characters, in every format."""
        controls = set(range(0x20)) | {0x7F, 0x98}
        pairs = [bytes([a, b]) for a in range(256) for b in range(256) if not {a, b} & controls]
        as_1251 = b"".join(p + b"\n" for p in pairs)
        as_utf8 = from_cp1251(as_1251).encode()
        for fmt in ("text", "csv", "tsv", "json", "list"):
            with self.subTest(fmt):
                code8, out8, err8 = run(["--any-pair", "-f", fmt], as_utf8)
                code1, out1, err1 = run(["--any-pair", "-f", fmt, "-e", "windows-1251"], as_1251)
                self.assertEqual((code8, err8, code1, err1), (0, b"", 0, b""))
                if fmt == "json":
                    self.assertTrue(out1.isascii())
                    self.assertEqual([json.loads(l) for l in out1.splitlines()],
                                     [json.loads(l) for l in out8.decode().splitlines()])
                else:
                    self.assertEqual(from_cp1251(out1).encode(), out8)


class BadInput(unittest.TestCase):
    """Rejections, each with its message and the exit status, the rest written."""

    CASES = [
        # name, arguments, standard input, pairs written, messages, exit status
        ("three characters", [], "МОА\nЛА\n", ["ЛА"], ["line 1: 3 characters, not a pair"], 1),
        ("one character", [], "ЛА\nМ\n", ["ЛА"], ["line 2: 1 character, not a pair"], 1),
        ("blank lines and CR LF", [], "\r\n\nЛА\r\n\n\nМО", ["ЛА", "МО"], [], 0),
        ("spaces and tabs around a pair", [], " МО\nМО \n\tЛА\t\n  \n\t\n", ["МО", "МО", "ЛА"], [], 0),
        ("any case", [], "мо\nМо\nмО\nЙЫ\n", ["мо", "Мо", "мО", "ЙЫ"], [], 0),
        ("Latin capital", [], "MO\n", [], ["line 1: character 1 is Latin M in place of Cyrillic М"], 1),
        ("Latin among Cyrillic", [], "МO\n", [],
         ["line 1: character 2 is Latin O in place of Cyrillic О"], 1),
        ("Latin small", [], "мo\n", [], ["line 1: character 2 is Latin o in place of Cyrillic о"], 1),
        ("Latin letter of its own", [], "Qж\n", [], ["line 1: character 1 is Latin Q, not a letter А–Я"], 1),
        ("digits", [], "12\nМ1\n", [], ["line 1: character 1 is the digit 1, not a letter А–Я",
                                          "line 2: character 2 is the digit 1, not a letter А–Я"], 1),
        ("Ё and ё", [], "Ёж\nмё\n", [], ["line 1: character 1 is Ё, which no series uses",
                                           "line 2: character 2 is ё, which no series uses"], 1),
        ("another Cyrillic letter", [], "Мї\n", [],
         ["line 1: character 2 is Cyrillic ї, not a letter А–Я"], 1),
        ("punctuation and other scripts", [], "М,\n中М\n", [],
         ["line 1: character 2 is ',' (U+002C), not a letter А–Я",
          "line 2: character 1 is '中' (U+4E2D), not a letter А–Я"], 1),
        ("a letter and a space", [], "М \n", [], ["line 1: 1 character, not a pair"], 1),
        ("a space inside", [], "М О\n", [],
         ["line 1: 3 characters, not a pair: character 2 is a space"], 1),
        ("a no-break space", [], "МО\u00a0\n", [],
         ["line 1: 3 characters, not a pair: character 3 is a no-break space"], 1),
        ("byte-order marks on any line", [], "\ufeffЛА\r\n\ufeffМО\n", ["ЛА", "МО"], [], 0),
        ("a byte-order mark before invalid UTF-8", [], b"\xef\xbb\xbf\xcc\xce\n" + "ЛА\n".encode(),
         ["ЛА"], ["line 1: invalid UTF-8 at byte 1"], 1),
        ("Ctrl-Z ending the input", [], "ЛА\r\nМО\x1a", ["ЛА", "МО"], [], 0),
        ("Ctrl-Z on a line of its own", [], "ЛА\r\n\x1a", ["ЛА"], [], 0),
        ("Ctrl-Z elsewhere", [], "\x1aЛА\nМО\n", ["МО"],
         ["line 1: character 1 is the control character U+001A"], 1),
        ("Ctrl-Z and a line break ending the input", [], "МО\r\n\x1a\r\n", ["МО"], [], 0),
        ("Ctrl-Z alone with lines after it", [], "МО\n\x1a\nЛА\n", ["МО", "ЛА"],
         ["line 2: character 1 is the control character U+001A"], 1),
        ("Ctrl-Z after the last pair and a line feed", [], "ЛА\nМО\x1a\n", ["ЛА", "МО"], [], 0),
        ("Ctrl-Z after the last pair and a CR LF", [], "МО\x1a\r\n", ["МО"], [], 0),
        ("what follows a Ctrl-Z on the last line", [], "МО\x1aЛА\n", ["МО"], [], 0),
        ("Ctrl-Zs filling the last line", [], "МО\r\n\x1a\x1a\x1a", ["МО"], [], 0),
        ("Ctrl-Z after a pair with lines after it", [], "МО\x1a\nЛА\n", ["ЛА"],
         ["line 1: character 3 is the control character U+001A"], 1),
        ("empty input", [], "", [], [], 1),
        ("blank lines only", ["--ignore-rejected"], "\n \t\n\r\n", [], [], 1),
        ("empty standard input as an argument", ["-"], "", [], [], 1),
        ("UTF-16", [], "МО\r\n".encode("utf-16"), [],
         ["line 1: a UTF-16 byte-order mark: the input is UTF-16, convert it first "
          "(iconv -f UTF-16 -t UTF-8)", "line 2: character 1 is the control character U+0000"], 1),
        ("UTF-16 without a byte-order mark", [], "МО\r\nЛА\r\n".encode("utf-16-le"), [],
         ["line 1: character 1 is the control character U+001C",
          "line 2: character 1 is the control character U+0000",
          "line 3: character 1 is the control character U+0000",
          "most lines hold NUL bytes: if the input is UTF-16, convert it first "
          "(iconv -f UTF-16 -t UTF-8)"], 1),
        ("overlong", [], b"\xc0\xafA\n" + "ЛА\n".encode(), ["ЛА"], ["line 1: invalid UTF-8 at byte 1"], 1),
        ("stray continuation", [], b"\xd0\x9c\x80\n", [], ["line 1: invalid UTF-8 at byte 3"], 1),
        ("truncated", [], b"\xd0\x9c\xd0\n", [], ["line 1: invalid UTF-8 at byte 3"], 1),
        ("surrogate", [], b"\xed\xa0\x80\xd0\x9c\n", [], ["line 1: invalid UTF-8 at byte 1"], 1),
        ("tab inside", [], "М\tО\n", [], ["line 1: character 2 is a tab"], 1),
        ("carriage return inside", [], "\rМ\n", [],
         ["line 1: character 1 is the control character U+000D"], 1),
        ("NUL bytes", [], b"\x00\xd0\x9c\n\x00\x00\x00\n\x00\n" + "ЛА\n".encode(), ["ЛА"],
         ["line 1: character 1 is the control character U+0000",
          "line 2: character 1 is the control character U+0000",
          "line 3: character 1 is the control character U+0000",
          "most lines hold NUL bytes: if the input is UTF-16, convert it first "
          "(iconv -f UTF-16 -t UTF-8)"], 1),
        ("DEL and C1", [], "М\x7f\nМ\u0085\n", [],
         ["line 1: character 2 is the control character U+007F",
          "line 2: character 2 is the control character U+0085"], 1),
        ("arguments", ["МО", "МОА", "", " ЛА "], "", ["МО", "ЛА"],
         ["argument 2: 3 characters, not a pair", "argument 3: 0 characters, not a pair"], 1),
        ("invalid UTF-8 argument", [b"\xff\xfe"], "", [], ["argument 1: invalid UTF-8 at byte 1"], 1),
        ("standard input between arguments", ["МО", "-", "ЛА"], "АБ\nМ\n", ["МО", "АБ", "ЛА"],
         ["line 2: 1 character, not a pair"], 1),
        ("a dash after --", ["--", "-1"], "", [],
         ["argument 1: character 1 is '-' (U+002D), not a letter А–Я"], 1),
        ("--ignore-rejected", ["--ignore-rejected", "МО", "MO"], "", ["МО"],
         ["argument 2: character 1 is Latin M in place of Cyrillic М"], 0),
        ("--ignore-rejected, every line rejected", ["--ignore-rejected"], "MO\n12\n", [],
         ["line 1: character 1 is Latin M in place of Cyrillic М",
          "line 2: character 1 is the digit 1, not a letter А–Я"], 1),
        ("an argument that names a file", ["МО", HERE], "", ["МО"],
         [f"argument 2: {len(HERE)} characters, not a pair: character 1 is '/' (U+002F)",
          f"'{HERE}' is a file: to read its pairs, give it as standard input "
          f"(larviks-series < '{HERE}')"], 1),
        ("--any-pair: the window's pairs", ["--any-pair"], "М \n12\n'М\n  \n-1\nЁж\nMO\n",
         ["М ", "12", "'М", "  ", "-1", "Ёж", "MO"], [], 0),
        ("--any-pair: no trimming", ["--any-pair"], " МО\n", [],
         ["line 1: 3 characters, not a pair: character 1 is a space"], 1),
        ("--any-pair: control characters", ["--any-pair"], "\x00М\nМ\t\n", [],
         ["line 1: character 1 is the control character U+0000", "line 2: character 2 is a tab"], 1),
        ("--any-pair: no Windows-1251 byte", ["--any-pair"], "中М\né1\n", [],
         ["line 1: character 1, '中' (U+4E2D), has no Windows-1251 byte",
          "line 2: character 1, 'é' (U+00E9), has no Windows-1251 byte"], 1),
        ("Windows-1251: letters", ["-e", "windows-1251"], b"\xcc\xce\n \xeb\xe0\r\n", ["МО", "ла"], [], 0),
        ("Windows-1251: three bytes", ["-e", "windows-1251"], b"\xcc\xce\xc0\n", [],
         ["line 1: 3 characters, not a pair"], 1),
        ("Windows-1251: Latin and Ё", ["-e", "windows-1251"], b"\xccO\n\xa8\xe6\n", [],
         ["line 1: character 2 is Latin O in place of Cyrillic О",
          "line 2: character 1 is Ё, which no series uses"], 1),
        ("Windows-1251: 0x98, no character", ["-e", "windows-1251"], b"\xcc\xce\n\xff\x98\n", ["МО"],
         ["line 2: character 2 is byte 0x98, which is no character of Windows-1251"], 1),
        ("Windows-1251: UTF-8 read", ["-e", "windows-1251"], "МО\nЛА\n", [],
         ["line 1: 4 characters, not a pair: character 2 is Cyrillic њ",
          "line 2: 4 characters, not a pair: character 2 is '›' (U+203A)",
          "most lines are pairs in UTF-8: if the input is in UTF-8, leave out -e windows-1251"], 1),
        ("Windows-1251: a UTF-8 byte-order mark", ["-e", "windows-1251"],
         b"\xef\xbb\xbf\xcc\xce\n\xcb\xc0\n", ["ЛА"],
         ["line 1: a UTF-8 byte-order mark: the input is UTF-8, leave out -e windows-1251"], 1),
        ("Windows-1251: Ctrl-Z", ["-e", "windows-1251"], b"\xcc\xce\r\n\x1a", ["МО"], [], 0),
        ("Windows-1251: Ctrl-Z after the last pair", ["-e", "windows-1251"], b"\xcc\xce\x1a\r\n",
         ["МО"], [], 0),
        ("Windows-1251: arguments in the locale's UTF-8", ["-e", "windows-1251", "МО"], "",
         ["МО"], [], 0),
    ]

    def test_rejections(self):
        for name, args, stdin, pairs, messages, status in self.CASES:
            with self.subTest(name):
                code, out, err = run(["-f", "json", *args], stdin)
                decode = from_cp1251 if "windows-1251" in args else bytes.decode
                written = [json.loads(decode(l))["pair"] for l in out.splitlines()]
                self.assertEqual((written, code), (pairs, status))
                if not pairs:  # nothing accepted: said last
                    messages = [*messages, "every line and argument was rejected: no series written"
                                if messages else "standard input held no pair: no series written"]
                self.assertEqual(err.decode().splitlines(),
                                 [f"larviks-series: {m}" for m in messages])
                self.assertEqual(code, status)

    USAGE = [
        (["--bogus"], "unknown option '--bogus'"),
        (["-x"], "unknown option '-x'"),
        (["-f", "xml"], "invalid format 'xml': text, list, csv, tsv, json or sql"),
        (["--kind=both"], "invalid kind 'both': state or private"),
        (["--kind="], "invalid kind '': state or private"),
        (["-k", ""], "invalid kind '': state or private"),
        (["--unique=1"], "unexpected value after '--unique'"),
        (["--uniq=1"], "unexpected value after '--uniq'"),
        (["--keep"], "unknown option '--keep'"),
        (["--format"], "missing value after '--format'"),
        (["--form"], "missing value after '--form'"),
        (["-lf"], "missing value after '-lf'"),
        (["МО", "--all=1"], "unexpected value after '--all'"),
        (["--no"], "ambiguous option '--no': --no-commas, --no-header"),
        (["--encoding=koi8-r"], "invalid encoding 'koi8-r': utf-8 or windows-1251"),
        (["--dialect=oracle"],
         "invalid dialect 'oracle': standard, postgresql, sqlite, mysql, mariadb or duckdb"),
        (["--rejected="], "--rejected needs a file name"),
        (["--all", "МО"], "--all takes no pairs"),
        # Control characters typed into an option are shown as codes, never sent to the terminal.
        (["--\x1b]0;PWNED\x07"], "unknown option '--<U+001B>]0;PWNED<U+0007>'"),
        (["-f", "\x1b[2J"], "invalid format '<U+001B>[2J': text, list, csv, tsv, json or sql"),
        (["--encoding", "\x1bc"], "invalid encoding '<U+001B>c': utf-8 or windows-1251"),
        (["-k", "\u009b2J\x7f"], "invalid kind '<U+009B>2J<U+007F>': state or private"),
        ([b"-f\xff\x1b"], "invalid format '<0xFF><U+001B>': text, list, csv, tsv, json or sql"),
    ]

    def test_usage_errors(self):
        for args, message in self.USAGE:
            with self.subTest(repr(args)):
                code, out, err = run(args, "МО\n")
                self.assertEqual((code, out), (2, b""))
                self.assertEqual(err.decode().splitlines(),
                                 [f"larviks-series: {message}",
                                  "Try 'larviks-series --help' for more information."])

    def test_long_line_in_flat_memory(self):
        with tempfile.TemporaryDirectory() as work:
            small, big = os.path.join(work, "small"), os.path.join(work, "big")
            with open(small, "wb") as f:
                f.write("МО\n".encode())
            with open(big, "wb") as f:
                f.write("МО\n".encode() + "Ж".encode() * (5 << 19) + "\nЛА".encode())
            base, code, err = peak_rss_kib([], small)
            self.assertEqual((code, err), (0, b""))
            peak, code, err = peak_rss_kib([], big)
            self.assertEqual(err, b"larviks-series: line 2: over 256 bytes, not a pair\n")
            self.assertEqual(code, 1)
            self.assertLess(peak - base, 1024, f"{base} KiB for one pair, {peak} KiB with 5 MB")
            with open(big, "rb") as f:
                self.assertEqual(len(run([], f.read())[1].splitlines()), 4)


class Cap(unittest.TestCase):
    """Ten messages of a kind, then a count; one hint when the input looks like Windows-1251."""

    def test_count_after_ten_of_a_kind(self):
        stdin = "MO\n" * 25 + "12\n" * 12 + "МО\n" + "Ёж\n" * 3
        code, out, err = run(["-f", "list", "--kind=state"], stdin)
        messages = err.decode().splitlines()
        latin = "character 1 is Latin M in place of Cyrillic М"
        digit = "character 1 is the digit 1, not a letter А–Я"
        yo = "character 1 is Ё, which no series uses"
        self.assertEqual(messages,
                         [f"larviks-series: line {n}: {latin}" for n in range(1, 11)] +
                         [f"larviks-series: line {n}: {digit}" for n in range(26, 36)] +
                         [f"larviks-series: line {n}: {yo}" for n in range(39, 42)] +
                         ["larviks-series: …and 17 more lines rejected"])
        self.assertEqual((code, len(out.splitlines())), (1, 28))

    def test_windows_1251_read_as_utf_8(self):
        windows = cp1251("МО\r\nЛА\r\n") * 50000
        code, out, err = run(["-f", "list"], windows + "АБ\n".encode())
        messages = err.decode().splitlines()
        self.assertEqual(messages[:2], ["larviks-series: line 1: invalid UTF-8 at byte 1",
                                        "larviks-series: line 2: invalid UTF-8 at byte 1"])
        self.assertEqual(messages[10:], ["larviks-series: …and 99,990 more lines rejected",
                                         "larviks-series: most lines are not UTF-8: if the input "
                                         "is in Windows-1251, try -e windows-1251"])
        self.assertEqual((code, len(out.splitlines())), (1, 55))
        self.assertEqual(run(["-f", "list", "-e", "windows-1251"], windows)[::2], (0, b""))

    def test_no_hint_for_a_few_bad_lines(self):
        _, _, err = run([], "МО\nЛА\n".encode() + b"\xff\xfe\xfd\n")
        self.assertEqual(err, b"larviks-series: line 3: invalid UTF-8 at byte 1\n")
        _, _, err = run(["-", "ЛА"], b"\xd0\x9c\x80\n")  # broken UTF-8, no Windows-1251 pair either
        self.assertEqual(err, b"larviks-series: line 1: invalid UTF-8 at byte 3\n")

    def test_arguments_counted_apart(self):
        code, _, err = run(["--ignore-rejected", *["MO"] * 12, "-", "МО"], "MO\n" * 3)
        self.assertEqual(err.decode().splitlines()[10:],
                         ["larviks-series: …and 3 more lines rejected",
                          "larviks-series: …and 2 more arguments rejected"])
        self.assertEqual(code, 0)


class Formats(unittest.TestCase):
    """The forms databases take: one list, one series a line, no header, CR LF, SQL."""

    def test_list_and_kind(self):
        _, state, _ = run(["-f", "list", "--kind", "state", "МО"])
        _, private, _ = run(["-f", "list", "-k", "private", "МО"])
        _, both, _ = run(["-f", "list", "МО"])
        _, text, _ = run(["МО"])
        lines = text.decode().splitlines()
        self.assertEqual(state.decode().splitlines(), lines[0].split(", "))
        self.assertEqual(private.decode().splitlines(), lines[1].split(", "))
        self.assertEqual(both, state + private)
        self.assertEqual(run(["-k", "private", "МО"])[1].decode(), lines[1] + "\n")
        obj = json.loads(run(["-f", "json", "--kind=private", "МО"])[1])
        self.assertEqual(list(obj), ["pair", "prefix", "private"])
        rows = run(["-f", "csv", "--kind=state", "МО"])[1].decode().splitlines()
        self.assertEqual(len(rows), 29)
        self.assertEqual({r.split(",")[2] for r in rows[1:]}, {"state"})

    def test_header_and_line_ends(self):
        for fmt, header in (("csv", b"pair,prefix,kind,series\r\n"), ("tsv", b"pair\tprefix\tkind\tseries\n")):
            with self.subTest(fmt):
                _, out, _ = run(["-f", fmt, "МО"])
                _, bare, _ = run(["-f", fmt, "--no-header", "МО"])
                self.assertEqual(out, header + bare)
        for fmt in ("text", "tsv", "list", "json", "sql", "csv"):
            with self.subTest(f"--crlf {fmt}"):
                _, lf, _ = run(["-f", fmt, "МО", "ЛА"])
                _, crlf, _ = run(["-f", fmt, "--crlf", "МО", "ЛА"])
                self.assertEqual(crlf, lf if fmt == "csv" else lf.replace(b"\n", b"\r\n"))

    def test_unique(self):
        _, out, _ = run(["-f", "json", "--unique", "МО", "мо", "ЛА", "МО"])
        self.assertEqual([json.loads(l)["pair"] for l in out.splitlines()], ["МО", "ЛА"])
        _, out, _ = run(["-f", "json", "--unique", "-l", "МО", "мо", "Мо"])
        self.assertEqual([json.loads(l)["pair"] for l in out.splitlines()], ["МО", "Мо"])

    def sqlite(self, db, sql_bytes):
        p = subprocess.run(["sqlite3", "-bail", db], input=sql_bytes, capture_output=True, check=False)
        self.assertEqual((p.returncode, p.stderr), (0, b""))
        with sqlite3.connect(db) as con:
            return con.execute("SELECT pair, prefix, kind, series FROM series ORDER BY rowid").fetchall()

    def test_sql_into_sqlite_twice(self):
        code, sql, err = run(["--all", "-f", "sql"])
        self.assertEqual((code, err), (0, b""))
        _, out, _ = run(["--all", "-f", "csv", "--no-header"])
        expected = [tuple(r) for r in csv.reader(out.decode().splitlines())]
        with tempfile.TemporaryDirectory() as work:
            db = os.path.join(work, "plates.db")
            self.assertEqual(self.sqlite(db, sql), expected)
            self.assertEqual(self.sqlite(db, sql), expected)  # the key keeps the second run out

    def test_sql_quotes_and_encoding(self):
        pairs = ["'М", "М'", "''", "\\'", '"М']
        code, sql, err = run(["--any-pair", "-f", "sql", "-e", "windows-1251", *pairs])
        self.assertEqual((code, err), (0, b""))
        sql.decode("utf-8")  # SQL stays UTF-8
        with tempfile.TemporaryDirectory() as work:
            rows = self.sqlite(os.path.join(work, "plates.db"), sql)
        self.assertEqual([r[0] for r in rows[::55]], pairs)
        _, out, _ = run(["--any-pair", "-f", "json", *pairs])
        self.assertEqual(rows, [(o["pair"], o["prefix"], kind, s)
                                for o in map(json.loads, out.decode().splitlines())
                                for kind in ("state", "private") for s in o[kind]])

    def test_sql_dialects_into_sqlite(self):
        """The standard form and SQLite's own, each run twice; the others' headers."""
        _, out, _ = run(["--any-pair", "-f", "csv", "--no-header", "МО", "12", "'\\"])
        expected = [tuple(r) for r in csv.reader(out.decode().splitlines())]
        for dialect in ("standard", "sqlite", "duckdb"):
            with self.subTest(dialect), tempfile.TemporaryDirectory() as work:
                code, sql, err = run(["--any-pair", "-f", "sql", f"--dialect={dialect}", "МО", "12", "'\\"])
                self.assertEqual((code, err), (0, b""))
                db = os.path.join(work, "plates.db")
                self.assertEqual(self.sqlite(db, sql), expected)
                self.assertEqual(self.sqlite(db, sql), expected)
        firsts = {"postgresql": "SET client_encoding = 'UTF8';", "mysql": "SET NAMES utf8mb4;",
                  "MariaDB": "SET NAMES utf8mb4;", "sqlite": "BEGIN;", "standard": "BEGIN;"}
        for dialect, first in firsts.items():
            with self.subTest(dialect):
                self.assertEqual(run(["-f", "sql", "--dia", dialect, "МО"])[1].decode().split("\n")[0], first)

    def test_no_pair_no_commit(self):
        """Every line rejected, or none given: the transaction is left open, so that nothing loads."""
        for stdin in ("MO\n", "", "\n\n"):
            with self.subTest(stdin=stdin):
                code, sql, _ = run(["-f", "sql", "--ignore-rejected"], stdin)
                self.assertEqual(code, 1)
                self.assertTrue(sql.startswith(b"BEGIN;"))
                self.assertNotIn(b"COMMIT", sql)
        self.assertIn(b"COMMIT", run(["-f", "sql", "--ignore-rejected"], "MO\nМО\n")[1])

    def test_empty_csv_field_quoted(self):
        """A pair without a letter has an empty prefix: quoted, so that no database reads NULL."""
        _, out, _ = run(["--any-pair", "-f", "csv", "--no-header", "12", "%_"])
        rows = out.decode().splitlines()
        self.assertEqual((rows[0], rows[55]), ('12,"",state,А', '%_,"",state,А'))

    def test_tsv_escapes(self):
        _, out, _ = run(["--any-pair", "-f", "tsv", "--no-header", "--kind=state", "М\\"])
        self.assertEqual(out.decode().splitlines()[0], "М\\\\\tМ\\\\\tstate\tМ\\\\А")


class RejectedFile(unittest.TestCase):
    """--rejected: every rejected line as read, a row each, while the messages stay capped."""

    def test_rows(self):
        lines = [b"MO", b"\t\xd0\x9c\r\\1", b"\xff\xfe", "Ж".encode() * 200, b"12"] * 12 + ["МО".encode()]
        with tempfile.TemporaryDirectory() as work:
            path = os.path.join(work, "rejected.tsv")
            code, out, err = run(["-f", "list", "-k", "state", f"--rejected={path}", "--ignore-rejected",
                                  "-", "MO"], b"\n".join(lines) + b"\n")
            with open(path, "rb") as f:
                rows = [r.split(b"\t") for r in f.read().split(b"\n")[:-1]]
        self.assertEqual((code, len(out.splitlines())), (0, 28))
        messages = err.decode().splitlines()
        self.assertEqual(messages[-2:], ["larviks-series: …and 10 more lines rejected",
                                         "larviks-series: …and 1 more argument rejected"])
        self.assertEqual(len(messages), 5 * 10 + 2)
        self.assertEqual(rows[0], [b"input", b"number", b"reason", b"text"])
        expected = [l.replace(b"\\", b"\\\\").replace(b"\t", b"\\t").replace(b"\r", b"\\r")
                    for l in lines[:-1]]
        expected[3::5] = [b""] * 12  # over 256 bytes: never kept
        self.assertEqual([r[3] for r in rows[1:]], expected + [b"MO"])
        self.assertEqual([r[:2] for r in rows[1:]],
                         [[b"line", str(n).encode()] for n in range(1, 61)] + [[b"argument", b"2"]])
        # Each message shown is its row's reason.
        reasons = {f"{r[0].decode()} {r[1].decode()}": r[2].decode() for r in rows[1:]}
        for message in messages[:-2]:
            where, reason = message.removeprefix("larviks-series: ").split(": ", 1)
            self.assertEqual(reasons[where], reason)

    def test_cannot_write(self):
        code, out, err = run(["--rejected=/nonexistent/rejected.tsv", "МО"])
        self.assertEqual((code, out), (3, b""))
        self.assertEqual(err, b"larviks-series: cannot write to '/nonexistent/rejected.tsv': "
                              b"No such file or directory\n")
        code, _, err = run(["--rejected=/dev/full", "MO"])
        self.assertEqual(code, 3)
        self.assertIn(b"larviks-series: /dev/full: write error: No space left on device\n", err)


class Completion(unittest.TestCase):
    """The bash completion, as bash calls it: the words typed, the word completed."""

    CASES = [
        (["-f", ""], "text list csv tsv json sql"),
        (["-lf", ""], "text list csv tsv json sql"),
        (["-lne", "w"], "windows-1251"),
        (["-ak", "p"], "private"),
        (["--format", "=", "c"], "csv"),
        (["--dialect", "=", ""], "standard postgresql sqlite mysql mariadb duckdb"),
        (["-fl", ""], ""),  # l is -f's value
        (["--no-"], "--no-commas --no-header"),
    ]

    def test_words(self):
        script = os.path.join(os.path.dirname(HERE), "..", "cli", "larviks-series.bash")
        for words, expected in self.CASES:
            with self.subTest(" ".join(words)):
                line = " ".join(["larviks-series", *words])
                words_list = " ".join(f"'{w}'" for w in ["larviks-series", *words])
                command = (f"source '{script}'; COMP_WORDS=({words_list}); COMP_CWORD={len(words)}; "
                           f"COMP_LINE='{line}'; COMP_POINT=${{#COMP_LINE}}; _larviks_series; "
                           "echo \"${COMPREPLY[*]}\"")
                p = subprocess.run(["bash", "-c", command], capture_output=True, text=True, check=False)
                self.assertEqual((p.stdout.strip(), p.stderr), (expected, ""))


class Russian(unittest.TestCase):
    """Messages and help in Russian under a Russian locale, English otherwise."""

    def setUp(self):
        locales = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
        for name in ("ru_RU.utf8", "ru_RU.cp1251"):
            self.assertIn(name, locales, "the locale is not generated: run scripts/install-deps test")

    def ru(self, args, stdin=b"", charset="UTF-8"):
        env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "LANGUAGE"}
        return run(args, stdin, env={**env, "LANG": f"ru_RU.{charset}"})

    def test_messages(self):
        code, _, err = self.ru(["-f", "list"], "MO\n12\nЁж\nМОА\n" + "Ж\n" * 1011)
        self.assertEqual(err.decode().splitlines(), [
            "larviks-series: строка 1: символ 1 — латинская M вместо кириллической М",
            "larviks-series: строка 2: символ 1 — цифра 1, а не буква А–Я",
            "larviks-series: строка 3: символ 1 — Ё, её нет ни в одной серии",
            "larviks-series: строка 4: 3 символа, не пара",
            *[f"larviks-series: строка {n}: 1 символ, не пара" for n in range(5, 14)],
            "larviks-series: …и ещё 1\u00a0002 строки отвергнуты",
            "larviks-series: все строки и аргументы отвергнуты: ни одной серии не выведено"])
        self.assertEqual(code, 1)
        code, _, err = self.ru(["--format=xml"])
        self.assertEqual(err.decode(), "larviks-series: неверный формат «xml»: text, list, csv, "
                                       "tsv, json или sql\nПодробнее: «larviks-series --help».\n")
        self.assertEqual(code, 2)

    def test_within_80_columns(self):
        for name, runner in (("English", run), ("Russian", self.ru)):
            for args in (["--help"], ["--version"]):
                with self.subTest(name, args=args):
                    wide = [l for l in runner(args)[1].decode().splitlines() if len(l) > 79]
                    self.assertEqual(wide, [])

    def test_help(self):
        code, out, _ = self.ru(["--help"])
        self.assertEqual(code, 0)
        self.assertTrue(out.decode().startswith("Использование: larviks-series [ПАРАМЕТР]... [ПАРА]...\n"))
        self.assertIn("  3  ошибка чтения или записи\n", out.decode())
        # Under another locale, English.
        self.assertTrue(run(["--help"], env={**os.environ, "LC_ALL": "C.UTF-8"})[1].startswith(b"Usage:"))

    def test_windows_1251_locale(self):
        """Arguments and messages in the locale's encoding; the streams in -e's."""
        code, out, err = self.ru(["-f", "list", "-k", "state", cp1251("МО"), cp1251("МO")],
                                 charset="CP1251")
        self.assertEqual(out.decode().splitlines()[0], "МОА")
        self.assertEqual(from_cp1251(err), "larviks-series: аргумент 2: символ 2 — латинская O "
                                           "вместо кириллической О\n")
        self.assertEqual(code, 1)


    def test_rejected_file_in_one_encoding(self):
        """--rejected writes every column in the encoding of -e, whatever the locale's: the
        reason as the message gives it, a line as it was read, an argument converted."""
        for encoding, charset in (("windows-1251", "UTF-8"), ("windows-1251", "CP1251"),
                                  ("utf-8", "CP1251"), ("utf-8", "UTF-8")):
            with self.subTest(encoding=encoding, locale=charset), tempfile.TemporaryDirectory() as work:
                path = os.path.join(work, "rejected.tsv")
                code, _, err = self.ru([f"--rejected={path}", "-e", encoding, "-", "Ж1".encode(charset)],
                                       "МO\n".encode("cp1251" if encoding == "windows-1251" else "utf-8"),
                                       charset=charset)
                self.assertEqual(code, 1)
                with open(path, "rb") as f:
                    rows = [r.split("\t") for r in f.read().decode(encoding.replace("windows-", "cp")).splitlines()]
                messages = [m.removeprefix("larviks-series: ").split(": ", 1)
                            for m in err.decode(charset).splitlines()]
                self.assertEqual([r[2] for r in rows[1:]], [m[1] for m in messages[:2]])
                self.assertEqual([r[3] for r in rows[1:]], ["МO", "Ж1"])
                self.assertIn("латинская O", rows[1][2])


class Streams(unittest.TestCase):
    def test_write_error_reported_once(self):
        for args, stdin in ((["--all"], b""), ([], "МО\n".encode() * 100000)):
            with self.subTest(" ".join(args) or "standard input"):
                with open("/dev/full", "wb") as full:
                    p = subprocess.run([PROGRAM, *args], input=stdin, stdout=full,
                                       stderr=subprocess.PIPE, check=False)
                self.assertEqual(p.stderr, b"larviks-series: write error: No space left on device\n")
                self.assertEqual(p.returncode, 3)

    def test_read_error(self):
        with tempfile.TemporaryDirectory() as work:
            directory = os.open(work, os.O_RDONLY)
            try:
                p = subprocess.run([PROGRAM, "-f", "sql", "МО", "-"], stdin=directory,
                                   capture_output=True, check=False)
            finally:
                os.close(directory)
        self.assertEqual(p.stderr, b"larviks-series: read error: Is a directory\n")
        self.assertEqual(p.returncode, 3)
        # What came before is written; the transaction is left open, so nothing loads.
        self.assertIn(b"('\xd0\x9c\xd0\x9e'", p.stdout)
        self.assertNotIn(b"COMMIT", p.stdout)

    def test_closed_pipe_ends_quietly(self):
        p = subprocess.run(f"'{PROGRAM}' --all -f csv | head -n 1", shell=True, capture_output=True,
                           check=False)
        self.assertEqual((p.stdout, p.stderr), (b"pair,prefix,kind,series\r\n", b""))
        p = subprocess.Popen([PROGRAM, "--all"], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        p.stdout.readline()
        p.stdout.close()
        self.assertIn(p.wait(timeout=10), (0, -signal.SIGPIPE))
        self.assertEqual(p.stderr.read(), b"")
        p.stderr.close()

    def test_output_before_input_ends(self):
        p = subprocess.Popen([PROGRAM], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        try:
            p.stdin.write("МО\n".encode())
            p.stdin.flush()
            ready, _, _ = select.select([p.stdout], [], [], 10)
            self.assertTrue(ready, "no output while the input stays open")
            self.assertTrue(p.stdout.readline().decode().startswith("МОА, "))
        finally:
            p.stdin.close()
            p.stdout.close()
            p.wait(timeout=10)


class HostileFiles(unittest.TestCase):
    """Files that would eat each other are refused before anything is written; closed
    descriptors take no file's place; a full disk or an unwritable file fails the run."""

    INPUT = "МО\nMO\n".encode()
    ROW = "argument\t1\tcharacter 1 is Latin M in place of Cyrillic М\tMO\n".encode()
    ROW2 = ROW.replace(b"\t1\t", b"\t2\t")
    HEADER = b"input\tnumber\treason\ttext\n"
    MO_CSV = "МО,МО,state,МОА\r\n".encode()  # the first of 28 rows

    def no_commit(out):  # pylint: disable=no-self-argument
        return b"INSERT" in out and b"COMMIT" not in out

    CASES = [
        # name, arguments, stdin, stdout, stderr, exit status, stdout (bytes, or a check),
        # messages, the files afterwards ({in} holds INPUT, {out} "kept\n" to begin with)
        ("input as rejected", ["-f", "sql", "--rejected={in}"], "in", "pipe", "pipe", 2, b"",
         ["--rejected='{in}' is the file that standard input reads"], {"in": INPUT}),
        ("input as rejected through another name", ["--rejected={link}"], "in", "pipe", "pipe", 2,
         b"", ["--rejected='{link}' is the file that standard input reads"], {"in": INPUT}),
        ("output as rejected", ["--rejected={out}", "MO"], "empty", "out", "pipe", 2, None,
         ["--rejected='{out}' is the file that standard output writes to"], {"out": b"kept\n"}),
        ("input as output", ["-f", "csv"], "in", "in", "pipe", 2, None,
         ["standard output is the file that standard input reads: it would be overwritten as "
          "it is read"], {"in": INPUT}),
        ("input as output, the input not read", ["-f", "csv", "--no-header", "-k", "state", "МО"],
         "in", "in", "pipe", 0, None, [],
         {"in": lambda f, start=INPUT + MO_CSV: f.startswith(start) and f.count(b"\n") == 2 + 28}),
        ("/dev/null as rejected and output", ["--rejected=/dev/null", "MO"], "empty", "null",
         "pipe", 1, None, None, {}),
        ("rejected on a full disk", ["-f", "sql", "--rejected=/dev/full", "МО", "MO"], "empty",
         "pipe", "pipe", 3, no_commit,
         ["argument 2: character 1 is Latin M in place of Cyrillic М",
          "/dev/full: write error: No space left on device"], {}),
        ("output on a full disk", ["-f", "sql", "--rejected={out}", "МО", "MO"], "empty", "full",
         "pipe", 3, None, ["argument 2: character 1 is Latin M in place of Cyrillic М",
                           "write error: No space left on device"], {"out": HEADER + ROW2}),
        ("closed output", ["-f", "csv", "--rejected={out}", "MO", "МО"], "empty", "closed", "pipe",
         3, None, ["argument 1: character 1 is Latin M in place of Cyrillic М",
                   "write error: Bad file descriptor"], {"out": HEADER + ROW}),
        ("closed error output", ["--rejected={out}", "MO"], "empty", "pipe", "closed", 1, b"",
         None, {"out": HEADER + ROW}),
        ("closed input", ["--rejected={out}"], "closed", "pipe", "pipe", 3, b"",
         ["read error: Bad file descriptor"], {"out": HEADER}),
        ("a folder as rejected", ["--rejected={dir}", "МО"], "empty", "pipe", "pipe", 3, b"",
         ["cannot write to '{dir}': Is a directory"], {}),
        ("a folder as input", ["-f", "sql"], "dir", "pipe", "pipe", 3,
         lambda out: out.startswith(b"BEGIN;") and b"COMMIT" not in out,
         ["read error: Is a directory"], {}),
        ("a FIFO as input and as rejected", ["--rejected={fifo}"], "fifo", "pipe", "pipe", 2, b"",
         ["--rejected='{fifo}' is the file that standard input reads"], {}),
        ("a FIFO as rejected", ["--rejected={fifo}", "MO", "МО"], "empty", "pipe", "pipe", 1, None,
         None, {"fifo": HEADER + ROW}),
    ]

    def test_cases(self):
        for name, args, stdin, stdout, stderr, status, out, messages, files in self.CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as work:
                paths = {k: os.path.join(work, k) for k in ("in", "out", "link", "dir", "fifo")}
                with open(paths["in"], "wb") as f:
                    f.write(self.INPUT)
                with open(paths["out"], "wb") as f:
                    f.write(b"kept\n")
                os.link(paths["in"], paths["link"])
                os.mkdir(paths["dir"])
                os.mkfifo(paths["fifo"])
                # A reader at the FIFO's other end, as a pipeline has; what is written fits its buffer.
                fifo = os.open(paths["fifo"], os.O_RDONLY | os.O_NONBLOCK) if "fifo" in files else None
                opened = []

                def stream(kind, mode):
                    if kind == "pipe":
                        return subprocess.PIPE
                    if kind == "empty":
                        return subprocess.DEVNULL
                    if kind == "closed":
                        return None
                    target = {"in": paths["in"], "out": paths["out"], "dir": paths["dir"],
                              "null": os.devnull, "full": "/dev/full", "fifo": paths["fifo"]}[kind]
                    flags = {"r": os.O_RDONLY, "a": os.O_WRONLY | os.O_APPEND}[mode]
                    if kind == "fifo":
                        flags = os.O_RDWR  # opens without a writer; refused before any read
                    opened.append(os.open(target, flags))
                    return opened[-1]

                closing = [fd for fd, kind in ((0, stdin), (1, stdout), (2, stderr))
                           if kind == "closed"]
                try:
                    p = subprocess.run([PROGRAM, *[a.format(**paths) for a in args]],
                                       stdin=stream(stdin, "r"), stdout=stream(stdout, "a"),
                                       stderr=stream(stderr, "a"), check=False, timeout=20,
                                       preexec_fn=lambda: [os.close(fd) for fd in closing])
                finally:
                    for fd in opened:
                        os.close(fd)
                    fifo_read = b""
                    if fifo is not None:
                        fifo_read = os.read(fifo, 1 << 16)
                        os.close(fifo)
                self.assertEqual(p.returncode, status)
                if callable(out):
                    self.assertTrue(out(p.stdout), p.stdout)
                elif out is not None:
                    self.assertEqual(p.stdout, out)
                if messages is not None:
                    self.assertEqual(p.stderr.decode().splitlines(),
                                     [f"larviks-series: {m.format(**paths)}" for m in messages])
                for key, content in files.items():
                    if key == "fifo":
                        self.assertEqual(fifo_read, content)
                        continue
                    with open(paths[key], "rb") as f:
                        written = f.read()
                    if callable(content):
                        self.assertTrue(content(written), written)
                    else:
                        self.assertEqual(written, content, key)


class Program(unittest.TestCase):
    def test_version_and_help(self):
        code, out, err = run(["--version"])
        self.assertEqual((code, err), (0, b""))
        self.assertEqual(out.decode().splitlines()[:3],
                         [f"larviks-series {VERSION}", "Copyright (C) 2026 The Larviks developers.",
                          "License: MIT <https://opensource.org/licenses/MIT>."])
        code, out, err = run(["--help"])
        self.assertEqual((code, err), (0, b""))
        self.assertTrue(out.startswith(b"Usage: larviks-series [OPTION]... [PAIR]...\n"))
        for option in ("--all", "--lowercase", "--no-commas", "--format=FORMAT",
                       "--encoding=ENCODING", "--help", "--version"):
            self.assertIn(option.encode(), out)

    def test_links_no_qt(self):
        dynamic = subprocess.run(["readelf", "-d", PROGRAM], capture_output=True, check=True,
                                 text=True).stdout
        needed = [l.split("[")[1].rstrip("]") for l in dynamic.splitlines() if "(NEEDED)" in l]
        self.assertIn("libc.so.6", needed)
        self.assertEqual([n for n in needed if n.startswith("libQt")], [])


if __name__ == "__main__":
    PROGRAM, DATA, VERSION = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    cli_common.PROGRAM = PROGRAM
    unittest.main(argv=[sys.argv[0], *sys.argv[4:]], verbosity=2)
