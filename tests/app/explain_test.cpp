// The explanation line of each kind of run-time error, from small model files run through
// the reader and the steps exactly as the program runs them.
#include "explain.h"
#include "files.h"
#include "graph.h"
#include "model_bytes.h"
#include "step.h"
#include "steps.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The run of the case under way, made new by each.
::Run run;

// The file is opened, its count read, the graphics started in memory, the rest read and
// drawn; returns the explanation of the error that ends it.
std::string ExplanationOfRun(const std::string& path, int code) {
    // RunErrorExplanation reads the model as well as the error, so nothing of the previous case
    // may be left in it.
    run = ::Run();
    InitMemoryGraph();
    // An error inside the lambda ends it at that step and comes back as a value; a run that ends
    // well gives the code -1.
    RuntimeError error = CaughtRunError([&] {
        OpenModelFile(path);
        ReadVertexCount(run.Model);
        ReadAndDrawModel(run);
    });
    // Reached whether the run failed or not, so the next case can start the graphics and open its
    // own file.
    CloseGraph();
    CloseModelFile();
    // EXPECT and not ASSERT: gtest's fatal checks return without a value, which a function
    // returning a string can't do.
    EXPECT_EQ(error.Code, code) << path;
    return RunErrorExplanation(error, run.Model);
}

// Replaces the first "P" between the quotes with the path, so the table stays readable.
std::string WithPath(std::string text, const std::string& path) {
    // The search includes the quotes, so a capital P elsewhere in the text is left alone. Text
    // without the mark, such as the overflow messages or an empty string, comes back unchanged.
    size_t at = text.find("«P»");
    if (at != std::string::npos) text.replace(at, std::string("«P»").size(), "«" + path + "»");
    return text;
}

const std::string Tetrahedron = "0 0 0\r\n100 0 0\r\n0 100 0\r\n0 0 100\r\n";
const std::string TetrahedronPlane = "50 0 0   0 50 0   0 0 50\r\n";

// Bytes is the whole model file, line ends included. The lines and columns named in Expected count
// from 1, so changing the spacing in Bytes moves them.
struct NumberCase {
    const char* Name;
    std::string Bytes;
    std::string Expected;
};

// Each position can be traced by hand. In "50 0 0 0.5.0" the bad item starts at column 8 and is
// the fourth plane value, hence point 2, coordinate x. The two cases of many x's hold the length
// limit from both sides: 64 characters are shown with no remark, 70 are cut to 64 and the message
// says so.
TEST(Explanation, MalformedNumberSaysWhereWhatAndTheLikelyMistake) {
    const NumberCase cases[] = {
        {"count", "4x tetrahedron\r\n",
         "Файл «P», строка 1, столбец 1: «4x» — не целое число (число вершин)."},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "4 tetrahedron\r\n",
         "Файл «P», строка 1, столбец 1: «\\xEF\\xBB\\xBF4» — не целое число (число вершин): "
         "файл начинается с метки порядка байтов UTF-8 (EF BB BF), сохраните его без неё."},
        {"comma in a vertex", "4\r\n0 0 0\r\n100 1,5 0\r\n",
         "Файл «P», строка 3, столбец 5: «1,5» — не число (вершина 2, координата y): запятая "
         "вместо точки? Дробную часть отделяет точка (1.5), а числа — пробелы."},
        {"exponent", "1\n\n  0 0 1E64\n",
         "Файл «P», строка 3, столбец 7: «1E64» — показатель вне -63 … 63 (вершина 1, "
         "координата z)."},
        {"digits", "1\r\n" + std::string(40, '9') + "\r\n",
         "Файл «P», строка 2, столбец 1: «" + std::string(40, '9') +
             "» — слишком много цифр: значащих должно быть не больше 38 (вершина 1, координата "
             "x)."},
        {"above the largest", "1\r\n0 2E38\r\n",
         "Файл «P», строка 2, столбец 3: «2E38» — больше наибольшего числа (около 1.7E38) "
         "(вершина 1, координата y)."},
        {"plane point", "4\r\n" + Tetrahedron + "50 0 0 0.5.0 50 0 0 0 50\r\n",
         "Файл «P», строка 6, столбец 8: «0.5.0» — не число (точка плоскости 2, координата x)."},
        {"matrix entry with a point",
         "4\r\n" + Tetrahedron + TetrahedronPlane + "0 1 1 1\r\n1 0 1 1.0\r\n",
         "Файл «P», строка 8, столбец 7: «1.0» — не целое число (матрица смежности, строка 2, "
         "столбец 4): здесь нужно целое, без точки и показателя."},
        {"matrix entry out of range", "4\r\n" + Tetrahedron + TetrahedronPlane + "2147483648\r\n",
         "Файл «P», строка 7, столбец 1: «2147483648» — вне диапазона -2147483648 … 2147483647 "
         "(матрица смежности, строка 1, столбец 1)."},
        {"hexadecimal out of range", "4\r\n" + Tetrahedron + TetrahedronPlane + "0 $100000000\r\n",
         "Файл «P», строка 7, столбец 3: «$100000000» — больше 8 значащих шестнадцатеричных цифр "
         "(матрица смежности, строка 1, столбец 2)."},
        {"item cut", "1\r\n" + std::string(70, 'x') + "\r\n",
         "Файл «P», строка 2, столбец 1: «" + std::string(64, 'x') +
             "» — не число (вершина 1, координата x): длиннее 64 знаков, прочитано только начало."},
        {"item of the longest length", "1\r\n" + std::string(64, 'x') + "\r\n",
         "Файл «P», строка 2, столбец 1: «" + std::string(64, 'x') +
             "» — не число (вершина 1, координата x)."},
        {"invisible bytes", "1\r\n0 \x7F\xFF\r\n",
         "Файл «P», строка 2, столбец 3: «\\x7F\\xFF» — не число (вершина 1, координата y)."},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string path = WriteScratchFile(c.Bytes);
        // All these mistakes end in the same code, 106; only the text tells them apart.
        EXPECT_EQ(ExplanationOfRun(path, 106), WithPath(c.Expected, path));
    }
}

// Three codes are told apart: 2 when only the last part of the path is missing, 3 when a directory
// on the way is missing or is a file, 5 when the path names a directory. The paths starting with a
// quote, "~" or "file:" are relative, so their first part is looked up as a directory in the
// current one, and that is the name the message gives.
TEST(Explanation, OpenFailureShowsThePathAsGivenAndWhy) {
    // Only "sub" is ever made in here, so any other name under it is sure to be missing.
    fs::path dir = ScratchDirectory() / "explain-open";
    fs::create_directories(dir / "sub");
    std::string file = WriteScratchFile("1");
    // The path tried goes one directory deeper still; the message must name the first one missing,
    // "nodir", and not "deeper".
    const std::string missingDir = (dir / "nodir").string();
    struct Case {
        std::string Path;
        int Code;
        std::string Expected;
    } cases[] = {
        {(dir / "cube.txt ").string(), 2, "Не удалось открыть файл «P»: такого файла нет."},
        {missingDir + "/deeper/cube.txt", 3,
         "Не удалось открыть файл «P»: нет каталога «" + missingDir + "»."},
        {file + "/cube.txt", 3, "Не удалось открыть файл «P»: «" + file + "» не каталог."},
        {(dir / "sub").string(), 5, "Не удалось открыть файл «P»: это каталог, а не файл."},
        {(dir / "tab\there").string(), 2, "Не удалось открыть файл «P»: такого файла нет."},
        // What a shell or a browser would have turned into another path.
        {"~/polysection-no-such-model.txt", 3,
         "Не удалось открыть файл «P»: нет каталога «~» (путь берётся буквально: «~» не "
         "заменяется домашним каталогом)."},
        {"\"" + (dir / "cube.txt").string() + "\"", 3,
         "Не удалось открыть файл «P»: нет каталога «\"» (путь берётся буквально: кавычки — "
         "часть имени; введите путь без них)."},
        {(dir / "cube.txt'").string(), 2,
         "Не удалось открыть файл «P»: такого файла нет (путь берётся буквально: кавычки — часть "
         "имени; введите путь без них)."},
        {"file://" + (dir / "cube.txt").string(), 3,
         "Не удалось открыть файл «P»: нет каталога «file:» (путь берётся буквально: «file://» "
         "— часть имени; нужен путь без него)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        std::string shown = c.Path;
        // The path that is opened keeps its real tab byte; only the expected text has it as \x09,
        // the way the explanation shows a byte that can't be seen.
        if (size_t tab = shown.find('\t'); tab != std::string::npos) shown.replace(tab, 1, "\\x09");
        EXPECT_EQ(ExplanationOfRun(c.Path, c.Code), WithPath(c.Expected, shown));
    }
}

// A file with n vertices holds 1 + 3n + 9 + n*n values, so 14 for one vertex. In the Ctrl-Z case 1
// + 3 + 9 = 13 values come before the byte 1A, which stands at column 18 after 17 characters of
// plane values; the 0 behind it isn't read. Text after the count on its line, such as
// "tetrahedron", isn't counted as a value.
TEST(Explanation, DataThatEndsEarlySaysAfterWhichValueAndWhere) {
    struct Case {
        const char* Name;
        std::string Bytes;
        std::string Expected; // empty: the data did not end early
    } cases[] = {
        // 1 count + 0 vertices + 9 plane values + 0 matrix entries.
        {"empty", "",
         "Файл «P»: данные кончились после значения 0 из 10 (строка 1, столбец 1), "
         "остальные прочитаны как 0."},
        // 1 + 12 + 9 + 16 = 38 values; the count and four coordinates are there.
        {"cut in a vertex", "4 tetrahedron\r\n0 0 0\r\n100 ",
         "Файл «P»: данные кончились после значения 5 из 38 (строка 3, столбец 5), остальные "
         "прочитаны как 0."},
        {"Ctrl-Z in the matrix",
         "1\n0 0 0\n1 0 0 0 1 0 0 0 1\x1A"
         "0\n",
         "Файл «P»: данные кончились после значения 13 из 14 (строка 3, столбец 18), остальные "
         "прочитаны как 0."},
        {"whole", "1\n0 0 0\n1 0 0 0 1 0 0 0 1\n0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string path = WriteScratchFile(c.Bytes);
        run = ::Run();
        ResetRunState();
        InitMemoryGraph();
        RuntimeError error = CaughtRunError([&] {
            OpenModelFile(path);
            ReadVertexCount(run.Model);
            ReadAndDrawModel(run);
        });
        CloseGraph();
        CloseModelFile();
        // Data that ends early is no run-time error: the run goes on with zeros and draws its
        // picture. That is why the early end has a text of its own, asked for separately.
        EXPECT_EQ(error.Code, -1) << RunErrorExplanation(error, run.Model);
        // For the whole file both sides are empty, which proves that no early end is reported when
        // the last value ends exactly at the end of the data.
        EXPECT_EQ(EarlyEndText(run.Model), WithPath(c.Expected, path));
    }
}

TEST(Explanation, NoFreeHandle) {
    std::string path = WriteScratchFile("1");
    std::vector<ByteReader*> held;
    // Takes readers until one is refused. Only those that opened are kept, since the failing call
    // ends the loop before the push.
    for (ByteReader* reader = nullptr; OpenByteReader(path.c_str(), reader) == 0;)
        held.push_back(reader);
    EXPECT_EQ(ExplanationOfRun(path, 4),
              "Не удалось открыть файл «" + path + "»: открыто слишком много файлов.");
    // Without this the later tests in the same process would find no free handle either. The check
    // above doesn't stop the test when it fails, so this line is still reached.
    for (ByteReader* reader : held) CloseByteReader(reader);
}

// The message adds the eight-bit reading only where it differs from the number written: 200 - 256
// = -56, while 21 is the same in both.
TEST(Explanation, VertexCountOutsideItsRange) {
    struct Case {
        const char* Count;
        std::string Expected;
    } cases[] = {
        {"21", "Файл «P»: число вершин 21 вне допустимого диапазона 0 … 20."},
        {"200",
         "Файл «P»: число вершин 200 (в восьми битах -56) вне допустимого диапазона 0 … 20."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Count);
        std::string path = WriteScratchFile(std::string(c.Count) + " solid\r\n");
        EXPECT_EQ(ExplanationOfRun(path, 201), WithPath(c.Expected, path));
    }
}

// The numbers are picked so that the named step is the first to overflow. Scale: 1E38 - (-1E38) =
// 2E38, above 1.7E38. Intersection: the plane's A is 1E19 * 1E19 = 1E38, which still fits, but
// multiplied by the x of vertex 2, also 1E38, it doesn't. Section point: the plane z = 5E9 cuts
// the edge from z = 0 to z = 1E10 halfway, and 5E9 is already beyond 2147483647.
TEST(Explanation, OverflowNamesTheStepAndTheVertexOrPoint) {
    // The adjacency matrix of two vertices joined by one edge.
    const std::string segment = "0 1\r\n1 0\r\n";
    // Three equal points span no plane, so the vertex case gets as far as projection with no
    // section point to fail first.
    const std::string unused = "0 0 0 0 0 0 0 0 0\r\n";
    const NumberCase cases[] = {
        {"scale", "2\r\n1E38 0 0\r\n-1E38 0 0\r\n",
         "Переполнение при вычислении масштаба (размах координат x вершин 2 и 1): результат "
         "больше наибольшего числа (около 1.7E38)."},
        {"plane", "0\r\n0 1E38 0   0 0 1E38   0 0 -1E38\r\n",
         "Переполнение при вычислении плоскости по трём точкам (коэффициент A; больше всех "
         "координата y точки 1): результат больше наибольшего числа (около 1.7E38)."},
        {"intersection", "2\r\n0 0 0\r\n1E38 1 1\r\n0 0 0   0 1E19 0   0 0 1E19\r\n" + segment,
         "Переполнение при пересечении ребра 1–2 с плоскостью (больше всех координата x "
         "вершины 2): результат больше наибольшего числа (около 1.7E38)."},
        {"vertex projection", "2\r\n0 0 0\r\n0 0 1E10\r\n" + unused + segment,
         "Переполнение при проецировании вершины 2: экранная координата x не помещается в "
         "32-битное целое."},
        {"section point projection",
         "2\r\n0 0 0\r\n0 0 1E10\r\n0 0 5E9   1 0 5E9   0 1 5E9\r\n" + segment,
         "Переполнение при проецировании точки сечения 1: экранная координата x не помещается "
         "в 32-битное целое."},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The expected code hangs on the case's name: 207 for a value that doesn't fit a 32-bit
        // integer, 205 for a real overflow. A new projection case must have a name with this
        // ending.
        int code = std::string(c.Name).ends_with("projection") ? 207 : 205;
        EXPECT_EQ(ExplanationOfRun(WriteScratchFile(c.Bytes), code), c.Expected);
    }
    // Nothing is being computed once a picture is drawn: no later overflow is blamed on it.
    ExplanationOfRun(WriteScratchFile("4\r\n" + Tetrahedron + TetrahedronPlane + "0 1\r\n"), -1);
    // That last file stops after two of its 16 matrix entries. The others are read as 0, so the
    // run still ends with -1 and must leave no step marked as under way.
    EXPECT_EQ(CurrentStep.Kind, ComputingNone);
}

} // namespace
