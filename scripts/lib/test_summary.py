#!/usr/bin/env python3
"""What a ctest run ran, after it: how many tests passed and failed, the cases a test
skipped inside itself, as each runner reports them, and the tests the configure left out,
with why.
    test_summary.py NAME JUNIT-XML LEFT-OUT-FILE"""
import re
import sys
import xml.etree.ElementTree as ET

# A skipped case, as each runner words it: (the case, why).
SKIPPED_CASES = [
    # Python's unittest at verbosity 2: "test_x (module.Class.test_x) ... skipped 'why'",
    # a class's setUpClass too.
    re.compile(r"^(\w+) \(.*\)\s.*\.\.\. skipped '(.*)'$", re.M),
    # Node's test runner, in TAP: "ok 2 - the case # SKIP why", subtests indented.
    re.compile(r"^\s*ok \d+ - (.*?) # SKIP\b ?(.*)$", re.M),
    # Qt Test: "SKIP   : TestClass::function(tag) why".
    re.compile(r"^SKIP\s+: (\S+\(.*?\)) (.*)$", re.M),
    # The shell tests (scripts/lib/xvfb.sh, skipped): "SKIP: the case: why".
    re.compile(r"^SKIP: (.*?): (.*)$", re.M),
]


def skipped_cases(output):
    """(case, why) of every case the output says was skipped."""
    return [found for pattern in SKIPPED_CASES for found in pattern.findall(output)]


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
        for function, why in skipped_cases(case.findtext("system-out") or ""):
            inner.append(f"{test} {function}: {why}" if why else f"{test} {function}")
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
