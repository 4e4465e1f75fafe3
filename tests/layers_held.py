#!/usr/bin/env python3
"""The build holds the layers: a one-line source compiled with the flags of a
real file of each layer (from compile_commands.json) compiles when it includes
from its own layer or one beneath it, and fails, quoted or angled, when it
includes from a layer above or beside it. Rows whose layer this build leaves
out are skipped.

    layers_held.py BUILD_DIR
"""
import json
import os
import shlex
import subprocess
import sys
import tempfile

# The file whose flags stand for its layer, the include, and whether it compiles.
CASES = [
    ("core/Series.cpp", '"core/Checks.h"', True),
    ("core/Series.cpp", "<core/Checks.h>", True),
    ("core/Series.cpp", '"gui/Placement.h"', False),
    ("core/Series.cpp", "<gui/Placement.h>", False),
    ("core/Series.cpp", '"cli/Pairs.h"', False),
    ("core/Series.cpp", "<tests/support/Check.h>", False),
    ("cli/Formats.cpp", '"cli/Pairs.h"', True),
    ("cli/Formats.cpp", "<core/Series.h>", True),
    ("cli/Formats.cpp", "<gui/Placement.h>", False),
    ("cli/Formats.cpp", '"app/Application.h"', False),
    ("gui/Edit.cpp", '"gui/Edit.h"', True),
    ("gui/Edit.cpp", "<resources/AboutSettings.h>", True),
    ("gui/Edit.cpp", '"app/Application.h"', False),
    ("gui/Edit.cpp", "<cli/Pairs.h>", False),
    ("db/Functions.cpp", '"db/Functions.h"', True),
    ("db/Functions.cpp", "<core/Reasons.h>", True),
    ("db/Functions.cpp", '"cli/Pairs.h"', False),
    ("db/Functions.cpp", "<gui/Edit.h>", False),
    ("core/Series.cpp", '"db/Functions.h"', False),
    ("cli/Formats.cpp", "<db/Functions.h>", False),
    ("app/Application.cpp", '"gui/Edit.h"', True),
    ("app/Application.cpp", '"tests/support/Check.h"', False),
]


def flags_of(database, source):
    """The compile command of `source` without its output and dependency files."""
    for entry in database:
        if os.path.normpath(os.path.join(entry["directory"], entry["file"])).endswith("/" + source):
            words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
            kept, skip = [], False
            for word in words:
                if skip:
                    skip = False
                elif word in ("-o", "-MF", "-MT", "-MQ", "-c"):
                    skip = True
                elif word not in ("-MD", "-MMD") and not word.endswith(source):
                    kept.append(word)
            return entry["directory"], kept
    return None, None


def main():
    build = sys.argv[1]
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        database = json.load(f)
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for source, include, compiles in CASES:
            directory, flags = flags_of(database, source)
            if flags is None:
                print(f"skip: {source} is not in this build")
                continue
            fixture = os.path.join(work, "fixture.cpp")
            with open(fixture, "w", encoding="utf-8") as f:
                f.write(f"#include {include}\n")
            result = subprocess.run([*flags, "-fsyntax-only", fixture], cwd=directory,
                                    capture_output=True, text=True, check=False)
            header = include.strip('"<>')
            ok = result.returncode == 0 if compiles else (
                result.returncode != 0 and header in result.stderr)
            verdict = "compiles" if compiles else "is refused"
            print(f"{'ok' if ok else 'FAIL'}: {source}'s layer: #include {include} {verdict}")
            if not ok:
                failures += 1
                print(result.stderr[-2000:])
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
