"""The Debian package, built from the build tree into WORK and unpacked there with dpkg-deb
(nothing is installed on the machine) by the run with "build", which the others need. The
package's fields and dependencies, lintian's verdict, the menu entry, the metadata and the
shell completion are checked on what was unpacked, and the unpacked program, run from another
directory, draws what the build tree's program draws and finds its drivers.

Usage: package_test.py CPACK BUILD_DIR BINARY WORK build
       package_test.py CPACK BUILD_DIR BINARY WORK [TEST ...]"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import program
from installed import check_names_its_examples
from xvfb import check_opens_its_x_driver

CPACK, BUILD_DIR, BINARY, WORK = program.arguments(4)
VERSION = os.environ["POLYSECTION_VERSION"]


def run(args, **kwargs):
    return subprocess.run(args, stdin=subprocess.DEVNULL, capture_output=True, timeout=240,
                          **kwargs)


def deb_name():
    arch = run(["dpkg", "--print-architecture"], check=True).stdout.decode().strip()
    return "polysection_%s_%s.deb" % (VERSION, arch)


def build():
    """The package made afresh in WORK/out and unpacked into WORK/root."""
    shutil.rmtree(WORK, ignore_errors=True)
    made = run([CPACK, "--config", os.path.join(BUILD_DIR, "CPackConfig.cmake"),
                "-B", os.path.join(WORK, "out")])
    if made.returncode != 0:
        sys.exit("cpack failed: %s%s" % (made.stdout.decode(errors="replace"),
                                         made.stderr.decode(errors="replace")))
    run(["dpkg-deb", "-x", os.path.join(WORK, "out", deb_name()), os.path.join(WORK, "root")],
        check=True)


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = WORK
        cls.deb_name = deb_name()
        cls.deb = os.path.join(cls.work, "out", cls.deb_name)
        cls.root = os.path.join(cls.work, "root")
        if not os.path.isdir(cls.root):
            raise AssertionError("no unpacked package in %s: the run with build makes it" % WORK)

    def path(self, *parts):
        return os.path.join(self.root, "usr", *parts)

    def field(self, name):
        return run(["dpkg-deb", "-f", self.deb, name], check=True).stdout.decode().strip()

    def test_name_and_version(self):
        self.assertEqual(os.listdir(os.path.join(self.work, "out")).count(self.deb_name), 1)
        self.assertEqual(self.field("Package"), "polysection")
        self.assertEqual(self.field("Version"), VERSION)
        said = run([self.path("bin", "polysection"), "--version"], env=program.env())
        self.assertEqual(said.stdout.decode().split(), ["polysection", VERSION])

    def test_depends_on_what_the_program_and_every_driver_link(self):
        depends = {re.split(r"[ (]", d.strip())[0] for d in self.field("Depends").split(",")}
        elves = []
        for folder, _, files in os.walk(self.root):
            for name in files:
                with open(os.path.join(folder, name), "rb") as f:
                    if f.read(4) == b"\x7fELF":
                        elves.append(os.path.join(folder, name))
        drivers = [e for e in elves if e.endswith(".BGI")]
        self.assertEqual(len(drivers), 3, elves)
        for elf in elves:
            dynamic = run(["readelf", "-d", elf], check=True).stdout.decode()
            needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(\S+)\]", dynamic)
            listed = run(["ldd", elf]).stdout.decode()
            found = dict(re.findall(r"^\s*(\S+) => (/\S+)", listed, re.M))
            # The dynamic loader stands by its path alone: the program, which carries its own
            # C++ runtime, names it for the unwinder's _dl_find_object and __tls_get_addr.
            found.update((os.path.basename(path), path)
                         for path in re.findall(r"^\s*(/\S+) \(0x", listed, re.M))
            self.assertTrue(needed, elf)
            for soname in needed:
                self.assertIn(soname, found, "%s: %s not found" % (elf, soname))
                self.assertIn(self.owner(found[soname]), depends, "%s needs %s" % (elf, soname))

    def owner(self, library):
        """The package that holds a library, looked up where the loader found it and, on a
        system whose /lib is /usr/lib, under the other name."""
        other = library[4:] if library.startswith("/usr/") else "/usr" + library
        for name in (library, other):
            found = run(["dpkg-query", "-S", name])
            if found.returncode == 0:
                return found.stdout.decode().split(":")[0]
        self.fail("no package holds %s" % library)

    def test_lintian_finds_no_error_or_warning(self):
        checked = run(["lintian", "--fail-on", "error,warning", self.deb])
        self.assertEqual(checked.returncode, 0, checked.stdout.decode(errors="replace"))

    def test_desktop_entry_is_valid(self):
        entry = self.path("share", "applications", "polysection.desktop")
        checked = run(["desktop-file-validate", entry])
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertEqual(checked.stdout + checked.stderr, b"")

    def test_man_page_menu_entry_and_help_name_the_installed_examples(self):
        check_names_its_examples(self, self.path(), "/usr")

    def test_metadata_is_valid(self):
        found = os.listdir(self.path("share", "metainfo"))
        self.assertEqual(len(found), 1, found)
        metainfo = self.path("share", "metainfo", found[0])
        # With the network checks: the metadata names no address that is not there.
        checked = run(["appstreamcli", "validate", "--no-color", metainfo])
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        with open(metainfo, "rb") as f:
            text = f.read()
        self.assertIn(b"<project_license>MIT</project_license>", text)
        # Both ways in are described, here and in the package: a textbook's problem and a
        # model file.
        for described in (text.decode(), self.field("Description")):
            self.assertIn("problem as the textbook states it", " ".join(described.split()))
            self.assertIn("text file that gives a polyhedron", " ".join(described.split()))
        self.assertNotIn(b"://", text.replace(b"http://www.w3.org", b""))

    def test_completion(self):
        models = tempfile.mkdtemp(prefix="polysection-cwd-")
        self.addCleanup(shutil.rmtree, models)
        for name in ("cube.txt", "cut.txt", "prism.txt"):
            open(os.path.join(models, name), "w").close()
        script = self.path("share", "bash-completion", "completions", "polysection")
        # The function that `complete` registered for polysection, called as bash calls it
        # on Tab; the unpacked program is the one on the path, whose --help it reads.
        driver = ('source "$1"; shift; rule=$(complete -p polysection) || exit 1\n'
                  'f=${rule#*-F }; f=${f%% *}\n'
                  'COMP_WORDS=(polysection "$@"); COMP_CWORD=$#\n'
                  '"$f" polysection "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"\n'
                  'printf "%s\\n" "${COMPREPLY[@]}"\n')
        environ = program.env(PATH=self.path("bin") + ":" + os.environ["PATH"])
        cases = [
            (["--he"], ["--help"]),
            (["--vers"], ["--version"]),
            (["cu"], ["cube.txt", "cut.txt"]),
            (["-o", "pr"], ["prism.txt"]),
            (["--", "-"], []),
            (["--format", "p"], ["pdf", "png"]),
            (["--format", "=", "s"], ["svg"]),
            (["--so"], ["--solid"]),
            (["--solid", "p"], ["prism:", "pyramid:"]),
            (["--format", "m"], ["model"]),
            (["--plane", "A"], []),
        ]
        for words, expected in cases:
            with self.subTest(words=words):
                done = run(["bash", "--norc", "--noprofile", "-c", driver, "bash", script] + words,
                           cwd=models, env=environ)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(sorted(done.stdout.decode().split()), expected)

    def test_unpacked_program_writes_the_build_trees_pictures(self):
        elsewhere = tempfile.mkdtemp(prefix="polysection-cwd-")
        self.addCleanup(shutil.rmtree, elsewhere)
        examples = self.path("share", "polysection", "examples")
        names = sorted(os.listdir(examples))
        self.assertIn("octahedron.txt", names)
        for name in names:
            with self.subTest(model=name):
                model = os.path.join(examples, name)
                pictures = []
                for binary, picture in ((self.path("bin", "polysection"), "unpacked.png"),
                                        (BINARY, "built.png")):
                    done = run([binary, "-o", picture, model], cwd=elsewhere, env=program.env())
                    self.assertEqual(done.returncode, 0, done.stderr)
                    with open(os.path.join(elsewhere, picture), "rb") as f:
                        pictures.append(f.read())
                self.assertTrue(pictures[0].startswith(b"\x89PNG\r\n\x1a\n"))
                self.assertEqual(pictures[0], pictures[1])

    def test_icon_is_the_programs_picture_of_an_example(self):
        elsewhere = tempfile.mkdtemp(prefix="polysection-cwd-")
        self.addCleanup(shutil.rmtree, elsewhere)
        model = self.path("share", "polysection", "examples", "octahedron.txt")
        done = run([self.path("bin", "polysection"), "--fit", "-o", "drawn.svg", model],
                   cwd=elsewhere, env=program.env())
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(os.path.join(elsewhere, "drawn.svg"), "rb") as f:
            drawn = f.read()
        icon = self.path("share", "icons", "hicolor", "scalable", "apps", "polysection.svg")
        with open(icon, "rb") as f:
            self.assertEqual(f.read(), drawn)

    def test_unpacked_program_opens_its_x_driver_from_elsewhere(self):
        check_opens_its_x_driver(self, self.path())


if __name__ == "__main__":
    if sys.argv[1:] == ["build"]:
        build()
    else:
        unittest.main()
