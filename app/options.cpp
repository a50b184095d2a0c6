#include "options.h"

#include "console.h"
#include "runerror.h"

#include <getopt.h>
#include <sys/stat.h>

namespace {

const char Usage[] =
    "Использование: polysection [ПАРАМЕТР]... [МОДЕЛЬ]...\n"
    "Строит сечение многогранника плоскостью по файлу МОДЕЛЬ («-» — стандартный ввод).\n"
    "Без аргументов спрашивает путь к файлу и показывает рисунок до нажатия Enter;\n"
    "с МОДЕЛЬЮ показывает его так же, но без вопроса.\n"
    "\n"
    "  -o, --output=ФАЙЛ   записать рисунок в ФАЙЛ, ничего не показывая и не ожидая;\n"
    "                      «-» — на стандартный вывод (тогда нужен --format);\n"
    "                      КАТАЛОГ/ — по файлу на модель: cube.txt -> КАТАЛОГ/cube.png\n"
    "      --format=ВИД    png, svg или pdf; без него — по расширению ФАЙЛА\n"
    "                      (в КАТАЛОГ — png)\n"
    "      --info          сведения о сечении на стандартный вывод: плоскость, вершины,\n"
    "                      вид многоугольника, площадь, периметр, рассечённые рёбра\n"
    "      --json          те же сведения одним объектом JSON на модель\n"
    "      --show          с --info или --json ещё и показать рисунок (сведения — после\n"
    "                      того, как он закрыт)\n"
    "      --labels        подписать номера вершин многогранника\n"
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
    "  -h, --help          показать эту справку и выйти\n"
    "  -V, --version       показать версию и выйти\n"
    "\n"
    "С --info или --json без -o и --show ничего не рисуется. Несколько МОДЕЛЕЙ\n"
    "требуют -o КАТАЛОГ/ или --info/--json.\n"
    "\n"
    "Код выхода: 0 — всё получилось; 1 — не включилась графика или не записан файл;\n"
    "2 — неверная командная строка; иначе код ошибки выполнения (первой из моделей,\n"
    "которая не удалась).\n"
    "\n"
    "Примеры:\n"
    "  polysection examples/cube.txt\n"
    "  polysection -o cube.svg --labels examples/cube.txt\n"
    "  polysection --view=cabinet examples/pyramid.txt\n"
    "  polysection --info examples/tetrahedron.txt\n"
    "  polysection -o pictures/ examples/*.txt\n";

enum LongOnly {
    OptFormat = 256,
    OptInfo,
    OptJson,
    OptShow,
    OptLabels,
    OptFit,
    OptView,
    OptHidden,
    OptPage
};

const option LongOptions[] = {
    {"output", required_argument, nullptr, 'o'},
    {"format", required_argument, nullptr, OptFormat},
    {"info", no_argument, nullptr, OptInfo},
    {"json", no_argument, nullptr, OptJson},
    {"show", no_argument, nullptr, OptShow},
    {"labels", no_argument, nullptr, OptLabels},
    {"fit", no_argument, nullptr, OptFit},
    {"view", required_argument, nullptr, OptView},
    {"hidden", required_argument, nullptr, OptHidden},
    {"page", required_argument, nullptr, OptPage},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

[[noreturn]] void Refuse(const std::string& why) {
    WriteErrorLine("polysection: " + why);
    WriteErrorLine("Справка: polysection --help");
    throw QuietExit{UsageFailed};
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The format a file name's extension names, if any.
bool FormatFromExtension(const std::string& path, PictureFormat& format) {
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return false;
    return FormatFromName(path.c_str() + dot + 1, format);
}

} // namespace

Options ParseOptions(int argc, char** argv) {
    Options options;
    bool formatGiven = false;
    std::string output;
    bool outputGiven = false;
    bool show = false;
    // getopt's own messages are English; ours say the same in one Russian line.
    opterr = 0;
    optind = 1;
    int c;
    while ((c = getopt_long(argc, argv, ":o:hV", LongOptions, nullptr)) != -1) {
        switch (c) {
        case 'o':
            output = optarg;
            outputGiven = true;
            break;
        case OptFormat:
            if (!FormatFromName(optarg, options.Format))
                Refuse("неизвестный формат «" + std::string(optarg) + "»: нужен png, svg или pdf");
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
        case OptView:
            if (!ParseView(optarg, options.View, options.Azimuth, options.Elevation))
                Refuse("неизвестный вид «" + std::string(optarg) +
                       "»: нужен standard, cabinet, isometric, dimetric или АЗ,ВЫС в градусах "
                       "(высота от -90 до 90)");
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
            WriteText(Usage);
            throw QuietExit{0};
        case 'V':
            WriteText("polysection " POLYSECTION_VERSION "\n");
            throw QuietExit{0};
        case ':':
            Refuse("у параметра " + std::string(argv[optind - 1]) + " нет значения");
        default:
            if (optopt != 0) Refuse("неизвестный параметр -" + std::string(1, char(optopt)));
            Refuse("неизвестный параметр " + std::string(argv[optind - 1]));
        }
    }
    for (int i = optind; i < argc; ++i) options.Models.push_back(argv[i]);
    if (options.Models.empty()) Refuse("не указан файл модели");

    if (options.PageA4 && !outputGiven) Refuse("--page=a4 — только вместе с -o");
    if (!outputGiven) {
        options.Output = (options.Info || options.Json) && !show ? OutputNone : OutputWindow;
        if (options.Output == OutputWindow && options.Models.size() > 1)
            Refuse("несколько моделей можно записать только в каталог: -o КАТАЛОГ/");
        return options;
    }
    if (show) Refuse("--show и -o вместе не работают: рисунок либо показан, либо записан");
    options.OutputPath = output;
    if (output == "-") {
        if (!formatGiven) Refuse("для -o - нужен --format=png, svg или pdf");
        if (options.Info || options.Json)
            Refuse("-o - и --info или --json вместе не работают: стандартный вывод у них один");
        options.Output = OutputStdout;
    } else if (!output.empty() && (output.back() == '/' || IsDirectory(output))) {
        if (!IsDirectory(output)) Refuse("нет каталога " + output);
        options.Output = OutputDir;
    } else {
        PictureFormat byName;
        if (FormatFromExtension(output, byName)) {
            if (!formatGiven) options.Format = byName;
        } else if (!formatGiven) {
            Refuse("по имени " + output +
                   " не понять формат: добавьте .png, .svg, .pdf или --format");
        }
        options.Output = OutputFile;
    }
    if (options.Output != OutputDir && options.Models.size() > 1)
        Refuse("несколько моделей можно записать только в каталог: -o КАТАЛОГ/");
    if (options.PageA4 && options.Format == FormatPng)
        Refuse("--page=a4 — только для рисунка в svg или pdf");
    return options;
}
