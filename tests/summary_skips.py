#!/usr/bin/env python3
"""scripts/lib/test_summary.py names the cases a test skipped inside itself, whatever
runner the test is on: Python's unittest and Node's test runner run here over skipping
cases of their own, the shell tests' helper (scripts/lib/xvfb.sh) prints its line, and Qt
Test's lines are as Qt 6.4 prints them; the summary reads them from a JUnit file as CTest
writes it.
    summary_skips.py SOURCE-DIR"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

SOURCE = ""

PYTHON_TEST = '''import unittest
class Case(unittest.TestCase):
    def test_needs_a_server(self):
        self.skipTest("no server here")
unittest.main(verbosity=2)
'''
NODE_TEST = '''import { describe, test } from 'node:test';
test('a whole file of one browser', { skip: 'the other browser only' }, () => {});
describe('a group', () => { test('a case in it', { skip: 'no display' }, () => {}); });
'''
QT_OUTPUT = '''PASS   : TestForm1::initTestCase()
SKIP   : TestForm1::startupLoadsNoPlugin() reads the process's mappings from /proc
   Loc: [tests/tst_form1.cpp(132)]
SKIP   : TestForm1::finalStates(a row) a row left out
   Loc: [tests/tst_form1.cpp(140)]
Totals: 1 passed, 0 failed, 2 skipped, 0 blacklisted, 3ms
'''


class Summary(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="summary-skips.")
        self.addCleanup(shutil.rmtree, self.work, True)

    def output_of(self, command, source, name):
        path = os.path.join(self.work, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(source)
        return subprocess.run([*command, path], capture_output=True, text=True, check=True,
                              cwd=self.work).stdout

    def summary(self, outputs):
        """The summary's lines for a run whose tests printed `outputs` (name: output)."""
        suites = ET.Element("testsuite")
        for name, output in outputs.items():
            ET.SubElement(ET.SubElement(suites, "testcase", name=name, status="run"),
                          "system-out").text = output
        junit = os.path.join(self.work, "junit.xml")
        ET.ElementTree(suites).write(junit, encoding="utf-8")
        return subprocess.run([sys.executable, os.path.join(SOURCE, "scripts/lib/test_summary.py"), "default",
                               junit, os.path.join(self.work, "none.txt")], capture_output=True, text=True,
                              check=True).stdout.splitlines()

    def test_every_runner(self):
        python = subprocess.run([sys.executable, "-c", PYTHON_TEST], capture_output=True, text=True).stderr
        shell = subprocess.run(["sh", "-c", '. "$1"; skipped "pastes from a stuck owner" "no xcb"', "sh",
                                os.path.join(SOURCE, "scripts/lib/xvfb.sh")],
                               capture_output=True, text=True, check=True).stdout
        outputs = {"cli_postgresql": python, "tst_form1": QT_OUTPUT, "e2e_larviks": shell}
        expected = [
            "  skipped inside a test: cli_postgresql test_needs_a_server: no server here",
            "  skipped inside a test: tst_form1 TestForm1::startupLoadsNoPlugin(): "
            "reads the process's mappings from /proc",
            "  skipped inside a test: tst_form1 TestForm1::finalStates(a row): a row left out",
            "  skipped inside a test: e2e_larviks pastes from a stuck owner: no xcb",
        ]
        node = shutil.which("node")
        if node:
            # Node's own runner prints TAP when its output is no terminal, as under CTest.
            outputs["web_a11y_firefox"] = self.output_of([node], NODE_TEST, "skips.mjs")
            expected += [
                "  skipped inside a test: web_a11y_firefox a whole file of one browser: the other browser only",
                "  skipped inside a test: web_a11y_firefox a case in it: no display",
            ]
        lines = self.summary(outputs)
        self.assertEqual(lines[0], f"test summary (default): {len(outputs)} tests ran, {len(outputs)} passed")
        self.assertEqual(sorted(lines[1:]), sorted(expected))
        if not node:
            self.skipTest("no node: Node's test runner not tried")

    def test_nothing_skipped(self):
        self.assertEqual(self.summary({"tst_series": "PASS tst_series\n1 of 1 cases passed\n"}),
                         ["test summary (default): 1 tests ran, 1 passed", "  nothing skipped or left out"])


if __name__ == "__main__":
    SOURCE = sys.argv[1]
    unittest.main(argv=[sys.argv[0]], verbosity=2)
