#!/usr/bin/env python3
"""Writes the named seeds of each fuzz target into tests/fuzz/corpus/TARGET/: the update
cycle's final states (tests/data/final_states.tsv), the commands of docs/command-line.md
with their input, and the inputs that once made a target fail (crash-*), each in the form
its target reads. The search's own finds lie beside them under hashed names, kept small
by scripts/fuzz --merge, which keeps every named seed.

    tests/fuzz/seeds.py
"""
import os
import re
import shlex

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
LOCALES = {"C.UTF-8": 0, "ru_RU.UTF-8": 1, "ru_RU.CP1251": 2}


def cp1251(text):
    return text.encode("cp1251")


def final_states():
    with open(os.path.join(SOURCE, "tests/data/final_states.tsv"), encoding="utf-8") as f:
        lines = [l.rstrip("\n") for l in f if l.strip() and not l.startswith("#")]
    header = lines[0].split("\t")
    return [dict(zip(header, l.split("\t"))) for l in lines[1:]]


def docs_commands():
    """(arguments, standard input) of each larviks-series command of docs/command-line.md
    that reads no file: its printf is its standard input."""
    with open(os.path.join(SOURCE, "docs/command-line.md"), encoding="utf-8") as f:
        lines = [l.strip()[2:] for l in f if l.startswith("    $ ") and "larviks-series" in l]
    commands = []
    for line in lines:
        line = line.split(" | sqlite3")[0].split(" | head")[0].split(" | psql")[0]
        line = line.split(" | mariadb")[0]
        stdin = b""
        if line.startswith("printf "):
            printed, line = line.split(" | ", 1)
            stdin = shlex.split(printed)[1].encode().decode("unicode_escape").encode("latin-1")
            stdin = stdin.decode("utf-8").encode()
        words = shlex.split(line)
        if words[0] != "larviks-series" or any("/" in w or "<" in w for w in words):
            continue
        commands.append((words[1:], stdin))
    return commands


def cli_input(locale, arguments, stdin):
    """fuzz_cli_main's form: the locale, each argument ended by a NUL, an empty one, the input."""
    return bytes([LOCALES[locale]]) + b"".join(a.encode() + b"\0" for a in arguments) + b"\0" + stdin


def options_byte(utf8=True, any_pair=False, ignore=False, format_index=0, locale=0):
    """The option byte of fuzz_cli_rejected and fuzz_cli_check_series."""
    return bytes([locale | (0 if utf8 else 4) | (8 if any_pair else 0) | (16 if ignore else 0)
                  | (format_index << 5)])


def seeds():
    out = {name: {} for name in ("fuzz_series", "fuzz_window_cycle", "fuzz_codec", "fuzz_cli_main",
                                 "fuzz_cli_rejected", "fuzz_cli_check_series")}
    for n, row in enumerate(final_states(), 1):
        options = (1 if row["lowercase"] == "1" else 0) | (2 if row["no_commas"] == "1" else 0)
        typed = cp1251(row["typed"])
        out["fuzz_series"][f"final-{n:02}"] = bytes([options]) + typed
        # Each character typed (action 0), then the option boxes clicked (8, 9).
        keys = b"".join(b"\x00" + bytes([c]) for c in typed)
        clicks = (b"\x08" if options & 1 else b"") + (b"\x09" if options & 2 else b"")
        out["fuzz_window_cycle"][f"final-{n:02}"] = clicks + keys
        # A paste (action 2) of the pair in UTF-8, after a click.
        utf8 = row["typed"].encode()
        out["fuzz_window_cycle"][f"final-{n:02}-paste"] = b"\x08" + b"\x02" + bytes([len(utf8)]) + utf8
        lists = f"{row['edit2_start']}…{row['edit2_end']} {row['edit3_start']}…{row['edit3_end']}"
        out["fuzz_codec"][f"final-{n:02}"] = lists.encode()
        out["fuzz_codec"][f"final-{n:02}-utf16"] = row["typed"].encode("utf-16-le")
        out["fuzz_codec"][f"final-{n:02}-cp1251"] = typed
        flags = (["-l"] if options & 1 else []) + (["-n"] if options & 2 else [])
        out["fuzz_cli_main"][f"final-{n:02}"] = cli_input("C.UTF-8", ["--any-pair", *flags,
                                                                     row["typed"]], b"")
    for n, (arguments, stdin) in enumerate(docs_commands(), 1):
        out["fuzz_cli_main"][f"docs-{n:02}"] = cli_input("C.UTF-8", arguments, stdin)
    out["fuzz_cli_main"]["docs-russian"] = cli_input("ru_RU.UTF-8", ["-f", "list"], "MO\n12\nЁж\n".encode())
    out["fuzz_cli_main"]["docs-cp1251"] = cli_input(
        "ru_RU.CP1251", ["-e", "windows-1251", "-f", "csv"], b"\xcc\xce\r\n\xeb\xe0\n\x1a")
    # A byte-order mark before invalid UTF-8: the mark was dropped twice.
    out["fuzz_cli_main"]["crash-bom-invalid-utf8"] = cli_input("C.UTF-8", [], b"\xef\xbb\xbf\xcc\xce\n")
    out["fuzz_cli_main"]["crash-bom-invalid-utf8-sql"] = cli_input(
        "C.UTF-8", ["-f", "sql", "--rejected=r", "-"], b"\xef\xbb\xbf\xcc\xce\nMO\n")

    pairs_input = "МО\nMO\n\ufeffЛА\r\nМ1\n  \n" + "Ж" * 300 + "\nмо\x1a"
    for n, fmt in enumerate(("text", "list", "csv", "tsv", "json", "sql")):
        out["fuzz_cli_rejected"][f"lines-{fmt}"] = (options_byte(format_index=n) + b"\0"
                                                    + pairs_input.encode())
    out["fuzz_cli_rejected"]["arguments"] = (options_byte(ignore=True) + "МО\0MO\0-\0\0".encode()
                                            + "12\n".encode())
    out["fuzz_cli_rejected"]["any-pair-cp1251"] = (options_byte(utf8=False, any_pair=True, locale=2)
                                                  + b"\0" + b"\xcc\xce\n\x98\xff\n\xef\xbb\xbf\xcc\xce\n")
    out["fuzz_cli_rejected"]["crash-bom-invalid-utf8"] = options_byte() + b"\0\xef\xbb\xbf\xcc\xce\n"

    with open(os.path.join(SOURCE, "docs/command-line.md"), encoding="utf-8") as f:
        check = re.search(r"printf '([^']*)' \| larviks-series --check-series", f.read()).group(1)
    check = check.encode().decode("unicode_escape").encode("latin-1").decode("utf-8")
    out["fuzz_cli_check_series"]["docs"] = options_byte(ignore=True) + b"\0" + check.encode()
    out["fuzz_cli_check_series"]["cp1251"] = (options_byte(utf8=False) + b"\0"
                                             + cp1251(" МОА\t\r\nаМО\nмоа\n\nёМО\nМоА\n"))
    out["fuzz_cli_check_series"]["arguments"] = (options_byte(locale=1) + "МОА\0аМО\0 моа \0\0".encode())
    out["fuzz_cli_check_series"]["crash-bom-invalid-utf8"] = options_byte() + b"\0\xef\xbb\xbf\xcc\xce\xc0\n"
    return out


if __name__ == "__main__":
    for target, files in seeds().items():
        folder = os.path.join(HERE, "corpus", target)
        os.makedirs(folder, exist_ok=True)
        for name, data in files.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
        print(f"{target}: {len(files)} named seeds")
