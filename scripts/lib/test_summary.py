#!/usr/bin/env python3
"""What a ctest run ran, after it: how many tests passed and failed, the cases a test
skipped inside itself (a Python unittest's "skipped '…'" lines) and the tests the
configure left out, with why.
    test_summary.py NAME JUNIT-XML LEFT-OUT-FILE"""
import re
import sys
import xml.etree.ElementTree as ET

SKIPPED_CASE = re.compile(r"^(\w+) \(.*\)\s.*\.\.\. skipped '(.*)'$", re.M)


def main():
    name, junit, left_out = sys.argv[1:4]
    try:
        cases = list(ET.parse(junit).getroot().iter("testcase"))
    except (OSError, ET.ParseError) as error:
        print(f"test summary ({name}): no results ({error})")
        return
    passed, failed, not_run, inner = [], [], [], []
    for case in cases:
        test = case.get("name")
        if case.find("failure") is not None:
            failed.append(test)
        elif case.find("skipped") is not None or case.get("status") in ("notrun", "disabled"):
            not_run.append(test)
        else:
            passed.append(test)
        out = case.findtext("system-out") or ""
        for function, why in SKIPPED_CASE.findall(out):
            inner.append(f"{test} {function}: {why}")
    print(f"test summary ({name}): {len(passed) + len(failed)} tests ran, {len(passed)} passed"
          + (f", {len(failed)} failed: {', '.join(failed)}" if failed else ""))
    if not_run:
        print(f"  not run: {', '.join(not_run)}")
    for line in inner:
        print(f"  skipped inside a test: {line}")
    try:
        with open(left_out, encoding="utf-8") as f:
            lines = [line.strip() for line in f if line.strip()]
    except FileNotFoundError:
        lines = []
    for line in lines:
        print(f"  left out at configure: {line}")
    if not (not_run or inner or lines):
        print("  nothing skipped or left out")


if __name__ == "__main__":
    main()
