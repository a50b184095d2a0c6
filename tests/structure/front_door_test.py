"""The front door's own tools: scripts/install-deps says what it installs before the long wait
and waits for another apt's lock instead of failing at once; `make web-serve` takes a PORT.
apt-get, dpkg-query and sudo are stand-ins on the path that record what they were asked.

Usage: front_door_test.py SOURCE_DIR"""

import os
import shutil
import stat
import subprocess
import tempfile
import unittest

import program

SOURCE = program.arguments(1)

# The stand-ins: nothing is installed; apt-get notes its arguments and, for install, whether
# the list of packages was already printed when it started.
FAKES = {
    "dpkg-query": "#!/bin/sh\nexit 1\n",
    "sudo": '#!/bin/sh\nexec "$@"\n',
    "apt-get": ('#!/bin/sh\necho "$*" >> "$LOG"\n'
                'case " $* " in *" install "*) grep -q "^  chromium$" "$OUT" && echo listed >> "$LOG";; '
                'esac\nexit 0\n'),
}


class InstallDeps(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="polysection-deps-")
        self.addCleanup(shutil.rmtree, self.dir)
        self.bin = os.path.join(self.dir, "bin")
        os.mkdir(self.bin)
        for name, text in FAKES.items():
            path = os.path.join(self.bin, name)
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, stat.S_IRWXU)

    def test_says_what_it_installs_and_waits_for_the_lock(self):
        log, out = os.path.join(self.dir, "log"), os.path.join(self.dir, "out")
        environ = dict(os.environ, PATH=self.bin + ":" + os.environ["PATH"], LOG=log, OUT=out)
        with open(out, "wb") as f:
            done = subprocess.run([os.path.join(SOURCE, "scripts", "install-deps"), "test"],
                                  stdout=f, stderr=subprocess.PIPE, env=environ, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(out) as f:
            said = f.read().splitlines()
        for package in ("chromium", "sway", "clang", "cmake"):
            self.assertIn("  " + package, said)
        with open(log) as f:
            calls = f.read().splitlines()
        self.assertEqual(len(calls), 3, calls)
        update, install, listed = calls
        for call in (update, install):
            self.assertTrue(call.startswith("-o DPkg::Lock::Timeout=600 "), call)
        self.assertIn(" update", update)
        self.assertIn(" install ", install)
        self.assertEqual(listed, "listed")


class WebServe(unittest.TestCase):
    def test_port_is_taken(self):
        done = subprocess.run(["make", "-n", "-C", SOURCE, "web-serve", "PORT=8123"],
                              capture_output=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn(b"python3 -m http.server 8123 --bind 127.0.0.1", done.stdout)


if __name__ == "__main__":
    unittest.main()
