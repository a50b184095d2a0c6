#include "models.h"

#include "cleanup.h"
#include "console.h"
#include "construction_facts.h"
#include "exact_section.h"
#include "explain.h"
#include "export.h"
#include "facts.h"
#include "geometry.h"
#include "graph.h"
#include "graph_line.h"
#include "picture.h"
#include "picture_file.h"
#include "reader.h"
#include "record.h"
#include "report.h"
#include "runerror.h"
#include "steps.h"
#include "task_facts.h"
#include "turn.h"
#include "utf8.h"
#include "view.h"
#include "workers.h"
#include "worksheet.h"

#include <cstdio>
#include <map>
#include <memory>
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

// The files of the command line's batch: each model stat'ed once, at the start, so that a
// picture is checked against the set, not against every model again, and a batch takes time
// in proportion to its size; and the pictures written so far, by the file they became, with
// the model each was drawn from. The workers of -j each keep their own copy.
struct BatchFiles {
    std::set<FileId> ModelFiles;
    std::vector<FileId> ModelIds;
    std::vector<bool> ModelKnown;
    std::map<FileId, int> Written;
};

bool SameModel(const BatchFiles& batch, const Options& options, int a, int b) {
    return options.Models[a] == options.Models[b] ||
           (batch.ModelKnown[a] && batch.ModelKnown[b] && batch.ModelIds[a] == batch.ModelIds[b]);
}

// A picture never replaces a model of the run, nor a picture of an earlier model of it
// (two models of one name in different folders; one model named twice may be). False, with
// the reason, when it would.
bool MayWrite(const BatchFiles& batch, const Options& options, const std::string& target, int model,
              const std::string& label) {
    FileId id;
    if (!FileIdOf(target, id)) return true;
    if (batch.ModelFiles.count(id) != 0) {
        Say(label, "«" + target + "» — файл модели, он не перезаписан");
        return false;
    }
    auto done = batch.Written.find(id);
    if (done != batch.Written.end() && !SameModel(batch, options, done->second, model)) {
        Say(label, "«" + target + "» уже записан по другой модели");
        return false;
    }
    return true;
}

// The graphics of each output: the display, the surface in memory, and the recording of the
// drawing calls for a vector picture.
void StartRecordedGraphics() {
    InitMemoryGraph();
    StartRecording();
}

// In these modes the standard output carries only data: JSON, or the picture's bytes.
bool DataOnStdout(const Options& options) {
    return options.Json || options.Output == OutputStdout;
}

// What the options ask of the model at path.
Request RequestOf(const Options& options, const std::string& path) {
    Request request;
    request.Path = path == "-" ? "" : path;
    request.Problem = options.HasProblem ? &options.Problem : nullptr;
    request.Name = NameOf(options, path);
    request.View = {options.View, options.Azimuth, options.Elevation, 1, options.Fit};
    request.Hidden = options.Hidden;
    request.Labels = options.Labels;
    request.Exact = options.HasProblem || options.Exact;
    request.ReadTrailer = true;
    const bool file = options.Output == OutputFile || options.Output == OutputDir ||
                      options.Output == OutputStdout;
    // With --info or --json alone nothing shows the picture: the surface stays off, so that the
    // drawing calls return at once, while every step still projects, judges the hidden edges
    // and raises what it raises (205, 207) exactly where a drawn picture does.
    if (options.Output == OutputWindow)
        request.StartGraphics = StartDisplay;
    else if (file && options.Format->NeedsRecording)
        request.StartGraphics = StartRecordedGraphics;
    else if (file)
        request.StartGraphics = InitMemoryGraph;
    return request;
}

} // namespace

void DrawOneModel(Run& run, const Options& options, int index, const std::string& label) {
    ResetRunState();
    DrawRequest(run, RequestOf(options, options.Models[index]));
    if (!run.TrailerNote.empty()) Say(label, run.TrailerNote + ": это не взято");
    if (!run.HiddenNote.empty()) WriteErrorLine(label + run.HiddenNote);
}

namespace {

// One model from its path to its output; raises what the reader and the steps raise.
bool RunModel(Run& run, BatchFiles& batch, const Options& options, int index,
              const std::string& label) {
    const std::string& path = options.Models[index];
    DrawOneModel(run, options, index, label);
    if (options.Output == OutputWindow) {
        if (run.View.Kind == ViewAngles) {
            TurnUntilEnter(run, options.Labels);
        } else {
            // Keys typed in the window are echoed where they are seen, never into data.
            ReadGraphLine(options.Info || options.Json ? EchoToTerminal : EchoAlways);
        }
        CloseGraph();
    }
    // After the window, so that the text is not written over the picture on a terminal.
    if (!run.EarlyEnd.empty()) Say(label, run.EarlyEnd);
    if (options.Info) {
        if (options.Models.size() > 1) WriteText("Модель: " + path + "\n");
        if (options.Task)
            WriteText(TaskFactsText(run, options.StatementText, run.NamedExact.data()));
        else
            WriteText((options.StatementText.empty() ? "" : options.StatementText + "\n") +
                      FactsText(run));
        if (options.Steps) WriteText(ConstructionText(run, options.Problem));
    }
    bool ok = true;
    // The page's title is UTF-8; a file's name need not be.
    const std::string title = ValidUtf8(BaseName(path));
    PictureSource source{&run.Model,
                         {options.PageA4, title.c_str(), options.StatementText.c_str()}};
#if POLYSECTION_EXACT
    if (run.ExactWanted) source.Exact = &run.Exact;
#endif
    std::string target;
    if (options.Output == OutputFile || options.Output == OutputDir) {
        target = TargetPath(options, path);
        ok = MayWrite(batch, options, target, index, label) &&
             WritePictureFile(*options.Format, source, target, label);
        FileId written;
        if (ok && FileIdOf(target, written)) batch.Written[written] = index;
    } else if (options.Output == OutputStdout) {
        ok = WritePictureToStdout(*options.Format, source, label);
    }
    // Once the picture is in place: no line tells of a picture that is missing.
    if (options.Json) {
        std::string facts =
            options.Task ? TaskFactsJson(run, path, options.StatementText, run.NamedExact.data())
                         : FactsJson(run, path, options.ViewGiven);
        if (options.HasProblem && !options.Task)
            facts = WithStatementJson(facts, options.StatementText);
        if (options.Steps) facts = WithConstructionJson(run, facts, options.Problem);
        WriteUtf8(ok ? facts
                     : WithErrorJson(facts, ExitFailed, "Рисунок «" + target + "» не записан."));
    }
    StopRecording();
    CloseGraph();
    return ok;
}

// Nobody reads the standard output any more: the run ends, and nothing else can be told.
[[noreturn]] void EndOnClosedOutput(const RuntimeError& error, const Model& model) {
    RunCleanups();
    Say("", RunErrorExplanation(error, model));
    throw QuietExit{error.Code & 0xFF};
}

// The report and explanation of a model that failed. With several models or data on the
// standard output both go to the standard error, the report led by the model's name; --json
// writes the model's object too, so that each model has its line.
void ReportFailure(const Options& options, const RuntimeError& error, const Model& model,
                   const std::string& path, const std::string& label) {
    if (error.Site == SiteConsoleWrite) EndOnClosedOutput(error, model);
    if (options.Models.size() == 1 && !DataOnStdout(options)) {
        RunCleanups();
        WriteReport(error);
        ExplainRunError(error, model);
        return;
    }
    CloseGraph();
    std::string report = FormatRunError(error);
    while (!report.empty() && (report.back() == '\n' || report.back() == '\r')) report.pop_back();
    WriteErrorLine(label + report);
    ExplainRunError(error, model, label.empty() ? "" : path);
    if (!options.Json) return;
    try {
        WriteUtf8(FailureJson(path, error.Code & 0xFF, RunErrorExplanation(error, model)));
    } catch (const RuntimeError& closed) {
        EndOnClosedOutput(closed, model);
    }
}

// A model whose worker of -j was killed on it: a failure of its own, told as the others are.
int ReportLost(const Options& options, int index, const std::string& why, bool wrote) {
    const std::string& path = options.Models[index];
    Say(path + ": ", why);
    // The worker got as far as the model's object: it stands.
    if (options.Json && !wrote) WriteUtf8(FailureJson(path, ExitFailed, why));
    return ExitFailed;
}

// One model's exit code: 0, ExitFailed, or its run-time error's.
int RunAndReport(BatchFiles& batch, const Options& options, int index) {
    const std::string& path = options.Models[index];
    const std::string label = options.Models.size() > 1 ? path + ": " : "";
    // On the heap: the exact section's numbers make a run too large for a worker's stack.
    const auto run = std::make_unique<Run>();
    try {
        return RunModel(*run, batch, options, index, label) ? 0 : ExitFailed;
    } catch (const RuntimeError& error) {
        StopRecording();
        ReportFailure(options, error, run->Model, path, label);
        return error.Code & 0xFF;
    }
}

BatchFiles IdentifyModels(const Options& options) {
    const size_t count = options.Models.size();
    BatchFiles batch;
    batch.ModelIds.assign(count, FileId{});
    batch.ModelKnown.assign(count, false);
    for (size_t i = 0; i < count; ++i) {
        // A solid given on the command line stands in the list as its text, not a file.
        batch.ModelKnown[i] =
            !options.Problem.HasSolid && FileIdOf(options.Models[i], batch.ModelIds[i]);
        if (batch.ModelKnown[i]) batch.ModelFiles.insert(batch.ModelIds[i]);
    }
    return batch;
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
    BatchFiles batch = IdentifyModels(options);
    const int count = int(options.Models.size());
    if (count > 1 && (options.Jobs > 1 || BatchProgressWanted())) {
        try {
            const auto run = [&batch](const Options& o, int i) {
                return RunAndReport(batch, o, i);
            };
            return RunInWorkers(options, WorkerGroups(options), {run, ReportLost});
        } catch (const RuntimeError& error) {
            // The workers' output is copied out by this process: its standard output closed.
            if (error.Site == SiteConsoleWrite) EndOnClosedOutput(error, Model());
            throw;
        }
    }
    int first = 0;
    for (int i = 0; i < count; ++i) {
        const int code = RunAndReport(batch, options, i);
        if (first == 0) first = code;
    }
    return first;
}
