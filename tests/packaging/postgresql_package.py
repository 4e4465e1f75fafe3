#!/usr/bin/env python3
"""The PostgreSQL extension's Debian package as CPack makes it: its control fields, its
files exactly the postgresql component's of installed_files under /usr, where the
server looks (pg_config --pkglibdir, and extension/ under --sharedir), the module
stripped, lintian clean of errors, warnings and the hardening tags, and the packaged
files working: a server of the test's own (tests/support/pgcluster.py) made to hold
them takes CREATE EXTENSION larviks and answers.

    postgresql_package.py DEB VERSION RELEASE INSTALLED-FILES
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from pgcluster import Cluster  # noqa: E402

DEB = VERSION = RELEASE = INSTALLED = ""


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="larviks-pg-deb-")
        cls.addClassCleanup(shutil.rmtree, cls.work, True)
        cls.root = os.path.join(cls.work, "root")
        subprocess.run(["dpkg-deb", "-x", DEB, cls.root], check=True)
        config = os.path.join(Cluster.newest_bin(), "pg_config")
        cls.pkglibdir, cls.sharedir = subprocess.run([config, "--pkglibdir", "--sharedir"], capture_output=True,
                                                     text=True, check=True).stdout.split()
        cls.major = os.path.basename(cls.sharedir)

    def field(self, name):
        return subprocess.run(["dpkg-deb", "-f", DEB, name], capture_output=True, text=True,
                              check=True).stdout.strip()

    def test_control_fields(self):
        name = f"postgresql-{self.major}-larviks"
        for field, value in (("Package", name), ("Version", f"{VERSION}-{RELEASE}"), ("Section", "database")):
            self.assertEqual(self.field(field), value, field)
        depends = [d.strip().split(" ")[0] for d in self.field("Depends").split(",")]
        for needed in (f"postgresql-{self.major}", "libc6", "libstdc++6"):
            self.assertIn(needed, depends)
        description = self.field("Description").splitlines()
        self.assertEqual(description[0], f"Soviet number-plate series inside PostgreSQL {self.major}")
        self.assertTrue(all(len(line) <= 80 for line in description), description)
        self.assertIn("CREATE EXTENSION larviks", self.field("Description"))

    def test_files_where_the_server_looks(self):
        with open(INSTALLED, encoding="utf-8") as f:
            component = sorted("usr/" + l.split(" ", 1)[1].strip() for l in f if l.startswith("postgresql "))
        files = sorted(os.path.relpath(os.path.join(d, n), self.root)
                       for d, _, names in os.walk(self.root) for n in names)
        name = f"postgresql-{self.major}-larviks"
        self.assertEqual(files, sorted(component + [f"usr/share/doc/{name}/changelog.Debian.gz"]))
        module = os.path.join(self.root, self.pkglibdir.lstrip("/"), "larviks.so")
        control = os.path.join(self.root, self.sharedir.lstrip("/"), "extension", "larviks.control")
        self.assertTrue(os.path.isfile(module), module)
        self.assertIn(", stripped", subprocess.run(["file", "-b", module], capture_output=True, text=True).stdout)
        with open(control, encoding="utf-8") as f:
            settings = f.read()
        self.assertIn(f"default_version = '{VERSION}'", settings)
        self.assertIn("module_pathname = '$libdir/larviks'", settings)

    def test_lintian(self):
        if not shutil.which("lintian"):
            self.fail("lintian is not installed (scripts/install-deps test)")
        out = subprocess.run(["lintian", "--info", "--pedantic", DEB], capture_output=True, text=True).stdout
        print(out)
        bad = [l for l in out.splitlines()
               if l.startswith(("E: ", "W: ")) or ": hardening-" in l or ": binary-has-unneeded-section" in l]
        self.assertEqual(bad, [])

    def test_the_packaged_extension_works(self):
        cluster = Cluster(tree=True)
        self.addCleanup(cluster.stop)
        # The package's files into the server's installation of the test's own.
        for folder in (self.pkglibdir, os.path.join(self.sharedir, "extension")):
            source = os.path.join(self.root, folder.lstrip("/"))
            for name in os.listdir(source):
                shutil.copy(os.path.join(source, name), os.path.join(cluster.tree, os.path.relpath(folder, "/usr")))
        cluster.start(databases=["catalogue"])
        out = cluster.psql(["-d", "catalogue", "-A", "-t", "-c", "CREATE EXTENSION larviks",
                            "-c", "SELECT larviks_check('моа'), larviks_kind('аМО'), larviks_reason('МОЫ')"])
        self.assertEqual(out.stdout.decode(), "МО|private|Ы is no third letter of a state series\n")


if __name__ == "__main__":
    DEB, VERSION, RELEASE, INSTALLED = sys.argv[1:5]
    unittest.main(argv=[sys.argv[0], *sys.argv[5:]], verbosity=2)
