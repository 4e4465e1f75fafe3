#!/usr/bin/env python3
"""The commands README.md and docs/*.md show as a user's steps, kept true: every command
in their code blocks is found, and each is run here as written (in a scratch copy of the
checkout, the output shown compared, "…" standing for any text), run by the test named
for it, or set aside with the reason. A command no rule knows fails, so that a changed
option, file name or package name fails here and not for a newcomer.

    docs_commands.py SOURCE-DIR BUILD-DIR [--slow]

--slow runs the long ones too (the whole scripts/test, the cli and windows builds)."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = BUILD = ""
SLOW = False

# What happens to each command, by file and command: the first rule that matches wins.
# RUN: run here; SLOW: run with --slow only; ELSEWHERE: the named test runs it, and
# check() (if any) holds it to what that test runs; NOT_RUN and NOT_SHELL: set aside.
RUN, SLOW_RUN, ELSEWHERE, NOT_RUN, NOT_SHELL = "run", "slow", "elsewhere", "not run", "not shell"


def from_manual_page(command):
    """The command is one of the manual page's examples, which cli_postgresql and
    cli_embedded run twice."""
    with open(os.path.join(SOURCE, "cli/larviks-series.h2m"), encoding="utf-8") as f:
        page = f.read().replace("\\-", "-").replace("\\e", "\\")
    examples = [line[2:] for line in page.splitlines() if line.startswith("$ ")]
    return command in examples, f"not among the manual page's examples: {command}"


def install_block_in_packaging_test(_command):
    """tests/packaging/deb_install.sh takes the README's install block as it stands."""
    with open(os.path.join(SOURCE, "tests/packaging/deb_install.sh"), encoding="utf-8") as f:
        script = f.read()
    return "## Install and packages" in script, "deb_install.sh no longer reads the README's block"


def section_run_by(test):
    """The test runs the examples of docs/command-line.md's section on the databases' functions,
    which tests/support/cli_answers.py reads."""
    def check(_command):
        with open(os.path.join(SOURCE, "tests", test), encoding="utf-8") as f:
            runs = "section_examples(" in f.read()
        with open(os.path.join(SOURCE, "tests", "support", "cli_answers.py"), encoding="utf-8") as f:
            reads = "## Inside SQLite and PostgreSQL" in f.read()
        return runs and reads, f"tests/{test} no longer runs the section's examples"
    return check


def menu_block_in_installer_test(_command):
    """tests/windows/installer.sh runs docs/windows.md's commands that remove wine's menu entry."""
    with open(os.path.join(SOURCE, "tests/windows/installer.sh"), encoding="utf-8") as f:
        script = f.read()
    return ("docs/windows.md" in script and "rm -f ~" in script,
            "installer.sh no longer runs the commands that remove wine's menu entry")


RULES = [
    # The functions inside the databases, which need the extensions of the build loaded.
    ("docs/command-line.md", r"^sqlite3 catalogue\.db ", ELSEWHERE, "db_sqlite", section_run_by("db_sqlite.py")),
    ("docs/command-line.md", r"^psql .*\bcatalogue\b", ELSEWHERE, "db_postgresql",
     section_run_by("db_postgresql.py")),
    ("README.md", r"^scripts/run\b", NOT_RUN,
     "starts the window and stays; run_needs_display checks its first step, e2e_larviks the program"),
    ("README.md", r"^scripts/test\b", SLOW_RUN, "the whole suite"),
    ("README.md", r"^<|^import ", NOT_SHELL, "HTML and JavaScript"),
    (r".*", r"\bpsql\b", ELSEWHERE, "cli_postgresql", from_manual_page),
    # cli_mariadb runs every command of docs/command-line.md that names mariadb, twice.
    ("docs/command-line.md", r"\bmariadb\b", ELSEWHERE, "cli_mariadb", None),
    # Debian has no duckdb: cli_embedded runs the command with a duckdb of its own, twice.
    ("docs/command-line.md", r"\| duckdb ", ELSEWHERE, "cli_embedded", None),
    (r".*", r"^(larviks-series|printf|sqlite3) ", RUN, ""),
    ("README.md", r"^cmake --preset cli && ", SLOW_RUN, "a build of its own"),
    ("README.md", r"^cmake --install build/cli ", SLOW_RUN, "after the cli build"),
    ("README.md", r"^(cmake --install build/default|cpack --config|\$\(test .* apt install )",
     ELSEWHERE, "packaging_deb", install_block_in_packaging_test),
    (r".*", r"^scripts/install-deps \w+$", RUN, ""),
    (r".*", r"^cmake --preset windows( && cmake --build --preset windows)?$", SLOW_RUN, "a build of its own"),
    (r".*", r"^(cmake --build|ctest) --preset windows$", SLOW_RUN, "after the windows configure"),
    (r".*", r"^scripts/try-windows\b", NOT_RUN,
     "starts a window under wine; the Windows tests start the same programs in a fresh prefix"),
    ("docs/windows.md", r"^rm -f ~/\.local/share/applications/wine/", ELSEWHERE, "windows_installer",
     menu_block_in_installer_test),
    ("docs/windows.md", r"^cmake --preset windows -DLARVIKS_SIGN_CERT=", NOT_RUN,
     "a publisher's files; windows_signing configures it with a throw-away certificate"),
    ("README.md", r"^cmake --preset default -DLARVIKS_SITE_NAME=", RUN, ""),
    ("docs/window.md", r"^tests/placement_larviks\.sh ", ELSEWHERE, "placement_xfwm4", None),
    ("docs/windows.md", r"^(larviks-series\.exe|type |larviks-1\.2-setup\.exe|\"C:)", NOT_RUN,
     "Windows' own shell; tests/windows runs the programs and the installer under wine"),
]


def code_blocks(path):
    """(command, shown output lines) for each command of the file's code blocks: indented
    blocks after a blank line, and fenced ones marked as shell (others are HTML, CSS,
    JavaScript or drawings); a line ending in a backslash goes on."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    blocks, block, fence, previous_blank = [], None, False, True
    for line in lines:
        if line.startswith("```"):
            if fence and block is not None:
                blocks.append(block)
            block = [] if not fence and line[3:].strip() in ("sh", "shell", "console", "bash") else None
            fence = not fence
        elif fence:
            if block is not None:
                block.append(line)
        elif line.startswith("    ") and (block is not None or previous_blank):
            block = [] if block is None else block
            block.append(line[4:])
        elif block is not None and line.strip():
            blocks.append(block)
            block = None
        previous_blank = not line.strip()
    if block:
        blocks.append(block)

    commands = []
    for block in blocks:
        block = [line for line in block if line.strip()]
        prompted = any(line.startswith("$ ") for line in block)
        joined = []
        for line in block:
            if joined and joined[-1][0].endswith("\\"):
                joined[-1][0] = joined[-1][0][:-1].rstrip() + " " + line.strip()
            elif prompted and not line.startswith("$ "):
                if joined:
                    joined[-1][1].append(line)
            else:
                joined.append([line[2:] if prompted else line, []])
        commands += [(command, shown) for command, shown in joined]
    return commands


def documents():
    docs = os.path.join(SOURCE, "docs")
    return ["README.md"] + sorted(
        f"docs/{name}" for name in os.listdir(docs) if name.endswith(".md"))


def rule_of(document, command):
    text = re.sub(r"\s+#\s.*$", "", command).strip()  # a trailing comment is for the reader
    for rule in RULES:
        if re.fullmatch(rule[0], document) and re.search(rule[1], text):
            return text, rule
    return text, None


def shown_matches(shown, actual):
    if len(shown) != len(actual):
        return False
    return all(re.fullmatch(".*".join(re.escape(part) for part in expected.split("…")), line)
               for expected, line in zip(shown, actual))


def scratch_checkout(folder):
    """A copy of the checkout as it stands, tracked and new files, without build/."""
    try:
        files = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                               cwd=SOURCE, capture_output=True, check=True).stdout.split(b"\0")
        names = [name.decode() for name in files if name]
    except (OSError, subprocess.CalledProcessError):
        names = [os.path.relpath(os.path.join(d, n), SOURCE) for d, _, ns in os.walk(SOURCE)
                 for n in ns if "/build" not in "/" + os.path.relpath(d, SOURCE)]
    for name in names:
        source = os.path.join(SOURCE, name)
        if os.path.isfile(source) and not name.startswith("build/"):
            target = os.path.join(folder, name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy2(source, target)


class DocsCommands(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="docs-commands.")
        self.addCleanup(shutil.rmtree, self.work, True)
        self.checkout = os.path.join(self.work, "checkout")
        scratch_checkout(self.checkout)
        self.home = os.path.join(self.work, "home")
        os.makedirs(self.home)
        # The program as the build made it, found as an installed one would be.
        self.env = dict(os.environ, HOME=self.home, LC_ALL="C.UTF-8",
                        PATH=os.path.join(BUILD, "cli") + os.pathsep + os.environ["PATH"])
        self.env.pop("LANGUAGE", None)
        # The slow commands run the test suites, which hold this test too: a run inside
        # a slow run leaves them to the outer one.
        self.slow = SLOW and "LARVIKS_DOCS_COMMANDS_SLOW" not in os.environ
        self.env["LARVIKS_DOCS_COMMANDS_SLOW"] = "1"

    def run_command(self, document, command, shown, folder):
        result = subprocess.run(["sh", "-c", command], cwd=folder, env=self.env,
                                capture_output=True, text=True, timeout=3600)
        actual = (result.stdout + result.stderr).splitlines()
        where = f"{document}: {command}"
        if shown:
            self.assertTrue(shown_matches(shown, actual),
                            f"{where}\nshown:\n  " + "\n  ".join(shown) + "\ngot:\n  " + "\n  ".join(actual))
        # A command whose shown output is messages about rejected lines ends 1.
        rejected = any(line.startswith("larviks-series: line ") for line in shown)
        self.assertEqual(result.returncode, 1 if rejected else 0,
                         f"{where}\nexit {result.returncode}\n{result.stdout[-3000:]}{result.stderr[-3000:]}")

    def test_every_command(self):
        unknown, ran, slow, elsewhere = [], [], [], []
        for document in documents():
            # The $ commands of one document share a folder of their own, as a user's shell.
            folder = os.path.join(self.work, "shell", document.replace("/", "_"))
            os.makedirs(folder)
            for command, shown in code_blocks(os.path.join(SOURCE, document)):
                text, rule = rule_of(document, command)
                if rule is None:
                    unknown.append(f"{document}: {text}")
                    continue
                action = rule[2]
                with self.subTest(document=document, command=text):
                    if action == RUN:
                        # Commands of the checkout run in its copy; the rest in the shell's folder.
                        inside = text.startswith(("scripts/", "cmake ", "ctest ", "tests/"))
                        self.run_command(document, text, shown, self.checkout if inside else folder)
                        if text.startswith("cmake --preset default -D"):
                            self.settings_in_cache(text)
                        ran.append(text)
                    elif action == SLOW_RUN:
                        if self.slow:
                            self.run_command(document, text, shown, self.checkout)
                        slow.append(text)
                    elif action == ELSEWHERE:
                        check = rule[4]
                        if check is not None:
                            ok, why = check(text)
                            self.assertTrue(ok, f"{document}: {why}")
                        elsewhere.append(f"{text}  ({rule[3]})")
        self.assertEqual(unknown, [], "commands no rule of tests/docs_commands.py knows: "
                                      "run them, or say why not")
        print(f"ran {len(ran)}; {len(slow)} slow ({'ran' if self.slow else 'left out: --slow'}); "
              f"{len(elsewhere)} run by other tests")

    def settings_in_cache(self, command):
        """A configure line's -D settings reach the cache."""
        with open(os.path.join(self.checkout, "build/default/CMakeCache.txt"), encoding="utf-8") as f:
            cache = f.read()
        for name, value in re.findall(r"-D(\w+)=(\S+)", command):
            self.assertRegex(cache, rf"(?m)^{name}:\w+={re.escape(value)}$", command)


if __name__ == "__main__":
    SOURCE, BUILD = sys.argv[1], sys.argv[2]
    SLOW = "--slow" in sys.argv[3:]
    unittest.main(argv=[sys.argv[0]], verbosity=2)
