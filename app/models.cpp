#include "models.h"

#include "cleanup.h"
#include "console.h"
#include "construction_facts.h"
#include "exact_corners.h"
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
#include "picture_file.h"
#include "reader.h"
#include "record.h"
#include "report.h"
#include "runerror.h"
#include "solid.h"
#include "steps.h"
#include "task_facts.h"
#include "turn.h"
#include "utf8.h"
#include "view.h"
#include "workers.h"
#include "worksheet.h"

#include <cstdio>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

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
    return dir + NameOf(options, model) + options.Format->Extension;
}

void Say(const std::string& label, const std::string& text) {
    WriteErrorLine("polysection: " + label + text);
}

// A file by its device and inode, so that two names of one file are one.
using FileId = std::pair<dev_t, ino_t>;

bool FileIdOf(const std::string& path, FileId& id) {
    struct stat st;
    if (path == "-" || stat(path.c_str(), &st) != 0) return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

// Each model of the run stat'ed once, at the start: a picture is checked against the set, not
// against every model again, so a batch takes time in proportion to its size.
std::set<FileId> ModelFiles;
std::vector<FileId> ModelIds;
std::vector<bool> ModelKnown;

// The pictures written so far in this run, by the file they became, and the model each was
// drawn from.
std::map<FileId, int> Written;

bool SameModel(const Options& options, int a, int b) {
    return options.Models[a] == options.Models[b] ||
           (ModelKnown[a] && ModelKnown[b] && ModelIds[a] == ModelIds[b]);
}

// A picture never replaces a model of the run, nor a picture of an earlier model of it
// (two models of one name in different folders; one model named twice may be). False, with
// the reason, when it would.
bool MayWrite(const Options& options, const std::string& target, int model,
              const std::string& label) {
    FileId id;
    if (!FileIdOf(target, id)) return true;
    if (ModelFiles.count(id) != 0) {
        Say(label, "«" + target + "» — файл модели, он не перезаписан");
        return false;
    }
    auto done = Written.find(id);
    if (done != Written.end() && !SameModel(options, done->second, model)) {
        Say(label, "«" + target + "» уже записан по другой модели");
        return false;
    }
    return true;
}

// With --info or --json alone nothing shows the picture: the surface stays off, so that the
// drawing calls return at once, while every step still projects, judges the hidden edges and
// raises what it raises (205, 207) exactly where a drawn picture does.
void StartGraphics(const Options& options) {
    if (options.Output == OutputNone) return;
    if (options.Output == OutputWindow) {
        StartDisplay();
        return;
    }
    InitMemoryGraph();
    if (options.Format->NeedsRecording) StartRecording();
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

// In these modes the standard output carries only data: JSON, or the picture's bytes.
bool DataOnStdout(const Options& options) {
    return options.Json || options.Output == OutputStdout;
}

} // namespace

std::vector<SurdPoint> DrawOneModel(const Options& options, int index, const std::string& label) {
    const std::string& path = options.Models[index];
    ResetRun();
    FitOn = options.Fit;
    ChooseView(options.View, options.Azimuth, options.Elevation, options.Hidden);
    const Statement& problem = options.Problem;
    // The problem's own points, lettered with the solid.
    std::vector<SurdPoint> named;
    if (problem.HasSolid) {
        if (!BuildSolid(problem.Solid)) {
            WriteErrorLine("polysection: --solid «" + problem.SolidText +
                           "»: координаты тела вне диапазона чисел программы");
            throw QuietExit{UsageFailed};
        }
        // A solid's points are known already: two on one spot end the run before a window
        // opens. The run's own placement below gives the same points again.
        if (problem.HasPlane) PlaceGivenPlane();
        // Its named points too, drawn whether or not there is a plane: one that is nowhere
        // ends the run here as well.
        named = PlaceNamedPoints();
    } else {
        OpenModelFile(path == "-" ? "" : path);
        ReadVertexCount();
        GiveNames(problem, path);
    }
    StartGraphics(options);
    ModelName = NameOf(options, path);
    // A model file written from a problem names its vertices and gives their exact values
    // after the matrix; the run's own --names win, and its own plane was placed from the
    // decimals already.
    TrailerTake trailer{problem.Names.empty(), !problem.HasPlane, ""};
    ReadAndDrawModel(problem.HasSolid ? ModelFromTables : ModelFromFile, &trailer);
    if (!trailer.Note.empty()) Say(label, trailer.Note + ": это не взято");
    if (const std::string note = HiddenEdgesNote(); !note.empty()) WriteErrorLine(label + note);
    // A model file's points, once its vertices are read.
    if (options.HasProblem && !problem.HasSolid) named = PlaceNamedPoints();
    if (options.Labels) DrawVertexLabels();
    CloseModelFile();
    if (ExactWanted) {
        if (SectionCut.Known)
            ComputeExactSection(SectionCut.Drawn.data(), int(SectionCut.Drawn.size()));
        else
            ComputeExactSection(PolygonCorners, SectionCount);
    }
    return named;
}

namespace {

// One model from its path to its output; raises what the reader and the steps raise.
bool RunModel(const Options& options, int index, const std::string& label) {
    const std::string& path = options.Models[index];
    const std::vector<SurdPoint> named = DrawOneModel(options, index, label);
    if (options.Output == OutputWindow) {
        if (CurrentView == ViewAngles) {
            TurnUntilEnter(options.Labels);
        } else {
            // Keys typed in the window are echoed where they are seen, never into data.
            ReadGraphLine(options.Info || options.Json ? EchoToTerminal : EchoAlways);
        }
        CloseGraph();
    }
    // After the window, so that the text is not written over the picture on a terminal.
    if (std::string ended = EarlyEndText(); !ended.empty()) Say(label, ended);
    if (options.Info) {
        if (options.Models.size() > 1) WriteText("Модель: " + path + "\n");
        if (options.Task)
            WriteText(TaskFactsText(options.StatementText, named.data()));
        else
            WriteText((options.StatementText.empty() ? "" : options.StatementText + "\n") +
                      FactsText());
        if (options.Steps) WriteText(ConstructionText(options.Problem));
    }
    bool ok = true;
    // The page's title is UTF-8; a file's name need not be.
    const std::string title = ValidUtf8(BaseName(path));
    VectorPage = {options.PageA4, title.c_str(), options.StatementText.c_str()};
    std::string target;
    if (options.Output == OutputFile || options.Output == OutputDir) {
        target = TargetPath(options, path);
        ok = MayWrite(options, target, index, label) &&
             WritePictureFile(*options.Format, target, label);
        FileId written;
        if (ok && FileIdOf(target, written)) Written[written] = index;
    } else if (options.Output == OutputStdout) {
        ok = WritePictureToStdout(*options.Format, label);
    }
    // Once the picture is in place: no line tells of a picture that is missing.
    if (options.Json) {
        std::string facts = options.Task ? TaskFactsJson(path, options.StatementText, named.data())
                                         : FactsJson(path, options.ViewGiven);
        if (options.HasProblem && !options.Task)
            facts = WithStatementJson(facts, options.StatementText);
        if (options.Steps) facts = WithConstructionJson(facts, options.Problem);
        WriteUtf8(ok ? facts
                     : WithErrorJson(facts, OutputFailed, "Рисунок «" + target + "» не записан."));
    }
    StopRecording();
    CloseGraph();
    return ok;
}

// Nobody reads the standard output any more: the run ends, and nothing else can be told.
[[noreturn]] void EndOnClosedOutput(const RuntimeError& error) {
    RunCleanups();
    Say("", RunErrorExplanation(error));
    throw QuietExit{error.Code & 0xFF};
}

// The report and explanation of a model that failed. With several models or data on the
// standard output both go to the standard error, the report led by the model's name; --json
// writes the model's object too, so that each model has its line.
void ReportFailure(const Options& options, const RuntimeError& error, const std::string& path,
                   const std::string& label) {
    if (error.Site == SiteConsoleWrite) EndOnClosedOutput(error);
    if (options.Models.size() == 1 && !DataOnStdout(options)) {
        RunCleanups();
        WriteReport(error);
        ExplainRunError(error);
        return;
    }
    CloseGraph();
    std::string report = FormatRunError(error);
    while (!report.empty() && (report.back() == '\n' || report.back() == '\r')) report.pop_back();
    WriteErrorLine(label + report);
    ExplainRunError(error, label.empty() ? "" : path);
    if (!options.Json) return;
    try {
        WriteUtf8(FailureJson(path, error.Code & 0xFF, RunErrorExplanation(error)));
    } catch (const RuntimeError& closed) {
        EndOnClosedOutput(closed);
    }
}

// A model whose worker of -j was killed on it: a failure of its own, told as the others are.
int ReportLost(const Options& options, int index, const std::string& why, bool wrote) {
    const std::string& path = options.Models[index];
    Say(path + ": ", why);
    // The worker got as far as the model's object: it stands.
    if (options.Json && !wrote) WriteUtf8(FailureJson(path, OutputFailed, why));
    return OutputFailed;
}

// One model's exit code: 0, OutputFailed, or its run-time error's.
int RunAndReport(const Options& options, int index) {
    const std::string& path = options.Models[index];
    const std::string label = options.Models.size() > 1 ? path + ": " : "";
    try {
        return RunModel(options, index, label) ? 0 : OutputFailed;
    } catch (const RuntimeError& error) {
        StopRecording();
        ReportFailure(options, error, path, label);
        return error.Code & 0xFF;
    }
}

void IdentifyModels(const Options& options) {
    const size_t count = options.Models.size();
    ModelIds.assign(count, FileId{});
    ModelKnown.assign(count, false);
    for (size_t i = 0; i < count; ++i) {
        // A solid given on the command line stands in the list as its text, not a file.
        ModelKnown[i] = !options.Problem.HasSolid && FileIdOf(options.Models[i], ModelIds[i]);
        if (ModelKnown[i]) ModelFiles.insert(ModelIds[i]);
    }
}

// Models whose pictures could meet (one name in the directory, any case, for a file system
// that ignores it) or that read the standard input go to one worker, in their order: each
// model's index maps to the first of its kind.
std::vector<int> WorkerGroups(const Options& options) {
    std::map<std::string, int> first;
    std::vector<int> groups;
    for (size_t i = 0; i < options.Models.size(); ++i) {
        const std::string& path = options.Models[i];
        std::string key;
        if (options.Output == OutputDir) {
            key = NameOf(options, path);
            for (char& c : key)
                if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        } else if (path == "-") {
            key = "-";
        }
        if (key.empty()) {
            groups.push_back(int(i));
            continue;
        }
        groups.push_back(first.emplace(key, int(i)).first->second);
    }
    return groups;
}

} // namespace

int RunModels(const Options& options) {
    AddCleanup(RemovePartialFile);
    if (!options.Worksheet.empty()) return RunWorksheet(options);
    if (options.HasProblem) {
        GivenProblem = &options.Problem;
        ExactWanted = true;
    }
    if (options.Exact) ExactWanted = true;
    IdentifyModels(options);
    const int count = int(options.Models.size());
    if (count > 1 && (options.Jobs > 1 || BatchProgressWanted())) {
        try {
            return RunInWorkers(options, WorkerGroups(options), {RunAndReport, ReportLost});
        } catch (const RuntimeError& error) {
            // The workers' output is copied out by this process: its standard output closed.
            if (error.Site == SiteConsoleWrite) EndOnClosedOutput(error);
            throw;
        }
    }
    int first = 0;
    for (int i = 0; i < count; ++i) {
        const int code = RunAndReport(options, i);
        if (first == 0) first = code;
    }
    return first;
}
