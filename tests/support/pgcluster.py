"""A PostgreSQL cluster of a test's own: the newest server installed (Debian's
postgresql), its data in a temporary folder, on a Unix socket there and no TCP,
started by the test and stopped at its end, as nobody when the test runs as root
(the server refuses root).

With `tree`, the server runs from an installation of the test's own: a copy of its
programs beside links to its libraries and shared files, where the server looks
for extensions (it finds them beside its programs, as pg_config's folders lie), so
that a test installs an extension there and never into the system's folders.
"""
import glob
import os
import shutil
import subprocess
import tempfile
import unittest


class Cluster:
    @staticmethod
    def newest_bin():
        """The programs' folder of the newest server installed."""
        found = sorted(glob.glob("/usr/lib/postgresql/*/bin/initdb"),
                       key=lambda p: int(p.split("/")[4]))
        if not found:
            raise unittest.SkipTest("no PostgreSQL server (Debian's postgresql)")
        return os.path.dirname(found[-1])

    def __init__(self, tree=False):
        self.system_bin = self.newest_bin()
        self.bin = self.system_bin
        self.work = tempfile.mkdtemp(prefix="larviks-pg-")
        self.started = False
        # The server's user: nobody when the test runs as root, else the test's own.
        self.as_server = []
        if os.geteuid() == 0:
            os.chown(self.work, 65534, 65534)
            self.as_server = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
        self.data = os.path.join(self.work, "data")
        self.log = os.path.join(self.work, "log")
        self.server_env = {**os.environ, "LC_ALL": "C.UTF-8"}
        self.env = {**os.environ, "PGHOST": self.work, "PGUSER": "larviks", "LC_ALL": "C.UTF-8",
                    "PATH": os.pathsep.join([self.system_bin, os.environ["PATH"]])}
        self.env.pop("PGDATABASE", None)
        self.tree = os.path.join(self.work, "tree") if tree else None
        if tree:
            self.make_tree()

    def folders(self):
        """The server's programs, libraries and shared files, as pg_config names them."""
        out = subprocess.run([os.path.join(self.system_bin, "pg_config"), "--bindir",
                              "--pkglibdir", "--sharedir"], capture_output=True, text=True, check=True)
        return out.stdout.split()

    def make_tree(self):
        bindir, pkglibdir, sharedir = self.folders()
        under = lambda path: os.path.join(self.tree, os.path.relpath(path, "/usr"))
        os.makedirs(under(bindir))
        for program in ("postgres", "initdb", "pg_ctl"):
            shutil.copy2(os.path.join(bindir, program), under(bindir))
        for folder in (pkglibdir, sharedir):
            os.makedirs(under(folder))
            for name in os.listdir(folder):
                if name != "extension":
                    os.symlink(os.path.join(folder, name), os.path.join(under(folder), name))
        extensions = os.path.join(under(sharedir), "extension")
        os.makedirs(extensions)
        for name in os.listdir(os.path.join(sharedir, "extension")):
            os.symlink(os.path.join(sharedir, "extension", name), os.path.join(extensions, name))
        self.bin = under(bindir)

    def server(self, command):
        p = subprocess.run([*self.as_server, *command], cwd=self.work, capture_output=True,
                           env=self.server_env, check=False)
        if p.returncode != 0:
            log = open(self.log).read() if os.path.exists(self.log) else ""
            raise RuntimeError(f"{command[0]} failed: {p.stdout!r} {p.stderr!r}{log}")

    def start(self, databases=()):
        self.server([f"{self.bin}/initdb", "-D", self.data, "-U", "larviks", "--auth=trust",
                     "-E", "UTF8", "--locale=C.UTF-8"])
        self.server([f"{self.bin}/pg_ctl", "-D", self.data, "-l", self.log, "-w", "-t", "120",
                     "-o", f"-c listen_addresses='' -k {self.work}", "start"])
        self.started = True
        ready = subprocess.run([f"{self.system_bin}/pg_isready", "-h", self.work, "-U", "larviks"],
                               capture_output=True)
        if ready.returncode != 0:
            raise RuntimeError(f"the server is not ready: {ready.stdout!r}")
        for database in databases:
            self.psql(["-d", "postgres", "-c", f"CREATE DATABASE {database}"])

    def stop(self):
        try:
            if self.started:
                self.server([f"{self.bin}/pg_ctl", "-D", self.data, "-m", "fast", "-w", "stop"])
        finally:
            shutil.rmtree(self.work, ignore_errors=True)

    def psql(self, args, stdin=b"", env=None):
        """psql with the given arguments; the finished process, which must have ended 0."""
        p = subprocess.run([f"{self.system_bin}/psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", *args],
                           input=stdin, env=env or self.env, capture_output=True, check=False)
        if p.returncode != 0:
            raise AssertionError(f"psql {args}: {p.stderr.decode(errors='replace')}")
        return p
