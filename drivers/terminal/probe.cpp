// Detection: the terminal's own answers where it gives them, the environment's names otherwise.
#include "probe.h"

#include "term_escapes.h"
#include "write_all.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string_view>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string_view Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Numbers of a parameter string "1;2;3"; an empty one counts as 0.
std::vector<int> Numbers(std::string_view params) {
    std::vector<int> out(1, 0);
    for (char c : params) {
        if (c == ';') {
            out.push_back(0);
        } else if (c >= '0' && c <= '9') {
            if (out.back() < 100000) out.back() = out.back() * 10 + (c - '0');
        }
    }
    return out;
}

// One control sequence "ESC [ params final" that is an answer; false when it is none of ours.
bool TakeCsiAnswer(std::string_view params, char final, TerminalAnswers& answers) {
    bool privateMark = !params.empty() && params[0] == '?';
    std::vector<int> n = Numbers(privateMark ? params.substr(1) : params);
    if (final == 'c' && privateMark) {
        answers.Attributes = true;
        for (size_t k = 1; k < n.size(); ++k)
            if (n[k] == 4) answers.Sixel = true;
        return true;
    }
    if (final == 'S' && privateMark) {
        // Item, status (0: success), value(s); a failure may come without a value.
        if (n.size() < 3) return true;
        if (n[1] == 0 && n[0] == 1) answers.SixelRegisters = n[2];
        if (n[1] == 0 && n[0] == 2 && n.size() >= 4) {
            answers.SixelMaxWidth = n[2];
            answers.SixelMaxHeight = n[3];
        }
        return true;
    }
    if (final == 't' && !privateMark && n.size() == 3) {
        if (n[0] == 6) {
            answers.CellHeight = n[1];
            answers.CellWidth = n[2];
            return true;
        }
        if (n[0] == 4) {
            answers.WindowHeight = n[1];
            answers.WindowWidth = n[2];
            return true;
        }
    }
    return false;
}

// tmux and GNU screen take a string control for a title or a status line of their own.
bool Multiplexed() {
    std::string_view term = Env("TERM");
    return !Env("TMUX").empty() || !Env("STY").empty() || StartsWith(term, "screen") ||
           StartsWith(term, "tmux");
}

// Where kitty's question shows as text, or sets something, instead of being passed over: the
// Linux console and rxvt-unicode print it.
bool KittyQuestionSafe() {
    std::string_view term = Env("TERM");
    return !Multiplexed() && term != "linux" && !StartsWith(term, "rxvt") &&
           !StartsWith(term, "Eterm");
}

// How long an answer still coming after the wait is waited for, at most.
constexpr long MaxAnswerMs = 1000;

// Where the last ask can put the terminal back from a signal handler.
termios AskSaved;
volatile sig_atomic_t AskQuiet = 0;
int AskFd = -1;

long NowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

} // namespace

TerminalTraits TraitsFromEnvironment() {
    TerminalTraits t;
    if (!TermTakesEscapes()) return t;
    std::string_view term = Env("TERM");
    t.CanShow = true;
    t.LinuxConsole = term == "linux";
    std::string_view program = Env("TERM_PROGRAM");
    std::string_view colourTerm = Env("COLORTERM");
    // Inside a multiplexer the outer terminal's name is inherited, but its images do not pass.
    if (term == "xterm-kitty" || (!Env("KITTY_WINDOW_ID").empty() && !Multiplexed())) {
        t.Graphics = GraphicsKind::Kitty;
    } else if (StartsWith(term, "mlterm") || StartsWith(term, "foot") || StartsWith(term, "yaft") ||
               program == "WezTerm") {
        t.Graphics = GraphicsKind::Sixel;
    }
    if (colourTerm == "truecolor" || colourTerm == "24bit" || EndsWith(term, "-direct") ||
        term == "xterm-256color" || term == "st-256color" || term == "xterm-kitty" ||
        !Env("VTE_VERSION").empty() || !Env("KONSOLE_VERSION").empty() || program == "iTerm.app" ||
        program == "vscode" || program == "WezTerm") {
        t.Colours = ColourDepth::Direct;
    } else {
        // The terminal's own sixteen colours: a name promises no more that could be exact.
        t.Colours = ColourDepth::Basic16;
    }
    return t;
}

std::string ProbeQuestions() {
    // Kitty's query names an image that is never stored (a=q); the cell size; the window size;
    // the sixel colour registers and largest geometry; last the device attributes, which every
    // terminal answers, after all the rest.
    std::string questions = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
                            "\x1b[16t\x1b[14t\x1b[?1;1;0S\x1b[?2;1;0S\x1b[c";
    if (!KittyQuestionSafe()) questions.erase(0, questions.find("\x1b["));
    return questions;
}

namespace {

// Longer than any answer the questions bring; a terminal that goes on is not answering them.
constexpr size_t MaxAnswerBytes = 1024;

bool IsStringKind(char kind) {
    return kind == '_' || kind == 'P' || kind == ']' || kind == '^' || kind == 'X';
}

// The answer in pending, complete: taken into answers, or handed to other when it is none.
void TakeOne(const std::string& pending, TerminalAnswers& answers, std::string& other) {
    char kind = pending[1];
    if (kind == '[') {
        std::string_view params(pending.data() + 2, pending.size() - 3);
        if (!TakeCsiAnswer(params, pending.back(), answers)) other += pending;
        return;
    }
    // kitty's answer is "ESC _ G<keys>;OK ST" or "ESC _ G<keys>;<error> ST".
    if (kind != '_') return;
    std::string_view body(pending.data() + 2, pending.size() - 4);
    if (StartsWith(body, "G") && EndsWith(body, ";OK")) answers.Kitty = true;
}

// The end of a string control: ST (ESC \), or BEL after ESC ].
bool StringEnds(char kind, bool afterEsc, char c) {
    return (afterEsc && c == '\\') || (kind == ']' && c == '\a');
}

} // namespace

void TakeAnswers(AnswerStream& stream, const char* data, size_t n, TerminalAnswers& answers,
                 std::string& other) {
    std::string& pending = stream.Pending;
    for (size_t i = 0; i < n; ++i) {
        char c = data[i];
        unsigned char u = static_cast<unsigned char>(c);
        if (stream.Dropping != 0) {
            bool ends = stream.Dropping == '[' ? u >= 0x40 && u <= 0x7E
                                               : StringEnds(stream.Dropping, stream.DroppingEsc, c);
            stream.DroppingEsc = c == '\x1b';
            if (ends) stream.Dropping = 0;
            continue;
        }
        if (pending.empty() && c != '\x1b') {
            other += c;
            continue;
        }
        pending += c;
        if (pending.size() < 2) continue;
        char kind = pending[1];
        bool done;
        if (kind == '[') {
            done = pending.size() > 2 && u >= 0x40 && u <= 0x7E;
        } else if (IsStringKind(kind)) {
            size_t size = pending.size();
            done = StringEnds(kind, size >= 4 && pending[size - 2] == '\x1b', c);
        } else {
            // ESC and a key: no answer (Alt and a letter, or a lone Esc before it).
            other += pending;
            pending.clear();
            continue;
        }
        if (done) {
            TakeOne(pending, answers, other);
            pending.clear();
        } else if (pending.size() > MaxAnswerBytes) {
            stream.Dropping = kind;
            stream.DroppingEsc = c == '\x1b';
            pending.clear();
        }
    }
}

bool AnswerUnfinished(const AnswerStream& stream) {
    return stream.Dropping != 0 || stream.Pending.size() >= 2;
}

bool BelievableCell(int width, int height) {
    return width > 0 && height > 0 && width <= 64 && height <= 128;
}

TerminalTraits CombineTraits(TerminalTraits traits, const TerminalAnswers& answers, int cols,
                             int rows) {
    if (answers.Kitty) {
        traits.Graphics = GraphicsKind::Kitty;
    } else if (answers.Attributes) {
        traits.Graphics = answers.Sixel ? GraphicsKind::Sixel : GraphicsKind::Symbols;
    }
    if (answers.Attributes || answers.Kitty) traits.CanShow = true;
    if (BelievableCell(answers.CellWidth, answers.CellHeight)) {
        traits.CellWidth = answers.CellWidth;
        traits.CellHeight = answers.CellHeight;
    } else if (cols > 0 && rows > 0 &&
               BelievableCell(answers.WindowWidth / cols, answers.WindowHeight / rows)) {
        traits.CellWidth = answers.WindowWidth / cols;
        traits.CellHeight = answers.WindowHeight / rows;
    }
    traits.SixelMaxWidth = answers.SixelMaxWidth;
    traits.SixelMaxHeight = answers.SixelMaxHeight;
    traits.SixelRegisters = answers.SixelRegisters;
    return traits;
}

TerminalAnswers AskTerminal(int inFd, int outFd, int waitMs, std::string& typed) {
    TerminalAnswers answers;
    // Bytes already waiting were typed before the questions (or are a model being typed): the
    // answers would come behind them, and they belong to whoever reads the terminal next.
    int waiting = 0;
    if (ioctl(inFd, FIONREAD, &waiting) != 0 || waiting > 0) return answers;
    if (tcgetattr(inFd, &AskSaved) != 0) return answers;
    termios quiet = AskSaved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    quiet.c_cc[VMIN] = 0;
    quiet.c_cc[VTIME] = 0;
    AskFd = inFd;
    AskQuiet = 1;
    if (tcsetattr(inFd, TCSANOW, &quiet) != 0) {
        AskQuiet = 0;
        return answers;
    }
    const std::string q = ProbeQuestions();
    bool asked = WriteAll(outFd, q.data(), q.size()) == 0;
    AnswerStream stream;
    long start = NowMs();
    long deadline = start + waitMs;
    long lastChance = start + MaxAnswerMs;
    while (asked && !answers.Attributes) {
        long now = NowMs();
        long wait = deadline - now;
        bool past = wait <= 0;
        if (past) {
            // An answer still coming is waited for while it flows, so that none of it is left
            // to be taken for typed keys; one that stops unfinished is dropped.
            if (!AnswerUnfinished(stream) || now >= lastChance) break;
            wait = std::min<long>(waitMs, lastChance - now);
        }
        pollfd p{inFd, POLLIN, 0};
        int ready = poll(&p, 1, static_cast<int>(wait));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || (ready == 0 && past)) break;
        if (ready == 0) continue;
        char chunk[4096];
        ssize_t got = read(inFd, chunk, sizeof chunk);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) break;
        TakeAnswers(stream, chunk, static_cast<size_t>(got), answers, typed);
    }
    // A lone ESC may be a key; an answer cut off is no typing.
    if (!AnswerUnfinished(stream)) typed += stream.Pending;
    RestoreAfterAsk();
    return answers;
}

void RestoreAfterAsk() {
    if (AskQuiet) tcsetattr(AskFd, TCSANOW, &AskSaved);
    AskQuiet = 0;
}
