"""What larviks-series answers, for the tests that hold the database functions to
it: the rows of pairs as -f csv writes them, and the check of texts as
--check-series gives it, each in an environment that picks its language.
"""
import csv
import io
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from cli_common import ENGLISH, from_cp1251  # noqa: E402

# The environment of Russian messages, where the locale is installed.
RUSSIAN = {**{k: v for k, v in ENGLISH.items() if k != "LC_ALL"}, "LANG": "ru_RU.UTF-8"}


def russian_installed():
    return "ru_RU.utf8" in subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout


def run(program, args, stdin=b"", env=None):
    """stdout of the program, which may end 0 or 1 (lines rejected), never otherwise."""
    p = subprocess.run([program, *args], input=stdin, capture_output=True, env=env or ENGLISH,
                       check=False)
    if p.returncode not in (0, 1):
        raise AssertionError(f"larviks-series {args} ended {p.returncode}: {p.stderr!r}")
    return p.stdout


def table(data):
    return list(csv.reader(io.StringIO(data, newline="")))[1:]


def rows(program, args):
    """(pair, prefix, kind, series) of each row that larviks-series -f csv writes."""
    return [tuple(r) for r in table(run(program, ["-f", "csv", *args]).decode())]


def pair_rows(program, pairs, lowercase=False):
    """The rows of each of `pairs` (Windows-1251 bytes, one line each, no CR or LF), in
    order: what larviks-series -e windows-1251 writes for them, as text."""
    stdin = b"".join(p + b"\n" for p in pairs)
    out = run(program, ["-f", "csv", "-e", "windows-1251", *(["-l"] if lowercase else [])], stdin)
    return [tuple(r) for r in table(from_cp1251(out))]


def checks(program, texts, encoding="utf-8", env=None):
    """(pair, kind, reason) of each of `texts` (bytes in `encoding`), None where one does
    not apply, as --check-series gives them for a line of each; a blank text, which a
    line would skip, as an argument of nothing gives it."""
    for text in texts:
        if b"\n" in text or b"\r" in text:
            raise ValueError(f"{text!r} is no line")
    decode = from_cp1251 if encoding == "windows-1251" else (lambda b: b.decode())
    out = run(program, ["--check-series", "-f", "csv", "-e", encoding],
              b"".join(t + b"\n" for t in texts), env)
    by_number = {int(r[0]): r for r in table(decode(out))}
    blank = table(run(program, ["--check-series", "-f", "csv", ""], env=env).decode())[0]
    answers = []
    for number, text in enumerate(texts, start=1):
        row = by_number.get(number, blank)
        answers.append(tuple(field or None for field in row[2:5]))
    return answers


def non_series():
    """Texts that are no series, each for a reason of its own, and series cleaned as lines
    are, as UTF-8; the tests of each database add what it can hold."""
    texts = ["МОЫ", "моь", "МОЁ", "ёМО", "щМО", "ЁМА", "МоА", "аМо", "MОА", "мoа", "МОAБ", "МО",
             "М1А", "М\x01А", "М\x7fА", "М\u0085А", "М" * 300, "Ж" * 128, "", "   ", "\t", "М А",
             "М\u00a0А", "М😀А", "ＭОА", "Ω", "'; DROP TABLE x; --", "\\N", "%s%n", "М%1$sА",
             "МОА", " МОА\t", "моа", "аМО", "ЙЪА", "йъа", "аЙЪ"]
    return [t.encode() for t in texts]


def first_difference(test, got, expected):
    """Fails `test` at the first place where two long lists part, not with a diff of them all."""
    for i, (g, e) in enumerate(zip(got, expected)):
        if g != e:
            test.fail(f"item {i}: {g!r} != {e!r}")
    test.assertEqual(len(got), len(expected))


def section_examples(source, tool):
    """(command, shown output) of each example of docs/command-line.md's section on the
    databases' functions that runs `tool`, as tests/docs_commands.py reads code blocks."""
    with open(os.path.join(source, "docs", "command-line.md"), encoding="utf-8") as f:
        section = re.search(r"\n## Inside SQLite and PostgreSQL\n.*?(?=\n## )", f.read(), re.S).group(0)
    import docs_commands  # the documents' own reading of code blocks
    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "section.md")
        with open(document, "w", encoding="utf-8") as f:
            f.write(section)
        return [(c, shown) for c, shown in docs_commands.code_blocks(document) if c.startswith(tool + " ")]
