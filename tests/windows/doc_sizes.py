#!/usr/bin/env python3
"""The programs' sizes that docs/windows.md gives ("about 250 KB" on a line that names
larviks.exe or larviks-series.exe) are within a tenth of what the build makes, so that they
change only when the programs really grow or shrink (scripts/bench-windows prints them to the
byte).

    doc_sizes.py DOCUMENT PROGRAM.exe...
"""
import os
import re
import sys


def main():
    document, programs = sys.argv[1], sys.argv[2:]
    sizes = {os.path.basename(p): os.path.getsize(p) for p in programs}
    failures, seen = [], set()
    with open(document, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            stated = re.findall(r"about (\d+) KB", line)
            if not stated:
                continue
            named = {name for name in sizes if re.search(rf"(?<![\w-]){re.escape(name)}", line)}
            if len(named) != 1 or len(stated) != 1:
                failures.append(f"line {number}: a size with no one program: {line.strip()}")
                continue
            name = named.pop()
            seen.add(name)
            kib = sizes[name] / 1024
            if abs(kib - int(stated[0])) > kib / 10:
                failures.append(f"line {number}: {name} is {kib:.0f} KB, not about {stated[0]} KB")
    failures += [f"no size given for {name}" for name in sorted(set(sizes) - seen)]
    for failure in failures:
        print(f"FAIL: {os.path.basename(document)} {failure}")
    if failures:
        sys.exit(1)
    print(", ".join(f"{name}: {sizes[name] / 1024:.0f} KB" for name in sorted(sizes)) + ", as the document says")


if __name__ == "__main__":
    main()
