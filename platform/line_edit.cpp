// The line editor: a terminal in raw mode with echo and editing, a pipe or file as plain lines.
#include "line_edit.h"

#include "cleanup.h"
#include "console_out.h"
#include "files.h"
#include "runerror.h"
#include "typed_stop.h"
#include "utf8.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A line is taken whole, however long: a path cut short would name another file. Only a line
// longer than any path can be is not kept past that length; its open fails all the same.
constexpr size_t MaxLineBytes = PATH_MAX;
constexpr int CtrlC = 0x03;
constexpr int CtrlZ = 26; // ends text data, never consumed
constexpr int Esc = 0x1B;
// Bytes of an arrow key's sequence come together; a lone Esc is followed by silence.
constexpr int EscapeSequenceMs = 40;

termios SavedMode;
std::atomic<bool> RawOn{false};
// A line is being read in raw mode, though a stop may have put the terminal back meanwhile.
std::atomic<bool> RawWanted{false};
// Taken again after a stop: the line's reader shows it again.
std::atomic<bool> ShowAgain{false};
bool RestoreRegistered = false;
LineEdit* Editing = nullptr;

termios RawMode(const termios& cooked) {
    termios raw = cooked;
    raw.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
    // IXON off: Ctrl-S would stop the echo until Ctrl-Q, with nothing on the screen to say so.
    raw.c_iflag &= ~(ICRNL | INLCR | IGNCR | IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

// Async-signal-safe: it also runs from the signal clean-ups.
void RestoreTerminal() {
    if (RawOn.exchange(false)) tcsetattr(STDIN_FILENO, TCSANOW, &SavedMode);
}

// Async-signal-safe, after a stop: the mode the shell has left is the one to put back.
void TakeTerminalAgain() {
    termios now;
    if (!RawWanted.load() || RawOn.load() || !InForeground(STDIN_FILENO) ||
        tcgetattr(STDIN_FILENO, &now) != 0)
        return;
    SavedMode = now;
    termios raw = RawMode(now);
    RawOn.store(true);
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) {
        RawOn.store(false);
        return;
    }
    ShowAgain.store(true);
}

bool EnterRawMode() {
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &SavedMode) != 0) return false;
    if (!RestoreRegistered) {
        AddCleanup(RestoreTerminal, TakeTerminalAgain);
        RestoreRegistered = true;
    }
    termios raw = RawMode(SavedMode);
    RawOn.store(true);
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) {
        RawOn.store(false);
        return false;
    }
    RawWanted.store(true);
    return true;
}

void LeaveRawMode() {
    RawWanted.store(false);
    RestoreTerminal();
}

bool IsContinuation(const LineEdit& line, unsigned char byte) {
    const char c = static_cast<char>(byte);
    return line.Utf8 && DecodeUtf8(&c, 1).Announced == 0;
}

// What the line shows: a Tab as one space, so that erasing it takes back just what it showed.
std::string Shown(const std::string& text) {
    std::string shown = text;
    for (char& c : shown)
        if (c == '\t') c = ' ';
    return shown;
}

// The line in its row, drawn whole: the end of it that fits, the rest of the row cleared.
// The last column stays free, where a terminal would wrap to the next row.
void EchoRow(const LineEdit& line) {
    winsize ws{};
    size_t room = ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 ? ws.ws_col - 1 : 79;
    std::string shown = Shown(line.Text);
    // A character whose last bytes are still to come waits for them.
    size_t lead = shown.size();
    while (lead > 0 && IsContinuation(line, static_cast<unsigned char>(shown[lead - 1]))) --lead;
    if (line.Utf8 && lead > 0) {
        size_t need = DecodeUtf8(&shown[lead - 1], shown.size() - (lead - 1)).Announced;
        if (shown.size() - (lead - 1) < need) shown.resize(lead - 1);
    }
    size_t from = shown.size();
    for (size_t chars = 0; from > 0 && chars < room;) {
        --from;
        if (!IsContinuation(line, static_cast<unsigned char>(shown[from]))) ++chars;
    }
    std::string out = "\r";
    out.append(shown, from);
    out += "\x1b[K";
    ConsoleWrite(out.data(), out.size());
}

void Echo(const LineEdit& line, const char* text, size_t length) {
    if (!line.Echo) return;
    if (line.Row) {
        EchoRow(line);
        return;
    }
    ConsoleWrite(text, length);
}

} // namespace

void AddByte(LineEdit& line, unsigned char byte) {
    if (IsContinuation(line, byte)) {
        if (!line.LastKept || line.Text.empty()) return;
    } else {
        line.LastKept = line.Text.size() < MaxLineBytes;
        if (!line.LastKept) return;
        ++line.Chars;
    }
    line.Text.push_back(static_cast<char>(byte));
    std::string shown = Shown(std::string(1, static_cast<char>(byte)));
    Echo(line, shown.data(), 1);
}

void DeleteLast(LineEdit& line) {
    if (line.Text.empty()) return;
    while (line.Text.size() > 1 &&
           IsContinuation(line, static_cast<unsigned char>(line.Text.back())))
        line.Text.pop_back();
    line.Text.pop_back();
    --line.Chars;
    line.LastKept = true;
    Echo(line, "\b \b", 3);
}

void ClearLine(LineEdit& line) {
    std::string erase;
    for (size_t i = 0; i < line.Chars; ++i) erase += "\b \b";
    line.Text.clear();
    line.Chars = 0;
    line.LastKept = true;
    Echo(line, erase.data(), erase.size());
}

void EndLine(LineEdit& line) {
    // In its own row the line ends where it stands: a line end there would scroll the screen.
    if (!line.Row) Echo(line, "\r\n", 2);
}

void ShowLineAgain(LineEdit& line) {
    if (!line.Echo) return;
    if (line.Row) {
        EchoRow(line);
    } else if (isatty(STDOUT_FILENO) && !RedrawConsole()) {
        std::string out = "\r\n" + Shown(line.Text);
        ConsoleWrite(out.data(), out.size());
    }
}

void ShowLineIfTakenAgain() {
    // A line in the picture's row waits for the picture: its driver reports the redraw.
    if (Editing != nullptr && Editing->Row) return;
    if (ShowAgain.exchange(false) && Editing != nullptr) ShowLineAgain(*Editing);
}

[[noreturn]] void Interrupted() {
    // The echo always goes out, on the screen given back: the user must see why the run ended.
    RunCleanups();
    ConsoleWrite("^C\r\n", 4);
    throw QuietExit{ExitInterrupted};
}

// --- Bytes from the terminal ---

namespace {

// A byte taken back after an Esc that turned out not to start a sequence.
int PendingByte = -1;

} // namespace

bool TerminalHasByte() {
    return PendingByte >= 0;
}

// The next byte typed, or EndOfData. What a model typed at the terminal left in the shared
// buffer (the rest of its last line) belongs to the model file, not to this line: otherwise
// that line end would answer the final wait and the picture would vanish at once.
int ReadTerminalByte() {
    if (PendingByte >= 0) {
        int byte = PendingByte;
        PendingByte = -1;
        return byte;
    }
    unsigned char byte;
    for (;;) {
        ssize_t n = read(STDIN_FILENO, &byte, 1);
        if (n == 1) return byte;
        if (n == 0) return EndOfData;
        if (errno == EINTR) {
            ShowLineIfTakenAgain();
            continue;
        }
        LastSystemError = errno;
        RunError(SystemErrorCode(errno), SiteConsoleRead);
    }
}

namespace {

// A terminal's string answer (ESC _ ... , ESC P ... , ESC ] ...) ends at ESC \ or, for ESC ],
// at BEL. One that arrives late, after the driver stopped waiting for it, is no typing.
void SkipStringAnswer() {
    for (int byte = ReadTerminalByteSoon(); byte != EndOfData && byte != 0x07;
         byte = ReadTerminalByteSoon()) {
        if (byte == Esc) {
            ReadTerminalByteSoon();
            return;
        }
    }
}

// After an Esc: true when it began a key's sequence (ESC [ ... final, ESC O x) or a terminal's
// string answer, which is then consumed; false for a lone Esc, which clears the line.
bool SkipEscapeSequence() {
    int next = ReadTerminalByteSoon();
    if (next == '_' || next == 'P' || next == ']' || next == '^' || next == 'X') {
        SkipStringAnswer();
        return true;
    }
    if (next == '[') {
        // Parameter and intermediate bytes, up to the final byte 0x40 ... 0x7E.
        for (int byte = ReadTerminalByteSoon(); byte != EndOfData && (byte < 0x40 || byte > 0x7E);
             byte = ReadTerminalByteSoon()) {
        }
        return true;
    }
    if (next == 'O') {
        ReadTerminalByteSoon();
        return true;
    }
    if (next != EndOfData) PendingByte = next;
    return false;
}

// The terminal's suspend character, when its mode had one: raw mode reads it as a byte.
bool IsSuspend(int byte) {
    return (SavedMode.c_lflag & ISIG) && SavedMode.c_cc[VSUSP] != _POSIX_VDISABLE &&
           byte == SavedMode.c_cc[VSUSP];
}

} // namespace

int ReadTerminalByteSoon() {
    if (!TerminalHasByte()) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        int ready;
        do ready = poll(&p, 1, EscapeSequenceMs);
        while (ready < 0 && errno == EINTR);
        if (ready <= 0) return EndOfData;
    }
    return ReadTerminalByte();
}

bool SuspendTyped(int byte) {
    if (!IsSuspend(byte)) return false;
    // Continued, the line is shown again.
    StopAsTyped();
    ShowLineIfTakenAgain();
    return true;
}

// One byte typed on the terminal; true when it ended the line.
bool TerminalByte(LineEdit& line, int byte) {
    if (SuspendTyped(byte)) return false;
    switch (byte) {
    case '\r':
    case '\n':
        EndLine(line);
        return true;
    case CtrlC:
        Interrupted();
    case CtrlD:
        if (!line.Text.empty()) return false;
        EndLine(line);
        return true;
    case 0x7F:
    case 0x08:
        DeleteLast(line);
        return false;
    case Esc:
        if (!SkipEscapeSequence()) ClearLine(line);
        return false;
    default:
        if (byte >= 0x20 || byte == '\t') AddByte(line, static_cast<unsigned char>(byte));
        return false;
    }
}

// --- Bytes from a pipe or a file ---

// One byte of piped input, already peeked (not consumed); true when it ended the line.
// An LF right after a CR belongs to the line end; mayWait allows waiting to see it.
bool PipedByte(LineEdit& line, int byte, bool mayWait) {
    ByteReader& reader = StdinReader();
    if (byte == CtrlZ) return true;
    SkipByte(reader);
    if (byte == '\n') return true;
    if (byte == '\r') {
        if ((mayWait || BufferedBytes(reader)) && PeekByte(reader, SiteConsoleRead) == '\n')
            SkipByte(reader);
        return true;
    }
    // Piped text is taken as it comes, never echoed: it was not typed here.
    bool echo = line.Echo;
    line.Echo = false;
    AddByte(line, static_cast<unsigned char>(byte));
    line.Echo = echo;
    return false;
}

// --- One line ---

std::string EditLine(std::string (*read)(LineEdit& line, bool terminal), EchoRule echo) {
    LineEdit line;
    line.Utf8 = ConsoleUtf8();
    bool terminal = EnterRawMode();
    line.Echo = echo == EchoAlways || (terminal && (echo == EchoTyped || isatty(STDOUT_FILENO)));
    Editing = &line;
    try {
        std::string text = read(line, terminal);
        Editing = nullptr;
        LeaveRawMode();
        return text;
    } catch (...) {
        Editing = nullptr;
        LeaveRawMode();
        throw;
    }
}
