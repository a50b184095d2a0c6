#include "worksheet.h"

#include "cleanup.h"
#include "console.h"
#include "explain.h"
#include "facts.h"
#include "given.h"
#include "graph.h"
#include "models.h"
#include "picture_file.h"
#include "record.h"
#include "runerror.h"
#include "system_text.h"
#include "workers.h"

#include <cerrno>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// A line's words as a shell splits them, without its expansions: blanks separate, quotes
// ('…' or "…") keep blanks inside a word.
std::vector<std::string> LineWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (char c : line) {
        if (quote != 0) {
            if (c == quote)
                quote = 0;
            else
                word += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

struct SheetProblem {
    int Line;
    Options Problem;
};

[[noreturn]] void RefuseLine(const Options& sheet, int line, const std::string& why) {
    WriteErrorLine("polysection: --worksheet «" + sheet.Worksheet + "», строка " +
                   std::to_string(line) + ": " + why);
    throw QuietExit{UsageFailed};
}

// The problems of the sheet's file in order: blank lines and lines from "#" left out.
std::vector<SheetProblem> ReadSheet(const Options& sheet) {
    std::ifstream in(sheet.Worksheet);
    if (!in) {
        WriteErrorLine("polysection: --worksheet «" + sheet.Worksheet +
                       "»: файл не прочитан: " + SystemText(errno));
        throw QuietExit{UsageFailed};
    }
    std::vector<SheetProblem> problems;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::vector<std::string> words = LineWords(text);
        if (words.empty() || words[0][0] == '#') continue;
        std::vector<char*> argv{const_cast<char*>("polysection")};
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        Options options;
        try {
            options = ParseOptions(int(argv.size()) - 1, argv.data());
        } catch (const QuietExit&) {
            RefuseLine(sheet, line, "задача не прочитана");
        }
        if (!options.Problem.HasSolid || !options.Problem.HasPlane)
            RefuseLine(sheet, line, "нужна задача с --solid и --plane");
        if (options.Output != OutputWindow || options.Info || options.Json || options.Task ||
            !options.Worksheet.empty())
            RefuseLine(sheet, line,
                       "в задаче листа не бывает -o, --info, --json, --task и "
                       "--worksheet");
        problems.push_back({line, options});
    }
    if (problems.empty()) {
        WriteErrorLine("polysection: --worksheet «" + sheet.Worksheet + "»: в файле нет задач");
        throw QuietExit{UsageFailed};
    }
    return problems;
}

// The lines of the facts that answer the problem, in this order: the shape, what kind of
// it, the area, the perimeter (or why there is no section).
std::string AnswerLines(const std::string& facts) {
    static const char* const Kept[] = {"Вершин:", "Вид:", "Площадь:", "Периметр:", "Сечения нет:"};
    std::string out;
    for (const char* kept : Kept) {
        const size_t at = facts.find("\n" + std::string(kept));
        if (at == std::string::npos) continue;
        const size_t end = facts.find('\n', at + 1);
        out += facts.substr(at, end == std::string::npos ? std::string::npos : end - at);
    }
    return out;
}

// The problem drawn with its letters, as the task (no plane) or with its section; the
// picture's recording copied into part.
void DrawPart(const Options& problem, bool task, SheetPart& part, const std::string& label) {
    Options drawn = problem;
    drawn.Labels = true;
    drawn.Output = OutputFile;
    drawn.Format = FormatFromName("pdf");
    drawn.Task = task;
    if (task) drawn.Problem.HasPlane = false;
    GivenProblem = &drawn.Problem;
    DrawOneModel(drawn, 0, label);
    part.Picture = Recorded();
    StopRecording();
    CloseGraph();
    GivenProblem = nullptr;
}

// The sheet's parts: the tasks, numbered, then their answers in the same order.
const std::vector<SheetPart>* SheetParts;

bool WriteSheet(FILE* out) {
    return WriteSheetPdf(out, *SheetParts, "Сечения многогранников");
}

// Done so far, on a terminal, as a batch shows it.
void ShowDone(int done, int count) {
    if (BatchProgressWanted()) ShowDoneCount("Готово задач", done, count);
}

} // namespace

int RunWorksheet(const Options& sheet) {
    struct stat source, target;
    if (stat(sheet.Worksheet.c_str(), &source) == 0 &&
        stat(sheet.OutputPath.c_str(), &target) == 0 && source.st_dev == target.st_dev &&
        source.st_ino == target.st_ino) {
        WriteErrorLine("polysection: «" + sheet.OutputPath +
                       "» — файл задач --worksheet, он не перезаписан");
        return UsageFailed;
    }
    const std::vector<SheetProblem> problems = ReadSheet(sheet);
    const size_t count = problems.size();
    // Each part holds a whole recording: on the heap, however many problems there are.
    std::vector<SheetPart> parts(2 * count);
    ExactWanted = true;
    // A sheet stopped half-way leaves no count on the terminal.
    if (BatchProgressWanted()) AddCleanup(EraseDoneCount);
    ShowDone(0, int(count));
    for (size_t k = 0; k < count; ++k) {
        const SheetProblem& p = problems[k];
        const std::string number = std::to_string(k + 1);
        const std::string label = sheet.Worksheet + ", строка " + std::to_string(p.Line) + ": ";
        try {
            DrawPart(p.Problem, true, parts[k], label);
            parts[k].Text = "Задача " + number + ". " + p.Problem.StatementText;
            DrawPart(p.Problem, false, parts[count + k], label);
            parts[count + k].Text = "Ответ к задаче " + number + "." + AnswerLines(FactsText());
        } catch (const RuntimeError& error) {
            StopRecording();
            CloseGraph();
            EraseDoneCount();
            WriteErrorLine("polysection: " + label + RunErrorExplanation(error));
            return error.Code & 0xFF;
        }
        ShowDone(int(k + 1), int(count));
    }
    EraseDoneCount();
    parts[count].NewPage = true;
    SheetParts = &parts;
    const PictureFormat sheetFormat{"pdf", ".pdf", true, WriteSheet};
    return WritePictureFile(sheetFormat, sheet.OutputPath, "") ? 0 : OutputFailed;
}
