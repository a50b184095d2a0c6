/*
 * Puts a failed start of the graphics into one Russian sentence and ends the run with it, and
 * prints the report line of a run-time error. StartDisplay takes the status from InitGraph and
 * hands it to GraphFailureText, which fills in the details from the GraphDriver functions. Those
 * take no status, so the text must be built before another start of the graphics can change their
 * answers.
 */
#include "report.h"

#include "cleanup.h"
#include "console.h"
#include "display.h"
#include "system_text.h"
#include "write_all.h"

#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// " (там каталог)" after a path where something that is no file stands under the name.
std::string ThereText(size_t i) {
    // An index past the end of the types counts as 0 and adds nothing, so ThereText(0) is valid
    // even with an empty list.
    const std::vector<unsigned>& types = GraphDriverPathTypes();
    switch (i < types.size() ? types[i] : 0) {
    case 0:
        return "";
    case S_IFDIR:
        return " (там каталог)";
    case S_IFIFO:
        return " (там именованный канал)";
    case S_IFSOCK:
        return " (там сокет)";
    case S_IFCHR:
    case S_IFBLK:
        return " (там файл устройства)";
    default:
        return " (там не обычный файл)";
    }
}

// "нет ни A, ни B": every place the driver file was looked for, the installed folder first.
std::string NotFoundText(const std::vector<std::string>& paths) {
    // With no path or just one, the sentence names GraphDriverFile(), so an empty list is never
    // indexed. Paths a and b give "нет ни a, ни b."
    if (paths.size() < 2)
        return "не найден файл драйвера " + GraphDriverFile() + ThereText(0) + ".";
    std::string text = "не найден файл драйвера: нет";
    for (size_t i = 0; i < paths.size(); ++i)
        text += (i == 0 ? " ни " : ", ни ") + paths[i] + ThereText(i);
    return text + ".";
}

std::string RefusedText(DriverFileFault fault, const std::string& file) {
    switch (fault) {
    case FaultPermissions:
        return "файл драйвера " + file +
               " не загружен из-за прав доступа: он должен принадлежать "
               "root или вам, и никто другой не должен иметь права записи в него.";
    case FaultUnreadable:
        return "не открывается файл драйвера " + file + ": " + SystemText(GraphDriverOpenError()) +
               ".";
    default:
        return "файл драйвера " + file + " повреждён или не подходит.";
    }
}

} // namespace

std::string GraphFailureText(int16_t status) {
    const std::string prefix = "Не удалось включить графический режим: ";
    const std::string& file = GraphDriverFile();
    // The driver's own failure text wins over the status, which is then not looked at.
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

void StartDisplay() {
    int16_t graphDriver = Detect;
    int16_t graphMode = 0;
    InitGraph(graphDriver, graphMode, "c:\\bp\\bgi\\");
    if (int16_t status = GraphResult(); status != grOk) {
        // The clean-ups run before the text is built, so they must leave the driver's failure
        // details as they are.
        RunCleanups();
        WriteErrorLine(GraphFailureText(status));
        // The reason is already written, so the exception carries just the exit code.
        throw QuietExit{ExitFailed};
    }
}

void WriteReport(const RuntimeError& error) {
    std::string report = FormatRunError(error);
    // Nothing is left to tell a failure to.
    WriteAll(STDOUT_FILENO, report.data(), report.size());
}
