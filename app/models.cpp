#include "models.h"

#include "cleanup.h"
#include "console.h"
#include "exact_section.h"
#include "explain.h"
#include "export.h"
#include "facts.h"
#include "geometry.h"
#include "given.h"
#include "graph.h"
#include "graph_line.h"
#include "names.h"
#include "picture.h"
#include "reader.h"
#include "record.h"
#include "report.h"
#include "runerror.h"
#include "solid.h"
#include "steps.h"
#include "system_text.h"
#include "turn.h"
#include "view.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int OutputFailed = 1;
const char* const Extensions[] = {".png", ".svg", ".pdf", ".txt"};

// The file being written, removed by the clean-ups if the run ends before it is renamed.
char PartialFile[4096];

void RemovePartialFile() {
    if (PartialFile[0] != 0) unlink(PartialFile);
}

// "examples/cube.txt" -> "cube"; the standard input is "stdin".
std::string BaseName(const std::string& path) {
    if (path == "-") return "stdin";
    std::string name = path.substr(path.rfind('/') + 1);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

// The model's name: a solid's ("cube"), else the file's without its folder and extension.
std::string NameOf(const Options& options, const std::string& model) {
    return options.Problem.HasSolid ? options.Problem.Solid.Name : BaseName(model);
}

std::string TargetPath(const Options& options, const std::string& model) {
    if (options.Output != OutputDir) return options.OutputPath;
    std::string dir = options.OutputPath;
    if (dir.back() != '/') dir += '/';
    return dir + NameOf(options, model) + Extensions[options.Format];
}

std::string Reason(int error) {
    return error == 0 ? std::string() : ": " + SystemText(error);
}

// Why a vector picture could not be written when its record of the calls is incomplete; empty
// otherwise.
std::string RecordingFullText() {
    if (!Recorded().Overflow) return std::string();
    return ": в рисунке больше вызовов рисования, чем вмещает запись для векторного файла (" +
           std::to_string(MaxRecordedCalls) + " вызовов, " + std::to_string(MaxRecordedPoints) +
           " точек); --format=png его запишет";
}

// Written beside the target and renamed onto it, so the target is either the whole picture
// or untouched. False, with the reason on the standard error, when that failed.
bool WriteFile(PictureFormat format, const std::string& target, const std::string& label) {
    std::string dir = target.substr(0, target.rfind('/') + 1);
    std::string name = target.substr(target.rfind('/') + 1);
    std::string temporary = dir + "." + name + ".XXXXXX";
    if (temporary.size() >= sizeof PartialFile) {
        WriteErrorLine(label + "слишком длинный путь " + target);
        return false;
    }
    std::strcpy(PartialFile, temporary.c_str());
    int fd = mkstemp(PartialFile);
    if (fd < 0) {
        int error = errno;
        PartialFile[0] = 0;
        WriteErrorLine(label + "не удалось создать файл в каталоге «" + (dir.empty() ? "." : dir) +
                       "»" + Reason(error));
        return false;
    }
    // mkstemp makes the file private; a picture gets the usual permissions.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    // The first failure's reason; none when the writer failed without the system's.
    errno = 0;
    FILE* out = fdopen(fd, "wb");
    bool ok = out != nullptr && WritePicture(format, out);
    int error = ok ? 0 : errno;
    if (out != nullptr) {
        if (std::fflush(out) != 0 && ok) {
            error = errno;
            ok = false;
        }
        if (std::fclose(out) != 0 && ok) {
            error = errno;
            ok = false;
        }
    } else {
        close(fd);
    }
    if (ok && std::rename(PartialFile, target.c_str()) != 0) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        unlink(PartialFile);
        const std::string why = Recorded().Overflow ? RecordingFullText() : Reason(error);
        WriteErrorLine(label + "не удалось записать «" + target + "»" + why);
    }
    PartialFile[0] = 0;
    return ok;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first, second;
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The pictures written so far in this run, and the models they were drawn from.
struct WrittenPicture {
    std::string Target, Model;
};
std::vector<WrittenPicture> Written;

// A picture never replaces a model of the run, nor a picture of an earlier model of it
// (two models of one name in different folders; one model named twice may be). False, with
// the reason, when it would.
bool MayWrite(const Options& options, const std::string& target, const std::string& model,
              const std::string& label) {
    for (const std::string& other : options.Models) {
        if (other != "-" && SameFile(other, target)) {
            WriteErrorLine(label + "«" + target + "» — файл модели, он не перезаписан");
            return false;
        }
    }
    for (const WrittenPicture& done : Written) {
        const bool sameModel = done.Model == model ||
                               (model != "-" && done.Model != "-" && SameFile(done.Model, model));
        if (done.Target == target && !sameModel) {
            WriteErrorLine(label + "«" + target + "» уже записан по другой модели");
            return false;
        }
    }
    return true;
}

bool WriteStdout(PictureFormat format) {
    bool ok = WritePicture(format, stdout) && std::fflush(stdout) == 0;
    if (!ok)
        WriteErrorLine("не удалось записать рисунок на стандартный вывод" + RecordingFullText());
    return ok;
}

void StartGraphics(const Options& options) {
    if (options.Output != OutputWindow) {
        InitMemoryGraph();
        if (options.Output == OutputFile || options.Output == OutputDir ||
            options.Output == OutputStdout) {
            if (options.Format == FormatSvg || options.Format == FormatPdf) StartRecording();
        }
        return;
    }
    StartDisplay();
}

// The names of --names for a model file's vertices, one a vertex.
void GiveNames(const Statement& problem, const std::string& path) {
    if (problem.Names.empty()) return;
    const size_t count = size_t(UsedVertexCount());
    if (problem.Names.size() != count) {
        WriteErrorLine("polysection: --names «" + problem.NamesText + "»: имён " +
                       std::to_string(problem.Names.size()) + ", а вершин в модели «" + path +
                       "» " + std::to_string(count));
        throw QuietExit{UsageFailed};
    }
    for (size_t i = 0; i < count; ++i) std::strcpy(VertexNames[i + 1], problem.Names[i].c_str());
}

// One model from its path to its output; raises what the reader and the steps raise.
bool RunModel(const Options& options, const std::string& path, const std::string& label) {
    ResetRun();
    FitOn = options.Fit;
    ChooseView(options.View, options.Azimuth, options.Elevation, options.Hidden);
    const Statement& problem = options.Problem;
    if (problem.HasSolid) {
        if (!BuildSolid(problem.Solid)) {
            WriteErrorLine("polysection: --solid «" + problem.SolidText +
                           "»: координаты тела вне диапазона чисел программы");
            throw QuietExit{UsageFailed};
        }
        // A solid's points are known already: two on one spot end the run before a window
        // opens. The run's own placement below gives the same points again.
        if (problem.HasPlane) PlaceGivenPlane();
    } else {
        OpenModelFile(path == "-" ? "" : path);
        ReadVertexCount();
        GiveNames(problem, path);
    }
    StartGraphics(options);
    ModelName = NameOf(options, path);
    ReadAndDrawModel(problem.HasSolid ? ModelFromTables : ModelFromFile);
    if (const std::string note = HiddenEdgesNote(); !note.empty()) WriteErrorLine(label + note);
    if (options.Labels) DrawVertexLabels();
    CloseModelFile();
    if (ExactWanted) ComputeExactSection(PolygonCorners, SectionCount);
    if (options.Output == OutputWindow) {
        if (CurrentView == ViewAngles)
            TurnUntilEnter(options.Labels);
        else
            ReadGraphLine();
        CloseGraph();
    }
    // After the window, so that the text is not written over the picture on a terminal.
    if (options.Info) {
        if (options.Models.size() > 1) WriteText("Модель: " + path + "\n");
        WriteText(FactsText());
    }
    if (options.Json) WriteUtf8(FactsJson(path, options.ViewGiven));
    bool ok = true;
    const std::string title = BaseName(path);
    VectorPage = {options.PageA4, title.c_str()};
    if (options.Output == OutputFile || options.Output == OutputDir) {
        const std::string target = TargetPath(options, path);
        ok = MayWrite(options, target, path, label) && WriteFile(options.Format, target, label);
        if (ok) Written.push_back({target, path});
    } else if (options.Output == OutputStdout) {
        ok = WriteStdout(options.Format);
    }
    StopRecording();
    CloseGraph();
    return ok;
}

} // namespace

int RunModels(const Options& options) {
    AddCleanup(RemovePartialFile);
    if (options.HasProblem) {
        GivenProblem = &options.Problem;
        ExactWanted = true;
    }
    if (options.Exact) ExactWanted = true;
    const bool several = options.Models.size() > 1;
    int first = 0;
    for (const std::string& path : options.Models) {
        const std::string label = several ? path + ": " : "";
        int code = 0;
        try {
            if (!RunModel(options, path, label)) code = OutputFailed;
        } catch (const RuntimeError& error) {
            code = error.Code & 0xFF;
            StopRecording();
            if (several) {
                // The standard output may carry the facts of the others.
                std::string report = FormatRunError(error);
                while (!report.empty() && (report.back() == '\n' || report.back() == '\r'))
                    report.pop_back();
                WriteErrorLine(label + report);
                ExplainRunError(error, path);
            } else {
                RunCleanups();
                WriteReport(error);
                ExplainRunError(error);
            }
        }
        if (first == 0) first = code;
    }
    return first;
}
