// The run from start to end: with no arguments the dialogue, the model file, the picture and
// the final Enter; with arguments the models they name, shown, written or described.
#include "cleanup.h"
#include "console.h"
#include "explain.h"
#include "graph.h"
#include "graph_line.h"
#include "models.h"
#include "options.h"
#include "reader.h"
#include "report.h"
#include "runerror.h"
#include "steps.h"

#include <csignal>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

void RunDialogue(Run& run) {
    ClrScr();
    WriteLine("Введите путь к исходному файлу.");
    WriteLine("Если файл находится в одном каталоге с программой, просто введите его имя и "
              "расширение.");
    Request request;
    request.Path = ReadLine();
    request.StartGraphics = StartDisplay;
    ClrScr();
    DrawRequest(run, request);
    ReadGraphLine();
    CloseGraph();
}

// The run with arguments or without; its exit code.
int RunAll(int argc, char** argv, bool& wait) {
    // On the heap: the exact section's numbers make a run large.
    const auto run = std::make_unique<Run>();
    try {
        if (argc > 1) {
            Options options = ParseOptions(argc, argv, isatty(STDOUT_FILENO) == 1);
            PrepareOutput(options);
            wait = options.WaitOnFailure;
            if (!options.Dialogue) {
                int code = RunModels(options);
                RunCleanups();
                return code;
            }
        }
        RunDialogue(*run);
    } catch (const RuntimeError& error) {
        RunCleanups();
        WriteReport(error);
        ExplainRunError(error, run->Model);
        return error.Code & 0xFF;
    } catch (const QuietExit& exit) {
        RunCleanups();
        if (exit.Message != nullptr) WriteErrorLine(exit.Message);
        return exit.Code;
    } catch (...) {
        // Ends the run as an uncaught exception does, with the terminal given back before
        // the message that says what was thrown.
        RunCleanups();
        throw;
    }
    RunCleanups();
    return 0;
}

// A terminal opened for the run closes with it: the failure stays readable until Enter.
void WaitForEnter() {
    try {
        WriteLine("Нажмите Enter, чтобы закончить.");
        ReadLine();
    } catch (const RuntimeError&) {
    } catch (const QuietExit&) {
    }
    RunCleanups();
}

} // namespace

int main(int argc, char** argv) {
    // A reader that went away shows as a failed write, not as a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    // So does a file that reaches the size limit (ulimit -f): the write fails with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
    InstallSignalCleanups();
    bool wait = false;
    int code = RunAll(argc, argv, wait);
    // Ctrl-C is the user's own way out.
    if (wait && code != ExitOk && code != ExitInterrupted) WaitForEnter();
    return code;
}
