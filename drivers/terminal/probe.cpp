// Detection: the terminal's own answers where it gives them, the environment's names otherwise.
#include "probe.h"

#include "write_all.h"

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
    std::string_view term = Env("TERM");
    if (term.empty() || term == "dumb") return t;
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

void TakeAnswers(std::string& bytes, TerminalAnswers& answers, std::string& other) {
    size_t i = 0;
    const size_t n = bytes.size();
    while (i < n) {
        if (bytes[i] != '\x1b') {
            other += bytes[i++];
            continue;
        }
        if (i + 1 >= n) break; // cut off: the rest comes with the next read
        char kind = bytes[i + 1];
        if (kind == '[') {
            size_t end = i + 2;
            while (end < n && (static_cast<unsigned char>(bytes[end]) < 0x40 ||
                               static_cast<unsigned char>(bytes[end]) > 0x7E))
                ++end;
            if (end >= n) break;
            std::string_view params(bytes.data() + i + 2, end - i - 2);
            if (!TakeCsiAnswer(params, bytes[end], answers)) other.append(bytes, i, end + 1 - i);
            i = end + 1;
        } else if (kind == '_' || kind == 'P') {
            // A string up to ST; kitty's answer is "G<keys>;OK" or "G<keys>;<error>".
            size_t end = bytes.find("\x1b\\", i + 2);
            if (end == std::string::npos) break;
            std::string_view body(bytes.data() + i + 2, end - i - 2);
            if (kind == '_' && StartsWith(body, "G") && EndsWith(body, ";OK")) answers.Kitty = true;
            i = end + 2;
        } else {
            other += bytes[i++];
        }
    }
    bytes.erase(0, i);
}

TerminalTraits CombineTraits(TerminalTraits traits, const TerminalAnswers& answers, int cols,
                             int rows) {
    if (answers.Kitty) {
        traits.Graphics = GraphicsKind::Kitty;
    } else if (answers.Attributes) {
        traits.Graphics = answers.Sixel ? GraphicsKind::Sixel : GraphicsKind::Symbols;
    }
    if (answers.Attributes || answers.Kitty) traits.CanShow = true;
    if (answers.CellWidth > 0 && answers.CellHeight > 0) {
        traits.CellWidth = answers.CellWidth;
        traits.CellHeight = answers.CellHeight;
    } else if (answers.WindowWidth > 0 && answers.WindowHeight > 0 && cols > 0 && rows > 0) {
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
    std::string bytes;
    long deadline = NowMs() + waitMs;
    while (asked && !answers.Attributes) {
        long left = deadline - NowMs();
        if (left <= 0) break;
        pollfd p{inFd, POLLIN, 0};
        int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char chunk[512];
        ssize_t got = read(inFd, chunk, sizeof chunk);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) break;
        bytes.append(chunk, static_cast<size_t>(got));
        TakeAnswers(bytes, answers, typed);
    }
    typed += bytes;
    RestoreAfterAsk();
    return answers;
}

void RestoreAfterAsk() {
    if (AskQuiet) tcsetattr(AskFd, TCSANOW, &AskSaved);
    AskQuiet = 0;
}
