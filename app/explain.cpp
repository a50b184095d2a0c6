/*
 * Turns a run-time error into one sentence for a person, drawing on what was recorded when it was
 * raised: Reading, LastSystemError and CurrentStep. RunErrorExplanation chooses by the error's
 * site first and by its code second, and the helpers go back to the model to name the number,
 * vertex or point concerned. Because those records live outside the error, the text has to be made
 * before another read or step changes them. Data that ended early is told by a separate function,
 * since the values not read were taken as 0.
 */
#include "explain.h"

#include "console.h"
#include "files.h"
#include "model.h"
#include "reader.h"
#include "step.h"
#include "system_text.h"
#include "utf8.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <sys/stat.h>

namespace {

// Shared by the malformed-number and the overflow messages, so that both quote the same limit.
const std::string LargestReal = "около 1.7E38";

// Text between visible quotes; control bytes, bytes that are no UTF-8 and the invisible
// byte-order mark are written as \xHH, so that nothing in it hides.
std::string Quoted(const uint8_t* text, size_t length) {
    std::string out = "«";
    for (size_t i = 0; i < length;) {
        // Size 0 means the bytes here are no UTF-8. One byte is then escaped and the loop moves on
        // by one, so it makes progress on any input: the bytes 41 FF 42 come out as «A\xFFB».
        size_t size = DecodeUtf8(reinterpret_cast<const char*>(text + i), length - i).Size;
        bool invisible =
            size == 0 || (size == 1 && (text[i] < 32 || text[i] == 127)) ||
            (size == 3 && text[i] == 0xEF && text[i + 1] == 0xBB && text[i + 2] == 0xBF);
        if (invisible) {
            for (size_t k = 0; k < (size == 0 ? 1 : size); ++k) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", text[i + k]);
                out += hex;
            }
            i += size == 0 ? 1 : size;
        } else {
            out.append(reinterpret_cast<const char*>(text + i), size);
            i += size;
        }
    }
    return out + "»";
}

std::string Quoted(const std::string& text) {
    return Quoted(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// The first directory on the path that is missing (missing false: that is there but is no
// directory), as written in the path; empty when none is.
std::string FirstBadDirectory(const std::string& path, bool missing) {
    // The search starts at index 1 so that the leading slash of an absolute path does not give an
    // empty prefix. For /a/b/c.txt the prefixes tried are /a and /a/b; the last name has no slash
    // after it and is not tested.
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        std::string prefix = path.substr(0, slash);
        struct stat info;
        bool exists = stat(prefix.c_str(), &info) == 0;
        // Any failure of stat counts as missing, not just an absent name. With missing false, a
        // prefix that cannot be examined is passed over, and only one that exists as something
        // else is returned.
        if (missing ? !exists : exists && !S_ISDIR(info.st_mode)) return prefix;
    }
    return "";
}

bool StartsWith(const std::string& text, const char* start) {
    // compare clamps the length to the text, so a text shorter than start compares unequal and
    // needs no check of its own.
    return text.compare(0, std::char_traits<char>::length(start), start) == 0;
}

// What a shell or a browser would have made of the path, which the program does not do.
std::string LiteralPathHint(const std::string& path) {
    // One hint at most is given, the first that fits: a path that starts with ~ and ends with a
    // quote is told about the ~.
    const std::string literally = " (путь берётся буквально: ";
    if (StartsWith(path, "~")) return literally + "«~» не заменяется домашним каталогом)";
    if (StartsWith(path, "file://"))
        return literally + "«file://» — часть имени; нужен путь без него)";
    if (StartsWith(path, "\"") || StartsWith(path, "'") || path.ends_with('"') ||
        path.ends_with('\''))
        return literally + "кавычки — часть имени; введите путь без них)";
    return "";
}

std::string OpenFailure(int code) {
    std::string head = "Не удалось открыть файл " + Quoted(Reading.Path) + ": ";
    int error = LastSystemError;
    // Code 3 blames a directory on the path. The search runs after the failed open, and the file
    // system may have changed in between, so it can find nothing; the wording without a directory
    // name covers that.
    if (code == 3) {
        std::string dir = FirstBadDirectory(Reading.Path, error == ENOENT);
        if (error == ENOENT)
            return head + (dir.empty() ? "нет каталога на пути" : "нет каталога " + Quoted(dir)) +
                   LiteralPathHint(Reading.Path);
        return head + (dir.empty() ? "часть пути не каталог" : Quoted(dir) + " не каталог");
    }
    // The hint about a literal path goes with code 2 only; for other codes the system's reason
    // stands alone.
    return head + SystemText(error) + (code == 2 ? LiteralPathHint(Reading.Path) : "");
}

std::string ModelName() {
    return Reading.Path.empty() ? "Стандартный ввод" : "Файл " + Quoted(Reading.Path);
}

// chars is a set of characters, not a substring: one of them anywhere in the text is enough. The
// text is bounded by Length and compared as unsigned bytes, so bytes above 127 match correctly.
bool Contains(const BadNumberRecord& n, const char* chars) {
    for (size_t i = 0; i < n.Length; ++i)
        for (const char* c = chars; *c != '\0'; ++c)
            if (n.Text[i] == static_cast<uint8_t>(*c)) return true;
    return false;
}

// Which value of the model the number was meant to be.
std::string NumberRole(const Model& model, const BadNumberRecord& n) {
    static const char* const Axis[] = {"x", "y", "z"};
    switch (n.Part) {
    case SiteCountNumber:
        return "число вершин";
    case SiteVertexNumber:
        // Index counts single coordinates from 0, three to a point. Index 7 is vertex 7 / 3 + 1 =
        // 3 and axis 7 % 3 = 1, that is y.
        return "вершина " + std::to_string(n.Index / 3 + 1) + ", координата " + Axis[n.Index % 3];
    case SitePlaneNumber:
        return "точка плоскости " + std::to_string(n.Index / 3 + 1) + ", координата " +
               Axis[n.Index % 3];
    case SiteMatrixNumber: {
        // The fallback to 1 keeps the division and the remainder below from dividing by zero when
        // there are no vertices. With 8 vertices, index 10 is row 2, column 3.
        int size = model.VertexCount > 0 ? model.VertexCount : 1;
        return "матрица смежности, строка " + std::to_string(n.Index / size + 1) + ", столбец " +
               std::to_string(n.Index % size + 1);
    }
    default:
        return n.IsReal ? "вещественное число" : "целое число";
    }
}

// The verdict on the text, then the mistake it most likely is.
std::string NumberVerdict(const BadNumberRecord& n, std::string& hint) {
    std::string notNumber = n.IsReal ? "не число" : "не целое число";
    // The cases that return here name the broken limit and leave hint empty. Only a text that is
    // no number at all goes on to the guesses below.
    switch (n.Fault) {
    case NumberRange:
        if (n.IsReal) return "больше наибольшего числа (" + LargestReal + ")";
        // A number with $ is hexadecimal, so its limit is told in digits and not as a decimal
        // range.
        return Contains(n, "$") ? "больше 8 значащих шестнадцатеричных цифр"
                                : "вне диапазона -2147483648 … 2147483647";
    case NumberDigits:
        return "слишком много цифр: значащих должно быть не больше 38";
    case NumberExponent:
        return "показатель вне -63 … 63";
    case NumberScale:
        return "порядок (показатель минус число цифр после точки) вне -74 … 38";
    default:
        break;
    }
    // The first guess that fits wins, so the order matters: a byte-order mark is named before a
    // comma, and a comma before the length limit. The length is tested before the three bytes are
    // read. The last guess is for a text such as 1.5 where an integer is wanted.
    if (n.Length >= 3 && n.Text[0] == 0xEF && n.Text[1] == 0xBB && n.Text[2] == 0xBF)
        hint = n.AtOrigin ? "файл начинается с метки порядка байтов UTF-8 (EF BB BF), "
                            "сохраните его без неё"
                          : "в тексте метка порядка байтов UTF-8 (EF BB BF)";
    else if (Contains(n, ","))
        hint = "запятая вместо точки? Дробную часть отделяет точка (1.5), а числа — пробелы";
    else if (n.Cut)
        hint = "длиннее " + std::to_string(n.Limit) + " знаков, прочитано только начало";
    else if (!n.IsReal && n.Text[0] != '$' && Contains(n, ".eE"))
        hint = "здесь нужно целое, без точки и показателя";
    return notNumber;
}

std::string BadNumberText(const Model& model) {
    const BadNumberRecord& n = Reading.LastBad;
    std::string where = ModelName();
    // Place holds a position only when Placed is set; otherwise the line names just the source.
    if (n.Placed)
        where += ", строка " + std::to_string(n.Place.Line) + ", столбец " +
                 std::to_string(n.Place.Column);
    std::string hint;
    std::string verdict = NumberVerdict(n, hint);
    std::string line = where + ": " + Quoted(n.Text, n.Length) + " — " + verdict + " (" +
                       NumberRole(model, n) + ")";
    return hint.empty() ? line : line + ": " + hint;
}

std::string CountText(const Model& model) {
    std::string count = "число вершин " + std::to_string(Reading.CountAsRead);
    // Both values are shown when the stored count differs from the one read: 300 in the data is 44
    // in eight bits.
    if (Reading.CountAsRead != model.VertexCount)
        count += " (в восьми битах " + std::to_string(model.VertexCount) + ")";
    return ModelName() + ": " + count + " вне допустимого диапазона 0 … " +
           std::to_string(MaxVertices);
}

double Magnitude(Real value) {
    return std::fabs(ToDouble(value));
}

// "координата z точки 2": the largest coordinate of the points named, the first on a tie.
std::string LargestCoordinate(const ModelPoint* points, std::initializer_list<int> which,
                              const char* noun) {
    static const char* const Axis[] = {"x", "y", "z"};
    // which must not be empty, as its first element is read here.
    int best = *which.begin(), axis = 0;
    // Starting below zero lets the first coordinate win even when it is 0, so the axis and the
    // point come from a real comparison. The strict test below keeps the earliest of equals.
    double largest = -1;
    for (int i : which) {
        const Real values[] = {points[i].X, points[i].Y, points[i].Z};
        for (int a = 0; a < 3; ++a)
            if (Magnitude(values[a]) > largest) {
                largest = Magnitude(values[a]);
                best = i;
                axis = a;
            }
    }
    return std::string("координата ") + Axis[axis] + " " + noun + " " + std::to_string(best);
}

ModelPoint Vertex(const Model& model, int i) {
    return ModelPoint{model.VertexX[i], model.VertexY[i], model.VertexZ[i]};
}

// "при вычислении масштаба (размах координат x вершин 2 и 5)": the step, and in brackets the
// vertex or point that grew too large; empty outside the steps.
std::string StepText(const Model& model, const StepRecord& step) {
    switch (step.Kind) {
    case ComputingScale: {
        // First selects the axis here, 1 for x and otherwise y; for other kinds of step it holds a
        // coefficient, vertex or section point number.
        const Real* values = step.First == 1 ? model.VertexX : model.VertexY;
        // The count may itself be out of range, so it is capped to keep the scan inside the
        // arrays. Vertices are numbered from 1, and when all values are equal both ends are vertex
        // 1.
        int count = model.VertexCount > MaxVertices ? MaxVertices : model.VertexCount;
        int low = 1, high = 1;
        for (int i = 2; i <= count; ++i) {
            if (values[i] < values[low]) low = i;
            if (values[i] > values[high]) high = i;
        }
        return std::string("при вычислении масштаба (размах координат ") +
               (step.First == 1 ? "x" : "y") + " вершин " + std::to_string(low) + " и " +
               std::to_string(high) + ")";
    }
    case ComputingPlane:
        return std::string("при вычислении плоскости по трём точкам (коэффициент ") +
               "ABCD"[(step.First - 1) & 3] + "; больше всех " +
               LargestCoordinate(model.PlanePoints, {1, 2, 3}, "точки") + ")";
    case ComputingCut: {
        // The array is large enough to be indexed by vertex number, but only the two ends are
        // filled. LargestCoordinate reads just the entries it is given, so the others are never
        // looked at.
        ModelPoint ends[MaxVertices + 1];
        ends[step.First] = Vertex(model, step.First);
        ends[step.Second] = Vertex(model, step.Second);
        std::string largest = LargestCoordinate(ends, {step.First, step.Second}, "вершины");
        return "при пересечении ребра " + std::to_string(step.First) + "–" +
               std::to_string(step.Second) + " с плоскостью (больше всех " + largest + ")";
    }
    case ComputingVertex:
        return "при проецировании вершины " + std::to_string(step.First);
    case ComputingSectionPoint:
        return "при проецировании точки сечения " + std::to_string(step.First);
    default:
        return "";
    }
}

std::string OverflowText(const Model& model, const RuntimeError& error) {
    std::string step = StepText(model, CurrentStep);
    // A range error concerns rounding to a screen coordinate, so the axis comes from the error's
    // site; the step supplies the vertex or section point.
    if (error.Code == ErrorRealRange) {
        const char* axis = error.Site == SiteProjectX   ? " x"
                           : error.Site == SiteProjectY ? " y"
                                                        : "";
        return "Переполнение " + (step.empty() ? "при округлении" : step) +
               ": экранная координата" + axis + " не помещается в 32-битное целое";
    }
    return "Переполнение " + (step.empty() ? "вещественного числа" : step) +
           ": результат больше наибольшего числа (" + LargestReal + ")";
}

} // namespace

std::string RunErrorExplanation(const RuntimeError& error, const Model& model) {
    // These sites settle the message by themselves. All others fall through to the tests on the
    // code, because a bad number or an overflow can come from many places.
    switch (error.Site) {
    case SiteOpenModel:
        return OpenFailure(error.Code) + ".";
    case SiteReadModel:
        return (Reading.Path.empty()
                    ? std::string("Не удалось прочитать модель со стандартного ввода")
                    : "Не удалось прочитать файл " + Quoted(Reading.Path)) +
               ": " + SystemText(LastSystemError) + ".";
    case SiteConsoleRead:
        return "Не удалось прочитать строку со стандартного ввода: " + SystemText(LastSystemError) +
               ".";
    case SiteConsoleWrite:
        return "Не удалось вывести текст на стандартный вывод: " + SystemText(LastSystemError) +
               ".";
    case SiteVertexCount:
        return CountText(model) + ".";
    case SiteRealDivZero:
        return "Деление на ноль.";
    default:
        break;
    }
    if (error.Code == ErrorBadNumber) return BadNumberText(model) + ".";
    if (error.Code == ErrorRealOverflow || error.Code == ErrorRealRange)
        return OverflowText(model, error) + ".";
    // A code with no wording of its own still gives a line, with its number.
    return "Ошибка выполнения " + std::to_string(error.Code) + ".";
}

std::string EarlyEndText(const Model& model) {
    const DataEndRecord& end = Reading.DataEnd;
    if (!end.Ended) return "";
    const int n = model.VertexCount;
    // The count itself, three coordinates for each vertex, nine for the three plane points and the
    // square matrix. Four vertices make 1 + 12 + 9 + 16 = 38 values.
    const int values = 1 + 3 * n + 9 + n * n;
    std::string where;
    if (end.Placed)
        where = " (строка " + std::to_string(end.Place.Line) + ", столбец " +
                std::to_string(end.Place.Column) + ")";
    return ModelName() + ": данные кончились после значения " + std::to_string(end.ValuesRead) +
           " из " + std::to_string(values) + where + ", остальные прочитаны как 0.";
}

void ExplainRunError(const RuntimeError& error, const Model& model, const std::string& name) {
    std::string line = RunErrorExplanation(error, model);
    WriteErrorLine(name.empty() ? line : name + ": " + line);
}
