"""What the tests of larviks-series as a process share: running it, the rows its JSON
Lines say a table must hold, the lines that SQL and the other formats must carry as
they are, and the database examples of docs/command-line.md and the manual page.

Each test sets PROGRAM from its command line before it runs."""
import codecs
import json
import os
import subprocess

PROGRAM = ""
HERE = os.path.dirname(os.path.abspath(__file__))
# English messages, whatever the machine's locale.
ENGLISH = {**{k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "LANGUAGE"},
           "LC_ALL": "C.UTF-8"}

# Python's cp1251 leaves 0x98 out; the program's codec keeps it as U+0098.
codecs.register_error("larviks-0x98", lambda e: (
    ("\x98" if isinstance(e, UnicodeDecodeError) else b"\x98") * (e.end - e.start), e.end))


def cp1251(text):
    return text.encode("cp1251", errors="larviks-0x98")


def from_cp1251(data):
    return data.decode("cp1251", errors="larviks-0x98")


def run(args, stdin=b"", env=None, **kwargs):
    """Runs the program, in English unless `env` says otherwise; gives (exit status,
    stdout, stderr) as bytes."""
    if isinstance(stdin, str):
        stdin = stdin.encode()
    p = subprocess.run([PROGRAM, *args], input=stdin, capture_output=True, check=False,
                       env=ENGLISH if env is None else env, **kwargs)
    return p.returncode, p.stdout, p.stderr


def pair_rows(args, stdin=b""):
    """The rows (pair, prefix, kind, series) that the program's JSON Lines give for
    these arguments and this input, sorted."""
    _, out, _ = run(["-f", "json", *args], stdin)
    return sorted((o["pair"], o["prefix"], kind, s) for o in map(json.loads, out.decode().splitlines())
                  for kind in ("state", "private") for s in o.get(kind, []))


def check_rows(args, stdin=b""):
    """The rows (number, series, pair, kind, reason) of --check-series, as its JSON Lines
    give them, None where a field does not apply, sorted."""
    _, out, _ = run(["--check-series", "-f", "json", *args], stdin)
    return sorted((o["number"], o["series"], o.get("pair"), o.get("kind"), o.get("reason"))
                  for o in map(json.loads, out.decode().splitlines()))


# Pairs (with --any-pair) that each format must quote or escape, and that SQL must keep
# from running: quotes of every kind, backslashes before a quote and alone, comment
# markers, PostgreSQL's dollar quotes, psql's commands and variables, MySQL's NULL mark in
# LOAD DATA, COPY's end of data, an empty prefix; and lines that must be refused and never
# reach a table: NUL, invalid UTF-8, a lone surrogate, a control character.
HOSTILE_PAIRS = ["'М", "М'", "''", "\\'", "М\\", "\\\\", "--", "/*", "*/", "#М", "$$", ";'",
                 '"М', "`М", "\\N", "\\.", ":a", "\\!", ",1", "12", "МО", "Мо", "мо"]
REFUSED_LINES = [b"\x00\xd0\x9c", b"\xff\xfe", b"\xed\xa0\x80\xd0\x9c", b"\xd0\x9c\x1b"]
# The same in Windows-1251, where every byte is a character but NUL, 0x98 and the controls.
REFUSED_LINES_1251 = [b"\x00\xcc", b"\xcc\x98", b"\xcc\x1b"]


def hostile_pair_input(encoding="utf-8"):
    """The hostile pairs and the refused lines, a line each, in `encoding`."""
    refused = REFUSED_LINES if encoding == "utf-8" else REFUSED_LINES_1251
    return b"".join(p.encode(encoding) + b"\n" for p in HOSTILE_PAIRS) + b"\n".join(refused) + b"\n"


HOSTILE_PAIR_INPUT = hostile_pair_input()

# Lines of a catalogue that --check-series writes back as text: the statements that ran
# once (one closing the standard form's string under PostgreSQL with
# standard_conforming_strings off, one running psql's shell), and the same for the other
# readers; series among them, and lines that become '?' where they hold no character.
HOSTILE_LINES = [
    "\\', NULL, NULL, NULL); CREATE TABLE pwned(x int); --",
    "\\', NULL, NULL, NULL); \\! touch pwned #",
    "'); CREATE TABLE pwned(x int); --",
    "\\'); CREATE TABLE pwned(x int); #",
    "$$); CREATE TABLE pwned(x int); $$",
    "\"); CREATE TABLE pwned(x int); /*",
    "`, NULL); CREATE TABLE pwned(x int); -- ",
    "E'\\\\' _utf8mb4 X'27' :'a' \\N \\0 \\Z %_",
    "МОА", "аМО", "моа", "МОЫ",
]
HOSTILE_LINE_INPUT = (b"".join(l.encode() + b"\n" for l in HOSTILE_LINES)
                      + b"\n".join(REFUSED_LINES) + b"\n" + b"\\" * 300 + b"\n")


def docs_examples(tool):
    """The commands of docs/command-line.md's recipes into a database that name `tool`
    (the section on the functions inside the databases is the extensions' tests')."""
    with open(os.path.join(HERE, "..", "docs", "command-line.md"), encoding="utf-8") as f:
        section = f.read().split("\n## Into a database\n")[1].split("\n## ")[0]
    return [l.strip()[2:] for l in section.splitlines() if l.startswith("    $ ") and tool in l]


def manual_examples(tool):
    """The commands of the manual page's examples that name `tool`, as man shows them;
    None when the build has no manual page."""
    page = os.path.join(os.path.dirname(PROGRAM), "larviks-series.1")
    if not os.path.exists(page):
        return None
    rendered = subprocess.run(["man", "-l", page], capture_output=True, check=True,
                              env={**os.environ, "MANWIDTH": "250", "LC_ALL": "C.UTF-8"})
    return [l.strip()[2:] for l in rendered.stdout.decode().splitlines()
            if l.strip().startswith("$ ") and tool in l]


def assert_rows(test, got, expected, what):
    """The rows a table holds are those expected; else says which differ, a few of each
    (unittest's own diff of tens of thousands of rows takes minutes)."""
    if got == expected:
        return
    missing = [r for r in expected if r not in set(got)][:5]
    extra = [r for r in got if r not in set(expected)][:5]
    test.fail(f"{what}: {len(got)} rows where {len(expected)} were written; "
              f"missing {missing}, not written {extra}")
