"""Batches with -j under faults: a closed standard stream, a picture that cannot be written, a
worker killed, a fork refused. Each ends as one process running the models would, or says why.

Usage: batch_fault_test.py POLYSECTION EXAMPLES
"""

import json
import os
import resource
import shutil
import signal
import stat
import subprocess
import unittest

import program

BINARY, EXAMPLES = program.arguments(2)
BAD_NUMBER = program.TETRAHEDRON.replace("100 0 0", "1,5 0 0")
# Ends before its plane points: a note on the standard error, and facts all the same.
SHORT = "4\r\n0 0 0\r\n100 0 0\r\n"


def copy_example(directory, name, as_name=None):
    return shutil.copy(os.path.join(EXAMPLES, name + ".txt"),
                       os.path.join(directory, (as_name or name) + ".txt"))


def run(*args, closed=(), cwd=None, env=None, **popen):
    """The run of args with the standard descriptors in closed closed."""
    def close():
        for fd in closed:
            os.close(fd)
    return subprocess.run([BINARY, *args], capture_output=True, cwd=cwd, timeout=120,
                          env=env or program.env(), preexec_fn=close, **popen)


def objects(stdout):
    return [json.loads(line) for line in stdout.decode().splitlines()]


class Models(unittest.TestCase):
    def setUp(self):
        self.models = program.ModelDir()
        self.addCleanup(self.models.cleanup)
        self.root = self.models.path


class ClosedStreams(Models):
    def test_as_with_one_process(self):
        cube = copy_example(self.root, "cube")
        box = copy_example(self.root, "box")
        bad = self.models.file("bad.txt", BAD_NUMBER)
        short = self.models.file("short.txt", SHORT)
        # What is closed, the models, and the code of one process.
        cases = [((1,), [cube, box], 103), ((0,), [cube, "-", box], 9),
                 ((2,), [cube, bad, short, box, cube], 106)]
        for closed, models, code in cases:
            with self.subTest(closed=closed):
                one = run("-j", "1", "--json", *models, closed=closed)
                self.assertEqual(one.returncode, code, one.stderr)
                for jobs in ("2", "3"):
                    many = run("-j", jobs, "--json", *models, closed=closed)
                    self.assertEqual((many.returncode, many.stdout, many.stderr),
                                     (one.returncode, one.stdout, one.stderr), jobs)
                if closed == (1,):
                    self.assertIn("поток закрыт", one.stderr.decode())
                if closed == (2,):
                    # The data whole: the reports went nowhere, not into the JSON stream.
                    self.assertEqual([o["model"] for o in objects(one.stdout)], models)


class PictureNotWritten(Models):
    def test_its_line_carries_the_error(self):
        paths = [copy_example(self.root, name) for name in ("cube", "box", "prism")]
        out = os.path.join(self.root, "out")
        os.mkdir(out)
        # A folder in the picture's place, and a device that is always full.
        os.mkdir(os.path.join(out, "cube.png"))
        os.mknod(os.path.join(out, "box.png"), 0o600 | stat.S_IFCHR, os.makedev(1, 7))
        for jobs in ("1", "3"):
            with self.subTest(jobs=jobs):
                done = run("-j", jobs, "--json", "-o", out + "/", *paths)
                self.assertEqual(done.returncode, 1, done.stderr)
                found = objects(done.stdout)
                self.assertEqual([o["model"] for o in found], paths)
                for o, missing in zip(found, ("cube", "box", None)):
                    # The facts stay; the error says the picture is not there.
                    self.assertTrue(o["section"])
                    if missing is None:
                        self.assertNotIn("error", o)
                    else:
                        self.assertEqual(o["error"], 1)
                        self.assertIn("«%s/%s.png»" % (out, missing), o["explanation"])
                text = done.stderr.decode()
                self.assertIn("«%s/cube.png»: это каталог" % out, text)
                self.assertIn("«%s/box.png»: на устройстве нет места" % out, text)

    def test_a_full_disk_leaves_a_line_for_each_picture(self):
        out = os.path.join(self.root, "full")
        os.mkdir(out)
        # Room for about two of the pictures.
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=12k", "tmpfs", out],
                                 capture_output=True)
        if mounted.returncode != 0:
            self.skipTest("no tmpfs here: %s" % mounted.stderr.decode(errors="replace"))
        self.addCleanup(subprocess.run, ["umount", out], capture_output=True)
        paths = [copy_example(self.root, "cube", "m%d" % i) for i in range(8)]
        for jobs in ("1", "3"):
            with self.subTest(jobs=jobs):
                for name in os.listdir(out):
                    os.remove(os.path.join(out, name))
                done = run("-j", jobs, "--json", "-o", out + "/", *paths)
                self.assertEqual(done.returncode, 1, done.stderr)
                found = objects(done.stdout)
                self.assertEqual([o["model"] for o in found], paths)
                written = sorted(os.listdir(out))
                self.assertTrue(written, "nothing fitted")
                # A line without an error for each picture there, and only for those.
                self.assertEqual(["m%d.png" % i for i, o in enumerate(found) if "error" not in o],
                                 written)
                self.assertEqual(done.stderr.decode().count("на устройстве нет места"),
                                 len(paths) - len(written))


class KilledWorker(Models):
    """A worker killed as it renames a picture onto its name, its temporary file written."""

    def setUp(self):
        super().setUp()
        if shutil.which("strace") is None:
            self.skipTest("no strace")
        probe = subprocess.run(["strace", "-qq", "-o", os.devnull, "true"], capture_output=True)
        if probe.returncode != 0:
            self.skipTest("strace cannot trace here: %s" % probe.stderr.decode(errors="replace"))

    def killed(self, sig, out, models):
        """The batch with the third rename of each worker met by sig: only the worker that
        takes the three models of one name renames three times."""
        # A sanitizer build would take the SIGSEGV for its own report and exit.
        asan = os.environ.get("ASAN_OPTIONS", "") + ":handle_segv=0"
        return subprocess.run(
            ["strace", "-f", "-qq", "-o", os.path.join(self.root, "trace"), "-e", "trace=rename",
             "-e", "inject=rename:signal=%s:when=3" % sig.name, "--", BINARY, "-j", "2",
             "--json", "-o", out + "/", *models],
            capture_output=True, timeout=120, env=program.env(ASAN_OPTIONS=asan + ":detect_leaks=0"))

    def test_its_model_is_named_and_the_rest_written(self):
        first = copy_example(self.root, "cube", "first")
        second = copy_example(self.root, "box", "second")
        same = copy_example(self.root, "prism", "same")
        models = [first, second, same, same, same]
        for sig in (signal.SIGKILL, signal.SIGSEGV, signal.SIGTERM):
            with self.subTest(sig=sig.name):
                out = os.path.join(self.root, "out-" + sig.name)
                os.mkdir(out)
                done = self.killed(sig, out, models)
                self.assertEqual(done.returncode, 1, done.stderr[-800:])
                lost = "%s: модель не досчитана: её процесс -j завершён сигналом %d (%s)" % (
                    same, sig.value, sig.name)
                self.assertIn(lost, done.stderr.decode())
                found = objects(done.stdout)
                self.assertEqual([o["model"] for o in found], models)
                # The other worker's models whole; the killed one's last model lost.
                self.assertEqual([o.get("error") for o in found[:2]], [None, None])
                self.assertEqual(found[-1]["error"], 1)
                names = os.listdir(out)
                self.assertEqual([n for n in names if n.startswith(".")], [], "temporary left")
                for o in found:
                    if "error" not in o:
                        name = os.path.splitext(os.path.basename(o["model"]))[0] + ".png"
                        self.assertIn(name, names)


class Stopped(Models):
    def test_the_workers_are_ended_and_waited_for(self):
        # Two models that each hold a worker until the test writes to them.
        pipes = [os.path.join(self.root, "w%d.txt" % i) for i in range(2)]
        for pipe in pipes:
            os.mkfifo(pipe)
        out = os.path.join(self.root, "out")
        os.mkdir(out)
        batch = subprocess.Popen([BINARY, "-j", "2", "--json", "-o", out + "/", *pipes],
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=program.env())
        self.addCleanup(program.stop_process, batch)
        writers = [open(pipe, "wb") for pipe in pipes]  # each open waits for its worker
        for writer in writers:
            self.addCleanup(writer.close)
        with open("/proc/%d/task/%d/children" % (batch.pid, batch.pid)) as f:
            workers = [int(pid) for pid in f.read().split()]
        self.assertEqual(len(workers), 2)
        batch.send_signal(signal.SIGTERM)
        batch.communicate(timeout=program.DEADLINE)
        self.assertEqual(batch.returncode, -signal.SIGTERM)
        # Ended before the program, not left running behind it.
        self.assertEqual([pid for pid in workers if program.alive(pid)], [])
        self.assertEqual(os.listdir(out), [])


@unittest.skipUnless(os.geteuid() == 0 and program.others_may_run(BINARY),
                     "needs to run as another user a program others may run")
class ForkRefused(Models):
    def test_fewer_workers_and_a_russian_line(self):
        os.chmod(self.root, 0o777)
        paths = [copy_example(self.root, name) for name in ("cube", "box", "prism", "pyramid")]
        for path in paths:
            os.chmod(path, 0o644)
        # A user of its own may run this process and one more, the parent's first worker
        # (none at all when another of its processes runs somewhere).
        def one_more():
            resource.setrlimit(resource.RLIMIT_NPROC, (2, 2))
        asan = os.environ.get("ASAN_OPTIONS", "")
        environ = program.env(ASAN_OPTIONS=asan + ":detect_leaks=0")
        alone = run("-j", "1", "--json", *paths, cwd=self.root, env=environ)
        done = subprocess.run([BINARY, "-j", "4", "--json", *paths], capture_output=True,
                              cwd=self.root, timeout=120, env=environ, user=54321, group=54321,
                              preexec_fn=one_more)
        self.assertEqual((done.returncode, done.stdout), (0, alone.stdout), done.stderr)
        line, = done.stderr.decode().splitlines()
        self.assertRegex(line, "^polysection: не удалось запустить процесс для -j: ресурс "
                               "временно недоступен; модели (считают процессов: 1|считаются "
                               "по очереди в одном процессе)$")


if __name__ == "__main__":
    unittest.main()
