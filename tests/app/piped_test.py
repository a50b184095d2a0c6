"""The program driven through pipes: the dialogue, the report and the exit codes."""

import os
import shutil
import subprocess
import unittest

import program
from program import PROMPTS, REPORT

BINARY = program.arguments(1)


class PipedRun(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = program.ModelDir()
        cls.bad_count = cls.dir.file("bad_count.txt", "4x\r\n")
        cls.too_many = cls.dir.file("too_many.txt", "21\r\n")
        # A malformed vertex right after the count: read only once the graphics are on.
        cls.bad_vertex = cls.dir.file("bad_vertex.txt", "4\r\n0 0 zz\r\n")
        cls.tetrahedron = cls.dir.file("tetrahedron.txt", program.TETRAHEDRON)

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def assertReport(self, result, code):
        self.assertEqual(result.returncode, code, result)
        self.assertTrue(result.stdout.startswith(PROMPTS), result.stdout)
        report = result.stdout[len(PROMPTS):]
        match = REPORT.fullmatch(report)
        self.assertIsNotNone(match, report)
        self.assertEqual(int(match.group(1)), code)

    def test_prompts_exactly_in_utf8_and_in_the_c_locale(self):
        # The C locale cannot hold Cyrillic: the prompts still go out as UTF-8.
        for env in (program.env(), program.env(LANG="C"), program.env(LANG=None)):
            with self.subTest(lang=env.get("LANG")):
                result = program.run_piped(BINARY, b"/nonexistent-polysection-dir/x\n", environ=env)
                # No screen clearing on a pipe: the output starts with the first prompt.
                self.assertReport(result, 3)

    def test_prompts_in_a_single_byte_russian_locale(self):
        locales = os.path.join(self.dir.path, "locales")
        os.mkdir(locales)
        made = subprocess.run(["localedef", "-i", "ru_RU", "-f", "KOI8-R",
                               os.path.join(locales, "ru_RU.KOI8-R")],
                              capture_output=True, timeout=60)
        if made.returncode not in (0, 1) or not os.path.isdir(
                os.path.join(locales, "ru_RU.KOI8-R")):
            self.skipTest("cannot build a KOI8-R locale here")
        env = program.env(LOCPATH=locales, LC_ALL="ru_RU.KOI8-R")
        result = program.run_piped(BINARY, b"/nonexistent-polysection-dir/x\n", environ=env)
        self.assertEqual(result.returncode, 3)
        expected = PROMPTS.decode("utf-8").encode("koi8-r")
        self.assertTrue(result.stdout.startswith(expected), result.stdout)

    def test_open_failures_before_the_graphics(self):
        missing_file = os.path.join(self.dir.path, "missing.txt").encode()
        missing_dir = os.path.join(self.dir.path, "no-such-dir", "x.txt").encode()
        cases = [
            (missing_file, 2),
            (missing_dir, 3),
            (self.bad_count.encode(), 106),
            (self.too_many.encode(), 201),
        ]
        for path, code in cases:
            with self.subTest(path=path):
                self.assertReport(program.run_piped(BINARY, path + b"\n"), code)

    def test_line_ends_of_the_typed_path(self):
        # The path must be exactly the file's name for the count to be read (and fail, 106).
        path = self.bad_count.encode()
        for typed in (path + b"\r", path + b"\r\n", path + b"\n", path, path + b"\x1a\n",
                      path + b"\nsecond line\n"):
            with self.subTest(typed=typed):
                self.assertReport(program.run_piped(BINARY, typed), 106)

    def test_long_piped_path_taken_whole(self):
        # The directory holds a file named by the first 126 characters, and the path is the
        # whole line: it names no file (2); a line longer than any path fails to open (36).
        prefix = os.path.join(self.dir.path, "")
        short = self.dir.file("b" * (126 - len(prefix)), "4x\r\n")
        self.assertReport(program.run_piped(BINARY, short.encode() + b"bbbb\n"), 2)
        self.assertReport(program.run_piped(BINARY, b"/" + b"c/" * 4000 + b"\n"), 36)

    def test_model_from_standard_input_after_an_empty_path(self):
        for line_end in (b"\n", b"\r\n", b"\r"):
            with self.subTest(line_end=line_end):
                self.assertReport(program.run_piped(BINARY, line_end + b"4x\n"), 106)

    def test_each_error_explained_on_standard_error_and_the_report_unchanged(self):
        d = self.dir.path
        bom = self.dir.file("bom.txt", b"\xef\xbb\xbf4 tetrahedron\r\n")
        cases = [
            ("missing file, trailing space", os.path.join(d, "cube.txt ").encode(), 2,
             "Не удалось открыть файл «%s/cube.txt »: такого файла нет." % d),
            # The bytes before the NUL name a file that is there; the path typed names none.
            ("NUL byte in the path", self.bad_count.encode() + b"\0.bak", 2,
             "Не удалось открыть файл «%s\\x00.bak»: такого файла нет." % self.bad_count),
            ("NUL byte first", b"\0" + self.bad_count.encode(), 2,
             "Не удалось открыть файл «\\x00%s»: такого файла нет." % self.bad_count),
            ("missing directory", os.path.join(d, "exmaples", "cube.txt").encode(), 3,
             "Не удалось открыть файл «%s/exmaples/cube.txt»: нет каталога «%s/exmaples»."
             % (d, d)),
            ("a directory", d.encode(), 5, "Не удалось открыть файл «%s»: это каталог, а не файл."
             % d),
            ("count", self.bad_count.encode(), 106,
             "Файл «%s», строка 1, столбец 1: «4x» — не целое число (число вершин)."
             % self.bad_count),
            ("byte-order mark", bom.encode(), 106,
             "Файл «%s», строка 1, столбец 1: «\\xEF\\xBB\\xBF4» — не целое число (число "
             "вершин): файл начинается с метки порядка байтов UTF-8 (EF BB BF), сохраните его "
             "без неё." % bom),
            ("too many vertices", self.too_many.encode(), 201,
             "Файл «%s»: число вершин 21 вне допустимого диапазона 0 … 20." % self.too_many),
            # It opens, but its first page is not mapped: the read fails with an I/O error.
            ("read fault", b"/proc/self/mem", 161,
             "Не удалось прочитать файл «/proc/self/mem»: ошибка ввода-вывода."),
        ]
        for name, path, code, line in cases:
            with self.subTest(name):
                result = program.run_piped(BINARY, path + b"\n")
                self.assertReport(result, code)
                self.assertEqual(result.stderr.decode(), line + "\n")
        # The model on standard input, after the empty path line of the same stream.
        result = program.run_piped(BINARY, b"\n\r\n  4,0\r\n")
        self.assertReport(result, 106)
        self.assertEqual(result.stderr.decode(),
                         "Стандартный ввод, строка 2, столбец 3: «4,0» — не целое число (число "
                         "вершин): запятая вместо точки? Дробную часть отделяет точка (1.5), а "
                         "числа — пробелы.\n")

    def test_console_read_failure_explained(self):
        directory = os.open(self.dir.path, os.O_RDONLY | os.O_DIRECTORY)
        try:
            result = subprocess.run([BINARY], stdin=directory, capture_output=True,
                                    env=program.env(), timeout=10)
        finally:
            os.close(directory)
        self.assertReport(result, 5)
        self.assertEqual(result.stderr.decode(), "Не удалось прочитать строку со стандартного "
                         "ввода: это каталог, а не файл.\n")

    def test_graphics_unavailable_says_why_and_reads_no_further(self):
        result = program.run_piped(BINARY, self.bad_vertex.encode() + b"\n")
        self.assertEqual(result.returncode, 1, result)
        self.assertEqual(result.stdout, PROMPTS)
        self.assertIn("дисплей".encode(), result.stderr)

    def test_graphics_driver_file_missing_or_invalid(self):
        # A copy of the program with no driver folder beside it: only the current
        # directory is left to look in. A display name is enough to try loading a driver.
        prefix = os.path.join(self.dir.path, "prefix")
        os.makedirs(os.path.join(prefix, "bin"))
        binary = os.path.join(prefix, "bin", "polysection")
        shutil.copy(BINARY, binary)
        work = os.path.join(self.dir.path, "work")
        os.mkdir(work)
        env = program.env(DISPLAY=":9999")
        typed = self.bad_vertex.encode() + b"\n"

        def run():
            return subprocess.run([binary], input=typed, capture_output=True, env=env,
                                  cwd=work, timeout=10)

        result = run()
        self.assertEqual(result.returncode, 1, result)
        self.assertEqual(result.stdout, PROMPTS)
        self.assertIn("не найден файл драйвера".encode(), result.stderr)
        self.assertIn(os.path.join(work, "EGAVGA.BGI").encode(), result.stderr)
        # The installed driver folder is named too, not only the last place tried.
        installed = os.path.join(prefix, "lib", "polysection", "bgi", "EGAVGA.BGI")
        self.assertIn(installed.encode(), result.stderr)

        with open(os.path.join(work, "EGAVGA.BGI"), "wb") as f:
            f.write(b"not a driver")
        result = run()
        self.assertEqual(result.returncode, 1, result)
        self.assertIn("повреждён".encode(), result.stderr)
        self.assertIn(os.path.join(work, "EGAVGA.BGI").encode(), result.stderr)

        # One that its group may change is refused for that, and the message says so.
        os.chmod(os.path.join(work, "EGAVGA.BGI"), 0o664)
        result = run()
        self.assertEqual(result.returncode, 1, result)
        self.assertIn("прав доступа".encode(), result.stderr)
        self.assertNotIn("повреждён".encode(), result.stderr)

        # One that cannot be opened says the system's reason, not a lack of permission.
        os.remove(os.path.join(work, "EGAVGA.BGI"))
        os.symlink("EGAVGA.BGI", os.path.join(work, "EGAVGA.BGI"))
        result = run()
        self.assertEqual(result.returncode, 1, result)
        self.assertIn("не открывается файл драйвера".encode(), result.stderr)
        self.assertIn("символьных ссылок".encode(), result.stderr)
        os.remove(os.path.join(work, "EGAVGA.BGI"))

        # What is there under the name but is no file is passed over, and said to be there.
        path = os.path.join(work, "EGAVGA.BGI")
        for make, kind, remove in [(os.mkdir, "каталог", os.rmdir),
                                   (os.mkfifo, "именованный канал", os.remove)]:
            with self.subTest(kind):
                make(path)
                result = run()
                remove(path)
                self.assertEqual(result.returncode, 1, result)
                self.assertEqual(result.stderr.decode(), "Не удалось включить графический режим: "
                                 "не найден файл драйвера: нет ни %s, ни %s (там %s).\n"
                                 % (installed, path, kind))

    def test_closed_output_ends_the_run_without_hanging(self):
        # Nobody reads the output and the input stays open: the first prompt fails.
        read_end, write_end = os.pipe()
        os.close(read_end)
        try:
            proc = subprocess.Popen([BINARY], stdin=subprocess.PIPE, stdout=write_end,
                                    stderr=subprocess.PIPE, env=program.env())
        finally:
            os.close(write_end)
        try:
            proc.wait(timeout=10)
        finally:
            program.stop_process(proc)
            proc.stdin.close()
        self.assertEqual(proc.returncode, 101)
        with proc.stderr:
            self.assertEqual(proc.stderr.read().decode(),
                             "Не удалось вывести текст на стандартный вывод: читающая сторона "
                             "канала закрыта.\n")


if __name__ == "__main__":
    unittest.main()
