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
#include <string>
#include <unistd.h>

namespace {

void Run() {
    ClrScr();
    WriteLine("Введите путь к исходному файлу.");
    WriteLine("Если файл находится в одном каталоге с программой, просто введите его имя и "
              "расширение.");
    std::string path = ReadLine();
    ClrScr();
    OpenModelFile(path);
    ReadVertexCount();

    StartDisplay();

    ReadAndDrawModel();
    CloseModelFile();
    ReadGraphLine();
    CloseGraph();
}

} // namespace

int main(int argc, char** argv) {
    // A reader that went away shows as a failed write, not as a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    InstallSignalCleanups();
    try {
        if (argc > 1) {
            int code = RunModels(ParseOptions(argc, argv));
            RunCleanups();
            return code;
        }
        Run();
    } catch (const RuntimeError& error) {
        RunCleanups();
        WriteReport(error);
        ExplainRunError(error);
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
