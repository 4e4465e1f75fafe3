#!/usr/bin/env python3
"""The commands a user reads, kept true: those of README.md, CONTRIBUTING.md and docs/*.md,
the manual page's examples and those of `larviks-series --help`. Each is run as written, as
a reader runs it at that point of the document, its shown output compared ("…" standing for
any text); or run by the test named for it; or set aside with the reason. A command no rule
knows fails, so that a changed option, file name or package name fails here and not for a
newcomer.

The reader's shell: a copy of the checkout (tracked and new files) whose build/default is
the build under test, as `scripts/run` or `scripts/test` leave it; a home of its own; the
PATH of the machine without any build folder, so that a command finds only what the
document has installed or named; bash, each command's exported variables kept for the next
ones, and every stage of a pipeline held to its status. The README is read first, and every
other document from where it ends (the programs installed into ~/.local and on PATH).
Commands that configure or build run in a second copy with no build folder, so that the
build under test stays as it is.

    docs_commands.py SOURCE-DIR BUILD-DIR [--slow]

--slow runs the long ones too (the whole suites, lint, the cli, windows, fuzz and web
builds)."""
import copy
import fnmatch
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import cli_common

SOURCE = BUILD = ""
SLOW = False

# What happens to each command, by document and command: the first rule that matches wins.
# RUN: run here, in the reader's checkout (FRESH: in the copy without a build; NEEDS: a file
# of the build it needs, without which this build cannot run it); SLOW_RUN: run with --slow
# only, in the copy without a build; ELSEWHERE: the named test runs it, and check() holds it
# to what that test runs; NOT_RUN and NOT_SHELL: set aside, for the reason given.
RUN, SLOW_RUN, ELSEWHERE, NOT_RUN, NOT_SHELL = "run", "slow", "elsewhere", "not run", "not shell"
FRESH = "fresh"
MANUAL, HELP = "the manual page", "larviks-series --help"


def registered(test):
    """Whether the build registers the test, as CTest reads it (CTestTestfile.cmake and the
    folders it names); a test under wine, whether the windows preset's build would
    (tests/windows)."""
    if test.startswith("windows_"):
        with open(os.path.join(SOURCE, "tests/windows/CMakeLists.txt"), encoding="utf-8") as f:
            return re.search(rf"\((NAME )?{re.escape(test)}\s", f.read()) is not None
    pattern = re.compile(r"^add_test\(\[=\[" + re.escape(test) + r"\]=\]|^add_test\(" + re.escape(test) + " ",
                         re.M)
    folders = [BUILD]
    while folders:
        folder = folders.pop()
        try:
            with open(os.path.join(folder, "CTestTestfile.cmake"), encoding="utf-8") as f:
                text = f.read()
        except FileNotFoundError:
            continue
        if pattern.search(text):
            return True
        folders += [os.path.join(folder, sub) for sub in re.findall(r'^subdirs\("([^"]+)"\)', text, re.M)]
    return False


def manual_examples():
    """The manual page's examples, as its source (cli/larviks-series.h2m) writes them."""
    with open(os.path.join(SOURCE, "cli/larviks-series.h2m"), encoding="utf-8") as f:
        page = f.read().replace("\\-", "-").replace("\\e", "\\")
    return [line[2:] for line in page.splitlines() if line.startswith("$ ")]


def left_out(test):
    """Why this build leaves the test out, as its configure said (left-out-tests.txt names
    tests, or groups as packaging_*); None when it does not."""
    try:
        with open(os.path.join(BUILD, "left-out-tests.txt"), encoding="utf-8") as f:
            lines = f.read().splitlines()
    except FileNotFoundError:
        return None
    return next((line for line in lines
                 if any(fnmatch.fnmatchcase(test, name) for name in re.findall(r"[\w*]+", line.split(":")[0]))),
                None)


def run_by(test, commands):
    """A check: the command is among those the test runs."""
    def check(command):
        return command in commands(), f"not among the commands {test} runs: {command}"
    return check


def recipes(tool):
    """The recipes naming `tool` that the database tests run twice, as they choose them:
    docs/command-line.md's and the manual page's."""
    return cli_common.docs_examples(tool) + (cli_common.manual_examples(tool) or [])


POSTGRESQL = run_by("cli_postgresql", lambda: recipes("psql"))
MARIADB = run_by("cli_mariadb", lambda: recipes("mariadb"))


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


def install_block_in_packaging_test(_command):
    """tests/packaging/deb_install.sh takes the README's install block as it stands."""
    with open(os.path.join(SOURCE, "tests/packaging/deb_install.sh"), encoding="utf-8") as f:
        script = f.read()
    return "## Install and packages" in script, "deb_install.sh no longer reads the README's block"


RULES = [
    (r".*", r"^<|^import ", NOT_SHELL, "HTML and JavaScript"),
    (r".*", r"^scripts/run\b", NOT_RUN,
     "starts the window and stays; run_needs_display checks its first step, e2e_larviks the program"),
    (r".*", r"^(PRESET=asan )?scripts/test$|^scripts/lint$|^\.ci/run$", SLOW_RUN, "a whole suite, or lint"),
    # The functions inside the databases, which need the extensions of the build loaded.
    ("docs/command-line.md", r"^sqlite3 catalogue\.db ", ELSEWHERE, "db_sqlite", section_run_by("db_sqlite.py")),
    ("docs/command-line.md", r"^psql .*\bcatalogue\b", ELSEWHERE, "db_postgresql",
     section_run_by("db_postgresql.py")),
    (r".*", r"\bpsql\b", ELSEWHERE, "cli_postgresql", POSTGRESQL),
    (r".*", r"\bmariadb\b", ELSEWHERE, "cli_mariadb", MARIADB),
    ("docs/command-line.md", r"^createdb plates$", NOT_RUN,
     "makes the database on the reader's own PostgreSQL server; cli_postgresql makes its plates "
     "on a cluster of its own"),
    # Debian has no duckdb: cli_embedded runs the command with a duckdb of its own, twice.
    ("docs/command-line.md", r"\| duckdb ", ELSEWHERE, "cli_embedded", None),
    (r".*", r"^(build/default/cli/)?larviks-series |^(printf|sqlite3) ", RUN, ""),
    (r".*", r"^export PATH=", RUN, ""),
    ("README.md", r"^cmake --install build/default --prefix ~/\.local$", RUN, ""),
    ("README.md", r"^(cpack --config|\$\(test .* apt install )", ELSEWHERE, "packaging_deb",
     install_block_in_packaging_test),
    ("README.md", r"^cmake --preset cli && ", SLOW_RUN, "a build of its own"),
    ("README.md", r"^cmake --install build/cli ", SLOW_RUN, "after the cli build"),
    # What scripts/test installs; another profile would install packages in the middle of a run.
    (r".*", r"^scripts/install-deps (run|test|web|windows)( (run|test|web|windows))*$", RUN, ""),
    (r".*", r"^scripts/install-deps [\w ]+$", SLOW_RUN, "installs what scripts/test does not"),
    (r".*", r"^cmake --preset default( -DLARVIKS_\w+=\S+)*$", RUN, FRESH),
    (r".*", r"^cmake --preset (windows|fuzz|web)( && cmake --build --preset \1)?$", SLOW_RUN,
     "a build of its own"),
    (r".*", r"^(cmake --build|ctest) --preset \w+$", SLOW_RUN, "a build or a whole suite"),
    ("CONTRIBUTING.md", r"^ctest --preset default -R \w+$", SLOW_RUN,
     "one test of a build of its own: run here it would write into the build under test, "
     "whose run this is"),
    ("CONTRIBUTING.md", r"^build/default/tests/tst_form1 \w+$", RUN, "tests/tst_form1"),
    ("CONTRIBUTING.md", r"^scripts/fuzz\b", SLOW_RUN, "the fuzz preset's build (clang) and searches of minutes"),
    ("CONTRIBUTING.md", r"^scripts/web --build$", SLOW_RUN, "the web preset's build (Emscripten)"),
    ("CONTRIBUTING.md", r"^scripts/web --help$", RUN, ""),
    (r".*", r"^scripts/try-windows\b", NOT_RUN,
     "starts a window under wine; the Windows tests start the same programs in a fresh prefix"),
    ("docs/windows.md", r"^rm -f ~/\.local/share/applications/wine/", ELSEWHERE, "windows_installer",
     menu_block_in_installer_test),
    ("docs/windows.md", r"^cmake --preset windows -DLARVIKS_SIGN_CERT=", NOT_RUN,
     "a publisher's files; windows_signing configures it with a throw-away certificate"),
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
    return [command for block in blocks for command in block_commands(block)]


def block_commands(block):
    """The commands of one block, with the output shown after each where they have prompts."""
    block = [line for line in block if line.strip()]
    prompted_block = any(line.startswith("$ ") for line in block)
    joined = []
    for line in block:
        if joined and joined[-1][0].endswith("\\"):
            joined[-1][0] = joined[-1][0][:-1].rstrip() + " " + line.strip()
        elif prompted_block and not line.startswith("$ "):
            if joined:
                joined[-1][1].append(line)
        else:
            joined.append([line[2:] if prompted_block else line, []])
    return [(command, shown) for command, shown in joined]


def documents():
    """(name, its commands) in the order a reader takes them: the README first."""
    docs = os.path.join(SOURCE, "docs")
    names = ["README.md", "CONTRIBUTING.md"] + sorted(
        f"docs/{name}" for name in os.listdir(docs) if name.endswith(".md"))
    found = [(name, code_blocks(os.path.join(SOURCE, name))) for name in names]
    found.append((MANUAL, [(command, []) for command in manual_examples()]))
    help_text = subprocess.run([os.path.join(BUILD, "cli", "larviks-series"), "--help"], capture_output=True,
                               text=True, check=True, env=dict(os.environ, LC_ALL="C.UTF-8")).stdout
    examples = help_text.split("\nExamples:\n", 1)[1] if "\nExamples:\n" in help_text else ""
    found.append((HELP, [(line.strip()[2:], []) for line in examples.splitlines()
                         if line.strip().startswith("$ ")]))
    return found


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


REJECTED = re.compile(r"^larviks-series: (line|argument) \d+: ", re.M)


def allowed_statuses(statuses, rejected):
    """Whether every stage of a pipeline ended as it may: 0; killed by SIGPIPE where a later
    stage stopped reading early; 1 where lines were rejected, which the command then shows."""
    for i, status in enumerate(statuses):
        if status == 0 or (status == 141 and i < len(statuses) - 1) or (status == 1 and rejected):
            continue
        return False
    return not rejected or 1 in statuses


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


def machine_path():
    """The PATH of the machine, without the checkout's or the build's folders."""
    inside = [os.path.realpath(SOURCE), os.path.realpath(BUILD)]
    kept = [d for d in os.environ["PATH"].split(os.pathsep)
            if d and not any(os.path.realpath(d) == f or os.path.realpath(d).startswith(f + os.sep)
                             for f in inside)]
    return os.pathsep.join(kept)


# After the command, as bash runs it in a reader's terminal: every stage's status and the
# exported variables, for the next command ($1 and $2 name the files).
AFTER = r'''
statuses="${PIPESTATUS[*]}"
printf '%s' "$statuses" >"$1"
env -0 >"$2"
'''


class Reader:
    """A reader's shell: the variables exported so far, the checkout and its copy."""

    def __init__(self, work, env):
        self.work, self.env = work, env
        self.checkout = os.path.join(work, "checkout")
        self.fresh = None

    def fork(self, name):
        """The same reader going on to another document: its own variables from here on,
        the same checkout and copy."""
        other = copy.copy(self)
        other.env = dict(self.env)
        other.work = os.path.join(self.work, name)
        os.makedirs(other.work)
        return other

    def fresh_checkout(self):
        if self.fresh is None:
            self.fresh = os.path.join(self.work, "fresh")
            scratch_checkout(self.fresh)
        return self.fresh

    def run(self, command, folder):
        state = tempfile.mkdtemp(dir=self.work, prefix="command.")
        status_file, env_file = os.path.join(state, "status"), os.path.join(state, "env")
        result = subprocess.run(["bash", "-c", command + AFTER, "bash", status_file, env_file],
                                cwd=folder, env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True, timeout=14400)
        try:
            with open(status_file, encoding="utf-8") as f:
                statuses = [int(s) for s in f.read().split()]
            with open(env_file, encoding="utf-8", errors="surrogateescape") as f:
                exported = dict(item.split("=", 1) for item in f.read().split("\0") if "=" in item)
            for name in ("_", "SHLVL", "PWD", "OLDPWD"):
                exported.pop(name, None)
            self.env = exported
        except FileNotFoundError:  # the command ended the shell
            statuses = [result.returncode]
        shutil.rmtree(state, True)
        return result.stdout.splitlines(), statuses


class DocsCommands(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="docs-commands.")
        self.addCleanup(shutil.rmtree, self.work, True)
        self.home = os.path.join(self.work, "home")
        os.makedirs(self.home)
        env = {k: v for k, v in os.environ.items() if k not in ("LANGUAGE", "MANPATH")}
        env.update(HOME=self.home, LC_ALL="C.UTF-8", PATH=machine_path())
        # The slow commands run the test suites, which hold this test too: a run inside
        # a slow run leaves them to the outer one.
        self.slow = SLOW and "LARVIKS_DOCS_COMMANDS_SLOW" not in os.environ
        env["LARVIKS_DOCS_COMMANDS_SLOW"] = "1"
        self.reader = Reader(self.work, env)
        scratch_checkout(self.reader.checkout)
        # As scripts/run and scripts/test leave it: the build under test is build/default.
        os.makedirs(os.path.join(self.reader.checkout, "build"))
        os.symlink(BUILD, os.path.join(self.reader.checkout, "build", "default"))

    def run_command(self, reader, document, command, shown, folder):
        actual, statuses = reader.run(command, folder)
        where = f"{document}: {command}"
        if shown:
            self.assertTrue(shown_matches(shown, actual),
                            f"{where}\nshown:\n  " + "\n  ".join(shown) + "\ngot:\n  " + "\n  ".join(actual))
        rejected = bool(REJECTED.search("\n".join(shown or actual)))
        self.assertTrue(allowed_statuses(statuses, rejected),
                        f"{where}\nexit statuses {statuses}\n" + "\n".join(actual[-60:]))

    def test_every_command(self):
        unknown, ran, slow, elsewhere, not_run = [], [], [], [], []
        readme_end = None
        for document, commands in documents():
            # The README from the start; every other document from where the README ends.
            reader = self.reader.fork("README") if readme_end is None else readme_end.fork(
                re.sub(r"\W", "_", document))
            folder = reader.checkout if document not in (MANUAL, HELP) else self.home
            for command, shown in commands:
                text, rule = rule_of(document, command)
                if rule is None:
                    unknown.append(f"{document}: {text}")
                    continue
                action = rule[2]
                with self.subTest(document=document, command=text):
                    if action == RUN:
                        needs = rule[3] if rule[3] not in ("", FRESH) else None
                        if needs and not os.path.exists(os.path.join(BUILD, needs)):
                            not_run.append(f"{document}: {text}  (this build has no {needs})")
                            continue
                        place = reader.fresh_checkout() if rule[3] == FRESH else folder
                        self.run_command(reader, document, text, shown, place)
                        if "-DLARVIKS_" in text:
                            self.settings_kept(reader, text)
                        ran.append(text)
                    elif action == SLOW_RUN:
                        if self.slow:
                            self.run_command(reader, document, text, shown, reader.fresh_checkout())
                        slow.append(f"{document}: {text}  ({rule[3]})")
                    elif action == ELSEWHERE:
                        # The test must be there, but in a build that leaves it out and says
                        # so, or one without the window, which has none of its tests.
                        if not registered(rule[3]):
                            why = left_out(rule[3]) or (
                                None if os.path.exists(os.path.join(BUILD, "larviks")) else "a build without the window")
                            self.assertIsNotNone(why, f"{document}: {rule[3]} is not a test of this build")
                            not_run.append(f"{document}: {text}  ({rule[3]}, left out of this build: {why})")
                            continue
                        check = rule[4]
                        if check is not None:
                            ok, why = check(text)
                            self.assertTrue(ok, f"{document}: {why}")
                        elsewhere.append(f"{document}: {text}  ({rule[3]})")
                    else:
                        not_run.append(f"{document}: {text}  ({rule[3]})")
            if readme_end is None:
                readme_end = reader
                self.installed_as_the_readme_says(reader)
        self.assertEqual(unknown, [], "commands no rule of tests/docs_commands.py knows: "
                                      "run them, or say why not")
        print(f"ran {len(ran)}; {len(slow)} slow ({'ran' if self.slow else 'left out: --slow'}); "
              f"{len(elsewhere)} run by other tests; {len(not_run)} not run")
        for title, lines in (("slow", slow), ("run by other tests", elsewhere), ("not run", not_run)):
            print(f"{title}:\n  " + "\n  ".join(lines))

    def installed_as_the_readme_says(self, reader):
        """Where the README ends, its reader finds both programs and the manual pages."""
        local = os.path.join(self.home, ".local")
        for program in ("larviks-series", "larviks"):
            if os.path.exists(os.path.join(BUILD, "cli" if program == "larviks-series" else "", program)):
                found, _ = reader.run(f"command -v {program}", self.home)
                self.assertEqual(found, [os.path.join(local, "bin", program)], "README: PATH after the install")
        if shutil.which("man", path=reader.env["PATH"]) and os.path.isdir(os.path.join(local, "share", "man")):
            found, _ = reader.run("man -w larviks-series", self.home)
            self.assertEqual(found, [os.path.join(local, "share", "man", "man1", "larviks-series.1")],
                             "README: man finds the installed page")

    def settings_kept(self, reader, command):
        """A configure line's -D settings reach the cache, and stay for the next configure."""
        for again in ("", "cmake --preset default"):
            if again:
                self.run_command(reader, "README.md", again, [], reader.fresh_checkout())
            with open(os.path.join(reader.fresh_checkout(), "build/default/CMakeCache.txt"),
                      encoding="utf-8") as f:
                cache = f.read()
            for name, value in re.findall(r"-D(\w+)=(\S+)", command):
                self.assertRegex(cache, rf"(?m)^{name}:\w+={re.escape(value)}$", command + again)


if __name__ == "__main__":
    SOURCE, BUILD = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    cli_common.PROGRAM = os.path.join(BUILD, "cli", "larviks-series")
    SLOW = "--slow" in sys.argv[3:]
    unittest.main(argv=[sys.argv[0]], verbosity=2)
