/*
 * Turns the argument vector into one checked Options value, or ends the run by throwing QuietExit
 * after writing a message. The getopt loop stores simple settings at once but only collects the
 * texts that pose a problem. These are parsed after the loop, in a fixed order, because points and
 * planes refer to names defined before them. Then come the checks of combinations, which depend on
 * that parsing having filled in the models, the solid and the plane. The kind of output and the
 * picture format are settled last, and creating the output folder is left to a separate call.
 */
#include "options.h"

#include "console.h"
#include "lib_dir.h"
#include "picture_file.h"
#include "runerror.h"
#include "statement_text.h"

#include <algorithm>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "@" stands for the formats' names, "#" for the directory's default format and "%" for the
// examples' folder.
const char UsageText[] =
    "Использование: polysection [ПАРАМЕТР]... [МОДЕЛЬ]...\n"
    "          или: polysection [ПАРАМЕТР]... --solid=ТЕЛО\n"
    "Строит сечение многогранника плоскостью по файлу МОДЕЛЬ («-» — стандартный ввод).\n"
    "Без аргументов спрашивает путь к файлу и показывает рисунок до нажатия Enter;\n"
    "с МОДЕЛЬЮ показывает его так же, но без вопроса.\n"
    "\n"
    "  -o, --output=ФАЙЛ   записать рисунок в ФАЙЛ, ничего не показывая и не ожидая;\n"
    "                      «-» — на стандартный вывод (тогда нужен --format);\n"
    "                      КАТАЛОГ/ — по файлу на модель: cube.txt -> КАТАЛОГ/cube.png\n"
    "      --format=ВИД    @;\n"
    "                      model — файл модели, который программа читает;\n"
    "                      без него — по расширению ФАЙЛА (в КАТАЛОГ — #)\n"
    "      --info          сведения о сечении на стандартный вывод: плоскость, вершины,\n"
    "                      вид многоугольника, площадь, периметр, рассечённые рёбра\n"
    "      --json          те же сведения одним объектом JSON на модель\n"
    "      --exact         с --info или --json ещё и точные значения: вершины сечения\n"
    "                      (ребро и отношение), стороны, периметр и площадь в радикалах\n"
    "      --steps         с --info или --json и задачей (--solid, --plane) ещё и\n"
    "                      построение сечения по шагам методом следов\n"
    "      --show          с --info или --json ещё и показать рисунок (сведения — после\n"
    "                      того, как он закрыт)\n"
    "      --labels        подписать вершины многогранника (имена, иначе номера) и\n"
    "                      названные точки плоскости\n"
    "      --fit           увеличить и сдвинуть рисунок так, чтобы многогранник занял\n"
    "                      его с полями; это уже не стандартная раскладка программы\n"
    "      --view=ВИД      как показать многогранник: standard (по умолчанию — раскладка\n"
    "                      программы), cabinet (косоугольная, как в учебнике),\n"
    "                      isometric, dimetric или АЗ,ВЫС — прямоугольная проекция с\n"
    "                      азимута и высоты в градусах; во всех, кроме standard, масштаб\n"
    "                      по осям один, и с --json есть список рёбер edges; вид АЗ,ВЫС\n"
    "                      на экране поворачивают стрелки (по 15°), + и - меняют\n"
    "                      размер, 0 возвращает начальный вид\n"
    "      --page=a4       svg или pdf на странице A4 для печати: поля 15 мм, рисунок во\n"
    "                      всю ширину, над ним имя модели\n"
    "      --hidden=КАК    невидимые рёбра: dashed — штрихами (по умолчанию во всех видах,\n"
    "                      кроме standard), solid — сплошными\n"
    "      --wait-on-failure  после неудачи ждать Enter, прежде чем закончить (так\n"
    "                      запускает меню); без МОДЕЛИ — как без аргументов\n"
    "  -j, --jobs=N        несколько МОДЕЛЕЙ в N процессах (по умолчанию 1): файлы\n"
    "                      и вывод те же и в том же порядке\n"
    "  -h, --help          показать эту справку и выйти\n"
    "  -V, --version       показать версию и выйти\n"
    "\n"
    "Задача, как её пишет учебник (с любым из этих параметров ответы ещё и точные):\n"
    "      --solid=ТЕЛО    модель по имени вместо МОДЕЛИ: cube:A, box:AB,AD,AA1,\n"
    "                      prism:N,A,H, pyramid:N,A,H (правильные, 3 <= N <= 9),\n"
    "                      pyramid:N,A,edge=L (боковое ребро L), pyramid:N,A,H,apex=A\n"
    "                      (S над вершиной A), \"prism:base=0,0;4,0;0,3;h=5\" и\n"
    "                      \"pyramid:base=0,0;4,0;4,4;0,4;h=3;apex=0,0\" (основание по\n"
    "                      вершинам u,v по порядку, S над точкой u,v или над центром),\n"
    "                      tetrahedron:A, octahedron:A; размеры — десятичные или p/q\n"
    "                      не больше 1E11; вершины A, B, C, ..., A1, B1, ..., S\n"
    "                      (вершина пирамиды)\n"
    "      --names=ИМЕНА   имена вершин файла модели по порядку: \"A B C D A1 B1 C1 D1\"\n"
    "      --point=ИМЯ=ТОЧКА  именованная точка: другое имя (M=A1), точка прямой\n"
    "                      XY:m:n (XM : MY = m : n, AA1:1:1 — середина, BC:2:-1 — на\n"
    "                      продолжении за C), центр mid:AC или mid:ABCD, пересечение\n"
    "                      прямых AC*BD или x,y,z; можно повторять до 100 раз, в\n"
    "                      числах всех точек вместе не больше 1000 цифр\n"
    "      --plane=ТОЧКИ   секущая плоскость вместо трёх точек модели: три имени\n"
    "                      подряд (MNK, AB1C1) или \"x,y,z x,y,z x,y,z\"; через точку\n"
    "                      или прямую параллельно (|| или ∥) или перпендикулярно\n"
    "                      (perp или ⊥) прямой или плоскости: M||A1BD, MN||BD1,\n"
    "                      \"M perp SC\", MN⊥SCD\n"
    "                      Имена можно писать как в книге: AA₁, B₁C₁, и русскими\n"
    "                      буквами А В С Е Н К М О Р Т Х\n"
    "      --task          только условие задачи с --solid: тело и его точки с именами,\n"
    "                      без сечения; --info и --json — условие, вершины и точки\n"
    "      --worksheet=ФАЙЛ  лист задач в -o ЛИСТ.pdf: по задаче в строке ФАЙЛА (те же\n"
    "                      параметры, --solid ... --plane ...), по две на странице A4 —\n"
    "                      условие и рисунок; затем страницы ответов\n"
    "С --solid --info и --json дают и плоскость ax + by + cz + d = 0, и вершины\n"
    "сечения в системе задачи: начало в A, x вдоль AB, y поперёк основания, z вверх.\n"
    "\n"
    "С --info или --json без -o и --show ничего не рисуется. Несколько МОДЕЛЕЙ\n"
    "требуют -o КАТАЛОГ/ или --info/--json.\n"
    "\n"
    "Код выхода: 0 — всё получилось; 1 — не включилась графика или не записан файл;\n"
    "2 — неверная командная строка; иначе код ошибки выполнения (первой из моделей,\n"
    "которая не удалась).\n"
    "\n"
    "Примеры (примеры моделей — в каталоге %):\n"
    "  polysection %/cube.txt\n"
    "  polysection -o cube.svg --labels %/cube.txt\n"
    "  polysection --view=cabinet %/pyramid.txt\n"
    "  polysection --info %/tetrahedron.txt\n"
    "  polysection -o pictures/ %/*.txt\n"
    "  polysection --solid cube:6 --point M=AA1:1:1 --point N=B1C1:1:1 \\\n"
    "      --point K=CD:1:2 --plane MNK --info\n";

// stat follows symbolic links, so a link to a folder counts as one. A failed stat counts as no
// folder, which is why a missing path without a trailing slash is later taken for a file name.
bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Where the examples were installed beside the program; run from a build tree, which has
// none, the source tree's own, from its top.
std::string ExamplesDir() {
    std::string installed = ProgramExamplesDir();
    return !installed.empty() && IsDirectory(installed) ? installed : "examples";
}

// The text is walked once and what replaces a marker is not scanned again, so an examples path
// that itself holds "%" comes out unchanged. UsageText therefore cannot use "@", "#" or "%" as
// plain characters.
std::string Usage() {
    std::string text;
    const std::string examples = ExamplesDir();
    for (const char* c = UsageText; *c != 0; ++c) {
        if (*c == '@')
            text += FormatNames();
        else if (*c == '#')
            text += PictureFormats[0].Name;
        else if (*c == '%')
            text += examples;
        else
            text += *c;
    }
    return text;
}

// ".png, .svg, .pdf": what a file name may end with.
std::string Extensions() {
    // The separator goes before each extension but the first, so the list has no trailing comma.
    std::string list;
    for (int n = 0; n < PictureFormatCount; ++n)
        list += std::string(n > 0 ? ", " : "") + PictureFormats[n].Extension;
    return list;
}

// Codes for options that have no short letter. They start at 256, above the value of any plain
// character, so in the switch of ParseOptions they cannot collide with 'o', 'j', 'h', 'V', ':' or
// '?'.
enum LongOnly {
    OptFormat = 256,
    OptInfo,
    OptJson,
    OptShow,
    OptLabels,
    OptFit,
    OptSolid,
    OptNames,
    OptPoint,
    OptPlane,
    OptExact,
    OptSteps,
    OptView,
    OptHidden,
    OptPage,
    OptWait,
    OptTask,
    OptWorksheet
};

// With a null flag pointer getopt_long returns the last column, so "--output" and "-o" reach the
// same case. The row of zeros ends the table and must stay last. A new long option needs a row
// here and a case in ParseOptions; without the case it falls to default and is refused as unknown.
const option LongOptions[] = {
    {"output", required_argument, nullptr, 'o'},
    {"format", required_argument, nullptr, OptFormat},
    {"info", no_argument, nullptr, OptInfo},
    {"json", no_argument, nullptr, OptJson},
    {"show", no_argument, nullptr, OptShow},
    {"labels", no_argument, nullptr, OptLabels},
    {"fit", no_argument, nullptr, OptFit},
    {"solid", required_argument, nullptr, OptSolid},
    {"names", required_argument, nullptr, OptNames},
    {"point", required_argument, nullptr, OptPoint},
    {"plane", required_argument, nullptr, OptPlane},
    {"exact", no_argument, nullptr, OptExact},
    {"steps", no_argument, nullptr, OptSteps},
    {"view", required_argument, nullptr, OptView},
    {"hidden", required_argument, nullptr, OptHidden},
    {"page", required_argument, nullptr, OptPage},
    {"task", no_argument, nullptr, OptTask},
    {"worksheet", required_argument, nullptr, OptWorksheet},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"wait-on-failure", no_argument, nullptr, OptWait},
    {"jobs", required_argument, nullptr, 'j'},
    {nullptr, 0, nullptr, 0},
};

// Does not return, and callers lean on that: ParseOptions goes on after a failed lookup or parse
// without an else branch.
[[noreturn]] void Refuse(const std::string& why) {
    WriteErrorLine("polysection: " + why);
    WriteErrorLine("Справка: polysection --help");
    throw QuietExit{ExitUsage};
}

// Besides being the limit told to the user, this bounds the running value in ParseJobs and so
// keeps its arithmetic inside int.
constexpr int MaxJobs = 1024;

// Takes decimal digits alone, so a sign, a space or a suffix such as "4x" is refused. Leading
// zeros are accepted: "08" gives 8. jobs is written only on success.
bool ParseJobs(const char* text, int& jobs) {
    int value = 0;
    for (const char* c = text; *c != 0; ++c) {
        // The limit is tested before the next digit is added, so value never exceeds 1024 * 10 + 9
        // = 10249, however long the text is. For "99999" it goes 9, 99, 999, 9999, and the fifth
        // digit is refused.
        if (*c < '0' || *c > '9' || value > MaxJobs) return false;
        value = value * 10 + (*c - '0');
    }
    // The loop lets through an empty text, "0" and a value that passed the limit with its last
    // digit, such as "1025"; they are caught here.
    if (text[0] == 0 || value < 1 || value > MaxJobs) return false;
    jobs = value;
    return true;
}

// The characters of text before byte offset at, counted as UTF-8.
size_t CharactersBefore(const std::string& text, size_t at) {
    size_t count = 0;
    // A byte of the form 10xxxxxx continues a UTF-8 character, so only the first byte of each is
    // counted. In "A₁B" the subscript takes three bytes: the four bytes before "B" give a count of
    // 2. An offset past the end counts the whole text.
    for (size_t i = 0; i < at && i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++count;
    return count;
}

// One line that names the option, its text as typed and the character where it goes wrong;
// the fault's place is a byte of the text as read (AsPrinted), which has as many characters.
[[noreturn]] void RefuseText(const char* option, const std::string& typed, const std::string& read,
                             const TextFault& fault) {
    // fault.At counts bytes from 1, so At - 1 bytes precede the fault, and the added 1 makes the
    // character number start from 1 too. For "A₁B" with At = 5, four bytes hold two characters and
    // the message says 3.
    WriteErrorLine("polysection: " + std::string(option) + " «" + typed + "», знак " +
                   std::to_string(CharactersBefore(read, fault.At - 1) + 1) + ": " + fault.Why);
    throw QuietExit{ExitUsage};
}

// Like Refuse but without the line that points to --help; used where the option is known and its
// use in the problem is wrong.
[[noreturn]] void RefuseLine(const std::string& why) {
    WriteErrorLine("polysection: " + why);
    throw QuietExit{ExitUsage};
}

// The texts of --solid, --names, --point and --plane, read once every option is known: the
// names come first, then the points in order, then the plane.
struct ProblemTexts {
    // All four are lists so that a repeated option is kept and can be noticed: ReadProblem refuses
    // a second --solid, --names or --plane, while --point may repeat.
    std::vector<std::string> Solid, Names, Points, Plane;
};

// Fills options.Problem and, for a solid, options.Models as well. It is called only when at least
// one of the four texts was given, and it must run after the file arguments are in Models, since
// it checks them against --solid.
void ReadProblem(const ProblemTexts& texts, Options& options) {
    Statement& problem = options.Problem;
    TextFault fault;
    if (texts.Solid.size() > 1) RefuseLine("--solid можно задать только один раз");
    if (texts.Names.size() > 1) RefuseLine("--names можно задать только один раз");
    if (texts.Plane.size() > 1) RefuseLine("--plane можно задать только один раз");
    std::vector<std::string> names;
    if (!texts.Solid.empty()) {
        const std::string& text = texts.Solid[0];
        // The parsers get the text passed through AsPrinted, while messages and the stored texts
        // keep what was typed.
        if (!ParseSolid(AsPrinted(text), problem.Solid, fault))
            RefuseText("--solid", text, AsPrinted(text), fault);
        if (!texts.Names.empty())
            RefuseLine("--names и --solid вместе не работают: у тела свои имена вершин");
        // Models still holds only file arguments here, as the solid's own entry is added further
        // down; the message names the first of them.
        if (!options.Models.empty())
            RefuseLine("--solid задаёт модель вместо МОДЕЛИ: файл " + options.Models[0] +
                       " тогда не нужен");
        problem.HasSolid = true;
        problem.SolidText = text;
        names = SolidNames(problem.Solid);
        // The solid's text stands as the single model, so the later checks for a missing model and
        // for too many models need no special case for it.
        options.Models.push_back(text);
    }
    if (!texts.Names.empty()) {
        const std::string& text = texts.Names[0];
        // names is filled here or from the solid above, never both, because the two options were
        // refused together. With neither it stays empty.
        if (!ParseNames(AsPrinted(text), names, fault))
            RefuseText("--names", text, AsPrinted(text), fault);
        problem.Names = names;
        problem.NamesText = text;
    }
    // The vertices must be in the problem before the first --point is parsed, since a point such
    // as M=AA1:1:1 is defined through them. Each parsed point then stays in the problem for the
    // ones after it.
    AddVertexPoints(problem, names);
    for (const std::string& text : texts.Points) {
        if (!ParsePoint(AsPrinted(text), problem, fault))
            RefuseText("--point", text, AsPrinted(text), fault);
        // A successful ParsePoint leaves its new point last in the list, so the typed text is
        // attached to that one.
        problem.Points.back().Text = text;
    }
    if (!texts.Plane.empty()) {
        const std::string& text = texts.Plane[0];
        if (!ParsePlane(AsPrinted(text), problem, fault))
            RefuseText("--plane", text, AsPrinted(text), fault);
        problem.PlaneText = text;
    }
    options.HasProblem = true;
    // Built while HasPlane still has its parsed value, so the statement of a --task can name the
    // plane that is dropped just below. Swapping the two steps would lose it.
    options.StatementText = StatementText(problem);
    // The task's picture and facts never show the plane: only its statement names it.
    if (options.Task) problem.HasPlane = false;
}

// An option getopt_long did not take: an unknown one, or one given a value it has none of.
[[noreturn]] void RefuseOption(const std::string& word) {
    // For a known long option given a value it does not take, getopt_long puts the option's code
    // in optopt, and for an unknown long option it puts 0. So "--info=1" is reported here as
    // "--info" with the value cut off, and "--nosuch" goes to the next line.
    if (word.starts_with("--") && optopt != 0)
        Refuse("у параметра " + word.substr(0, word.find('=')) + " не бывает значения");
    if (word.starts_with("--") || optopt == 0) Refuse("неизвестный параметр " + word);
    Refuse("неизвестный параметр -" + std::string(1, char(optopt)));
}

} // namespace

// Works in stages: collect the options, take the early exits for the dialogue and the worksheet,
// parse the problem, check combinations, then choose the output. Later stages read fields that
// earlier ones set, so the order of the blocks matters.
Options ParseOptions(int argc, char** argv, bool stdoutTerminal) {
    Options options;
    // Format starts at the default entry and not at null, so only this flag tells a --format given
    // by the user from the default. An explicit format wins over the file's extension.
    bool formatGiven = false;
    std::string output;
    // Kept apart from the text, so that -o with an empty value still counts as given.
    bool outputGiven = false;
    bool show = false;
    ProblemTexts problem;
    // getopt's own messages are English; ours say the same in one Russian line.
    opterr = 0;
    // Index 0 is the program's name, so scanning starts at the first real argument.
    optind = 1;
    int c;
    // The leading ':' makes a missing value come back as ':' and not as '?', which gives it its
    // own message. getopt_long moves the arguments that are not options to the end of argv, so
    // models may stand between options and are still found from optind on.
    while ((c = getopt_long(argc, argv, ":o:j:hV", LongOptions, nullptr)) != -1) {
        switch (c) {
        case 'o':
            // A repeated -o replaces the earlier one; only the last path is used.
            output = optarg;
            outputGiven = true;
            break;
        case 'j':
            if (!ParseJobs(optarg, options.Jobs))
                Refuse("неверное число процессов «" + std::string(optarg) +
                       "»: нужно целое от 1 до " + std::to_string(MaxJobs));
            break;
        case OptFormat:
            options.Format = FormatFromName(optarg);
            // An unknown name is refused before the loop goes on, so Format is never null once the
            // options are returned.
            if (options.Format == nullptr)
                Refuse("неизвестный формат «" + std::string(optarg) + "»: нужен " + FormatNames());
            formatGiven = true;
            break;
        case OptInfo:
            options.Info = true;
            break;
        case OptJson:
            options.Json = true;
            break;
        case OptShow:
            show = true;
            break;
        case OptLabels:
            options.Labels = true;
            break;
        case OptFit:
            options.Fit = true;
            break;
        case OptExact:
            options.Exact = true;
            break;
        case OptSteps:
            options.Steps = true;
            break;
        case OptSolid:
            // Only stored: the problem's texts may come in any order on the command line, and
            // ReadProblem puts them in the order they depend on.
            problem.Solid.push_back(optarg);
            break;
        case OptNames:
            problem.Names.push_back(optarg);
            break;
        case OptPoint:
            problem.Points.push_back(optarg);
            break;
        case OptPlane:
            problem.Plane.push_back(optarg);
            break;
        case OptView:
            if (!ParseView(optarg, options.View, options.Azimuth, options.Elevation))
                Refuse("неизвестный вид «" + std::string(optarg) +
                       "»: нужен standard, cabinet, isometric, dimetric или АЗ,ВЫС в градусах "
                       "(высота от -90 до 90)");
            // Remembers that the user chose the view, even if it was standard; otherwise a solid
            // would be switched to the cabinet view below.
            options.ViewGiven = true;
            break;
        case OptPage:
            if (std::string(optarg) != "a4" && std::string(optarg) != "A4")
                Refuse("неизвестная страница «" + std::string(optarg) + "»: есть только a4");
            options.PageA4 = true;
            break;
        case OptHidden:
            if (std::string(optarg) == "dashed")
                options.Hidden = HiddenDashed;
            else if (std::string(optarg) == "solid")
                options.Hidden = HiddenSolid;
            else
                Refuse("неизвестное значение --hidden «" + std::string(optarg) +
                       "»: нужен dashed или solid");
            break;
        case 'h':
            // Takes effect as soon as it is met: a wrong option before --help is refused first,
            // while one after it is never looked at.
            WriteText(Usage());
            throw QuietExit{0};
        case 'V':
            WriteText("polysection " POLYSECTION_VERSION "\n");
            throw QuietExit{0};
        case OptWait:
            options.WaitOnFailure = true;
            break;
        case OptTask:
            options.Task = true;
            break;
        case OptWorksheet:
            options.Worksheet = optarg;
            break;
        case ':':
            // getopt has already stepped past the option that lacks its value, so the word before
            // optind is the option itself.
            Refuse("у параметра " + std::string(argv[optind - 1]) + " нет значения");
        default:
            RefuseOption(argv[optind - 1]);
        }
    }
    for (int i = optind; i < argc; ++i) options.Models.push_back(argv[i]);
    // From the menu: the dialogue of the run without arguments, waiting after a failure.
    if (options.Models.empty() && options.WaitOnFailure && optind == 2) {
        // optind is 2 when exactly one argument was consumed, so this is --wait-on-failure with
        // nothing beside it. With --info added optind is 3, and the run goes on to be refused for
        // having no model.
        options.Dialogue = true;
        return options;
    }
    // Tested on the collected texts, as nothing of the problem has been parsed yet.
    const bool problemGiven = !problem.Solid.empty() || !problem.Names.empty() ||
                              !problem.Points.empty() || !problem.Plane.empty();
    if (!options.Worksheet.empty()) {
        if (!options.Models.empty() || problemGiven)
            Refuse("--worksheet берёт задачи из файла: МОДЕЛЬ, --solid, --names, --point и "
                   "--plane тогда не нужны");
        if (options.Info || options.Json || show || options.Task || options.PageA4)
            Refuse("--worksheet и --info, --json, --show, --task или --page вместе не работают");
        const PictureFormat* pdf = FormatFromName("pdf");
        // With --format its choice decides, otherwise the extension does, so -o sheet.out
        // --format=pdf is accepted. Formats are compared by the address of their table entry.
        if (!outputGiven || (formatGiven ? options.Format : FormatFromExtension(output)) != pdf)
            Refuse("--worksheet пишет лист в pdf: нужен -o ЛИСТ.pdf");
        options.Format = pdf;
        options.Output = OutputFile;
        options.OutputPath = output;
        // Leaves before the checks below, which would refuse a worksheet for naming no model: its
        // Models list is empty.
        return options;
    }
    // Must come before the checks that follow: they read Models, HasSolid and HasPlane, which this
    // call sets.
    if (problemGiven) ReadProblem(problem, options);
    // A solid is drawn as a textbook draws it, unless --view says how.
    if (options.Problem.HasSolid && !options.ViewGiven) options.View = ViewCabinet;
    if (options.Task && !options.Problem.HasSolid)
        Refuse("--task — только для задачи с --solid: у неё есть условие");
    // A task letters its solid and points: that is what it poses.
    if (options.Task) options.Labels = true;
    // A solid has already put its text into Models, so this is reached with an empty list only
    // when neither a file nor --solid was given.
    if (options.Models.empty()) Refuse("не указан файл модели");
    if (std::count(options.Models.begin(), options.Models.end(), "-") > 1)
        Refuse("стандартный ввод «-» назван дважды: его можно прочитать только один раз");
    if (options.Exact && !options.Info && !options.Json)
        Refuse("--exact работает только с --info или --json");
    if (options.Steps && !options.Info && !options.Json)
        Refuse("--steps работает только с --info или --json");
    // Has to stand before the next check. ReadProblem clears HasPlane for a task, so --steps with
    // --task would otherwise be told to add --plane even when it was given.
    if (options.Steps && options.Task)
        Refuse("--steps и --task вместе не работают: задание ставит задачу, а не решает её");
    if (options.Steps && !(options.Problem.HasSolid && options.Problem.HasPlane))
        Refuse("--steps — только для задачи с --solid и --plane");

    if (options.PageA4 && !outputGiven) Refuse("--page=a4 — только вместе с -o");
    if (!outputGiven) {
        // Without -o, facts alone draw nothing; adding --show, or asking for no facts, opens the
        // window.
        options.Output = (options.Info || options.Json) && !show ? OutputNone : OutputWindow;
        // The window takes one model, while facts alone may be asked for any number of them.
        if (options.Output == OutputWindow && options.Models.size() > 1)
            Refuse("несколько моделей можно записать только в каталог: -o КАТАЛОГ/");
        return options;
    }
    if (show) Refuse("--show и -o вместе не работают: рисунок либо показан, либо записан");
    options.OutputPath = output;
    if (output == "-") {
        // "-" has no extension to tell the format by, and the default one is not assumed.
        if (!formatGiven) Refuse("для -o - нужен --format=" + FormatNames());
        if (stdoutTerminal)
            Refuse("-o -: стандартный вывод — терминал, рисунок на него не выводится; "
                   "направьте его в файл или канал");
        // The facts would be mixed into the picture's bytes on the same stream.
        if (options.Info || options.Json)
            Refuse("-o - и --info или --json вместе не работают: стандартный вывод у них один");
        options.Output = OutputStdout;
    } else if (!output.empty() && (output.back() == '/' || IsDirectory(output))) {
        // A trailing slash means a folder even if it does not exist yet, since PrepareOutput makes
        // it. Without the slash the folder must already be there: a missing "pictures" is read as
        // a file name. Format keeps the --format choice or the default.
        options.Output = OutputDir;
    } else {
        // --format overrides a known extension and also allows a name with an unknown one. Only
        // when both fail to give a format is the name refused.
        const PictureFormat* byName = FormatFromExtension(output);
        if (byName != nullptr) {
            if (!formatGiven) options.Format = byName;
        } else if (!formatGiven) {
            Refuse("по имени «" + output + "» не понять формат: добавьте " + Extensions() +
                   " или --format");
        }
        options.Output = OutputFile;
    }
    // Reached for a file or the standard output, each of which holds a single picture.
    if (options.Output != OutputDir && options.Models.size() > 1)
        Refuse("несколько моделей можно записать только в каталог: -o КАТАЛОГ/");
    // Stands last because Format is final only now, after the extension has been considered. For a
    // folder with no --format it tests the default format.
    if (options.PageA4 && !options.Format->NeedsRecording)
        Refuse("--page=a4 — только для рисунка в svg или pdf");
    return options;
}

// Does nothing for the other kinds of output. MakeOutputFolder writes the reason itself, so only
// the exit code is thrown here.
void PrepareOutput(const Options& options) {
    // A folder that cannot be made is a file that cannot be written, not a wrong command line.
    if (options.Output == OutputDir && !MakeOutputFolder(options.OutputPath))
        throw QuietExit{ExitFailed};
}
