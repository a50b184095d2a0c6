// The run from start to end: the dialogue, the model file, the picture, the final Enter.
#include "cleanup.h"
#include "console.h"
#include "explain.h"
#include "graph.h"
#include "graph_line.h"
#include "reader.h"
#include "runerror.h"
#include "steps.h"
#include "write_all.h"

#include <csignal>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int GraphicsFailed = 1;

// "нет ни A, ни B": every place the driver file was looked for, the installed folder first.
std::string NotFoundText(const std::vector<std::string>& paths) {
    if (paths.size() < 2) return "не найден файл драйвера " + GraphDriverFile() + ".";
    std::string text = "не найден файл драйвера: нет";
    for (size_t i = 0; i < paths.size(); ++i) text += (i == 0 ? " ни " : ", ни ") + paths[i];
    return text + ".";
}

std::string RefusedText(DriverFileFault fault, const std::string& file) {
    switch (fault) {
    case FaultPermissions:
        return "файл драйвера " + file +
               " не загружен из-за прав доступа: он должен принадлежать "
               "root или вам, и никто другой не должен иметь права записи в него.";
    case FaultUnreadable:
        return "нет права читать файл драйвера " + file + ".";
    default:
        return "файл драйвера " + file + " повреждён или не подходит.";
    }
}

// Why the graphics could not start, in one line.
std::string GraphFailureText(int16_t status) {
    const std::string prefix = "Не удалось включить графический режим: ";
    const std::string& file = GraphDriverFile();
    if (const std::string& failure = GraphDriverFailure(); !failure.empty())
        return prefix + "драйвер " + file + ": " + failure + ".";
    switch (status) {
    case grNotDetected:
        return prefix + "не найден дисплей.";
    case grFileNotFound:
        return prefix + NotFoundText(GraphDriverPaths());
    case grInvalidDriver:
        return prefix + RefusedText(GraphDriverFault(), file);
    case grNoLoadMem:
        return prefix + "недостаточно памяти для драйвера " + file + ".";
    default:
        return prefix + "драйвер " + file + " сообщил код " + std::to_string(status) + ".";
    }
}

// The report goes out after the clean-ups, so that it stays readable on the console.
void WriteReport(const RuntimeError& error) {
    std::string report = FormatRunError(error);
    // Nothing is left to tell a failure to.
    WriteAll(STDOUT_FILENO, report.data(), report.size());
}

void Run() {
    ClrScr();
    WriteLine("Введите путь к исходному файлу.");
    WriteLine("Если файл находится в одном каталоге с программой, просто введите его имя и "
              "расширение.");
    std::string path = ReadLine();
    ClrScr();
    OpenModelFile(path);
    ReadVertexCount();

    int16_t graphDriver = Detect;
    int16_t graphMode = 0;
    InitGraph(graphDriver, graphMode, "c:\\bp\\bgi\\");
    if (int16_t status = GraphResult(); status != grOk) {
        RunCleanups();
        WriteErrorLine(GraphFailureText(status));
        throw QuietExit{GraphicsFailed};
    }

    ReadAndDrawModel();
    CloseModelFile();
    ReadGraphLine();
    CloseGraph();
}

} // namespace

int main() {
    // A reader that went away shows as a failed write, not as a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    InstallSignalCleanups();
    try {
        Run();
    } catch (const RuntimeError& error) {
        RunCleanups();
        WriteReport(error);
        ExplainRunError(error);
        return error.Code & 0xFF;
    } catch (const QuietExit& exit) {
        RunCleanups();
        return exit.Code;
    }
    RunCleanups();
    return 0;
}
