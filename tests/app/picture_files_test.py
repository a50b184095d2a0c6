"""The files a picture is written to, where the file system has its say: names it cannot
take or that are no UTF-8, folders that cannot be made, files the user may not write, a full
or closed standard output, a file-size limit. Each failure is one line and exit status 1.

Usage: picture_files_test.py POLYSECTION EXAMPLES
"""

import grp
import os
import pwd
import resource
import shutil
import stat
import subprocess
import unittest

import program

BINARY, EXAMPLES = program.arguments(2)
CUBE = os.path.join(EXAMPLES, "cube.txt")
PNG = b"\x89PNG\r\n\x1a\n"


def run(*args, user=None, **popen):
    """The program with args; as the user nobody when user says so (the test runs as root)."""
    command = [BINARY, *args]
    if user == "nobody":
        command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] + command
    popen.setdefault("stdout", subprocess.PIPE)
    return subprocess.run(command, stdin=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          env=program.env(), timeout=60, **popen)


def can_be_nobody():
    if os.geteuid() != 0 or shutil.which("setpriv") is None:
        return False
    if not program.others_may_run(BINARY):
        return False
    try:
        pwd.getpwnam("nobody")
        grp.getgrnam("nogroup")
    except KeyError:
        return False
    return True


NOBODY = "needs root, setpriv, the user nobody and a program others may run"


def normal_user(test):
    """Who runs a case that needs a user without root's rights: nobody when the test runs as
    root (the case is skipped when root cannot become nobody), else the test's own user."""
    if os.geteuid() != 0:
        return None
    if not can_be_nobody():
        test.skipTest(NOBODY)
    return "nobody"


class Place(unittest.TestCase):
    def setUp(self):
        models = program.ModelDir()
        self.addCleanup(models.cleanup)
        self.dir = models.path
        # Open to the user nobody, for the cases run as that user.
        os.chmod(self.dir, 0o755)

    def path(self, *names):
        return os.path.join(self.dir, *names)

    def make(self, name, mode=0o644, owner=None, text=b"old"):
        with open(self.path(name), "wb") as f:
            f.write(text)
        os.chmod(self.path(name), mode)
        if owner is not None:
            os.chown(self.path(name), pwd.getpwnam(owner).pw_uid, grp.getgrnam("nogroup").gr_gid)
        return self.path(name)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def assertFailed(self, done, line):
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertEqual(done.stderr.decode().splitlines(), [line])


class Names(Place):
    def test_a_page_title_from_a_name_that_is_not_utf8(self):
        # «Куб» in CP1251, and the same name with a replacement for each byte: one title.
        with open(CUBE, "rb") as f:
            cube = f.read()
        cp1251 = os.path.join(self.dir.encode(), "Куб".encode("cp1251") + b".txt")
        replaced = self.path("\ufffd\ufffd\ufffd.txt")
        for model in (cp1251, replaced):
            with open(model, "wb") as f:
                f.write(cube)
        for kind in ("svg", "pdf"):
            with self.subTest(kind=kind):
                pages = []
                for model in (cp1251, replaced):
                    done = run("-o", "-", "--format=" + kind, "--page=a4", model)
                    self.assertEqual((done.returncode, done.stderr), (0, b""))
                    pages.append(done.stdout)
                self.assertEqual(pages[0], pages[1])

    def test_names_up_to_the_longest_the_folder_takes(self):
        # Two bytes a letter: the temporary beside the picture is cut at a letter, not in one.
        for name in ("к" * 122 + ".png", "к" * 123 + "x.png", "к" * 125 + "x.png"):
            with self.subTest(length=len(name.encode())):
                done = run("-o", self.path(name), CUBE)
                self.assertEqual((done.returncode, done.stderr), (0, b""))
                self.assertEqual(os.listdir(self.dir), [name])
                self.assertTrue(self.read(name).startswith(PNG))
                os.remove(self.path(name))
        name = "к" * 126 + ".png"
        done = run("-o", self.path(name), CUBE)
        self.assertFailed(done, "polysection: не удалось записать «%s»: слишком длинное имя"
                          % self.path(name))
        self.assertEqual(os.listdir(self.dir), [])


class Folders(Place):
    def test_a_folder_that_cannot_be_made(self):
        os.symlink("missing", self.path("dl"))
        self.make("plain")
        os.mkdir(self.path("ro"), 0o555)
        cases = [
            ("nowhere/deeper/", False, "нет каталога, в котором создать «{}»"),
            ("dl/", False, "«{}» — символическая ссылка на «missing», которого нет"),
            ("plain/", False, "«{}» — не каталог"),
            ("ro/sub/", True, "не удалось создать каталог «{}»: нет прав доступа"),
        ]
        for folder, unprivileged, said in cases:
            with self.subTest(folder=folder):
                user = normal_user(self) if unprivileged else None
                target = self.path(folder)
                self.assertFailed(run("-o", target, CUBE, user=user),
                                  "polysection: " + said.format(target))
        self.assertEqual(sorted(os.listdir(self.dir)), ["dl", "plain", "ro"])
        self.assertEqual(os.listdir(self.path("ro")), [])


class Replacing(Place):
    def test_a_replaced_file_keeps_its_mode_and_owner(self):
        cases = [("private.png", 0o600, None), ("shared.png", 0o664, None)]
        # Root writes into a read-only file and another user's, as cp does.
        if os.geteuid() == 0:
            cases += [("readonly.png", 0o444, None), ("theirs.png", 0o640, "nobody")]
        for name, mode, owner in cases:
            with self.subTest(name=name):
                before = os.stat(self.make(name, mode, owner))
                done = run("-o", self.path(name), CUBE)
                self.assertEqual((done.returncode, done.stderr), (0, b""))
                after = os.stat(self.path(name))
                self.assertTrue(self.read(name).startswith(PNG))
                self.assertEqual((stat.S_IMODE(after.st_mode), after.st_uid, after.st_gid),
                                 (mode, before.st_uid, before.st_gid))
        self.assertEqual(len(os.listdir(self.dir)), len(cases))

    @unittest.skipUnless(can_be_nobody(), NOBODY)
    def test_what_the_user_could_not_write_stays(self):
        # A folder everybody writes into, with the files of two users.
        os.chmod(self.dir, 0o777)
        self.make("mine.png", 0o644, "nobody")
        self.make("readonly.png", 0o444, "nobody")
        self.make("root.png", 0o644)
        # The model where nobody may read it, wherever the tree stands.
        cube = shutil.copy(CUBE, os.path.join(self.dir, "cube.txt"))
        os.chmod(cube, 0o644)
        done = run("-o", self.path("mine.png"), cube, user="nobody")
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        self.assertTrue(self.read("mine.png").startswith(PNG))
        for name in ("readonly.png", "root.png"):
            with self.subTest(name=name):
                self.assertFailed(run("-o", self.path(name), cube, user="nobody"),
                                  "polysection: не удалось записать «%s»: нет прав доступа"
                                  % self.path(name))
                self.assertEqual(self.read(name), b"old")
        self.assertEqual(sorted(os.listdir(self.dir)),
                         ["cube.txt", "mine.png", "readonly.png", "root.png"])


class Limits(Place):
    def test_a_standard_output_that_takes_nothing(self):
        # A full device (a private node of it as root) and a closed descriptor.
        full = "/dev/full"
        if os.geteuid() == 0:
            full = self.path("full")
            os.mknod(full, 0o666 | stat.S_IFCHR, os.makedev(1, 7))

        def onto_full(args):
            with open(full, "wb") as out:
                return run(*args, stdout=out)

        def onto_closed(args):
            return run(*args, stdout=None, preexec_fn=lambda: os.close(1))

        for kind in ("png", "svg"):
            for why, start in (("на устройстве нет места", onto_full),
                               ("поток закрыт", onto_closed)):
                with self.subTest(kind=kind, why=why):
                    self.assertFailed(start(["-o", "-", "--format=" + kind, CUBE]),
                                      "polysection: не удалось записать рисунок на "
                                      "стандартный вывод: " + why)

    def test_a_file_size_limit_is_a_file_too_large(self):
        # Every picture of the cube is larger than the limit; the standard error is a pipe,
        # which the limit does not touch.
        def limit():
            resource.setrlimit(resource.RLIMIT_FSIZE, (1024, 1024))

        for kind in ("png", "pdf"):
            with self.subTest(kind=kind):
                target = self.path("cube." + kind)
                self.assertFailed(run("-o", target, CUBE, preexec_fn=limit),
                                  "polysection: не удалось записать «%s»: файл слишком велик"
                                  % target)
                self.assertEqual(os.listdir(self.dir), [])
        with open(self.path("out.png"), "wb") as out:
            done = run("-o", "-", "--format=png", CUBE, stdout=out, preexec_fn=limit)
        self.assertFailed(done, "polysection: не удалось записать рисунок на стандартный вывод: "
                          "файл слишком велик")


if __name__ == "__main__":
    unittest.main()
