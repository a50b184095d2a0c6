// The line editor: a terminal in raw mode with echo and editing, a pipe or file as plain lines.
#include "line_edit.h"

#include "cleanup.h"
#include "console_out.h"
#include "files.h"
#include "runerror.h"

#include <atomic>
#include <cerrno>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr size_t MaxLineChars = 126;
constexpr int CtrlC = 0x03;
constexpr int CtrlZ = 26; // ends text data, never consumed
constexpr int Esc = 0x1B;
// Bytes of an arrow key's sequence come together; a lone Esc is followed by silence.
constexpr int EscapeSequenceMs = 40;

termios SavedMode;
std::atomic<bool> RawOn{false};
bool RestoreRegistered = false;

// Async-signal-safe: it also runs from the signal clean-ups.
void RestoreTerminal() {
    if (RawOn.exchange(false)) tcsetattr(STDIN_FILENO, TCSANOW, &SavedMode);
}

bool EnterRawMode() {
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &SavedMode) != 0) return false;
    if (!RestoreRegistered) {
        AddCleanup(RestoreTerminal);
        RestoreRegistered = true;
    }
    termios raw = SavedMode;
    raw.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
    // IXON off: Ctrl-S would stop the echo until Ctrl-Q, with nothing on the screen to say so.
    raw.c_iflag &= ~(ICRNL | INLCR | IGNCR | IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    RawOn.store(true);
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) {
        RawOn.store(false);
        return false;
    }
    return true;
}

bool IsContinuation(const LineEdit& line, unsigned char byte) {
    return line.Utf8 && (byte & 0xC0) == 0x80;
}

void Echo(const LineEdit& line, const char* text, size_t length) {
    if (line.Echo) ConsoleWrite(text, length);
}

} // namespace

void AddByte(LineEdit& line, unsigned char byte) {
    if (IsContinuation(line, byte)) {
        if (!line.LastKept || line.Text.empty()) return;
    } else {
        line.LastKept = line.Chars < MaxLineChars;
        if (!line.LastKept) return;
        ++line.Chars;
    }
    line.Text.push_back(static_cast<char>(byte));
    char c = static_cast<char>(byte);
    Echo(line, &c, 1);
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
    Echo(line, "\r\n", 2);
}

[[noreturn]] void Interrupted() {
    // The echo always goes out: the user must see why the run ended.
    ConsoleWrite("^C\r\n", 4);
    throw QuietExit{255};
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
        if (errno == EINTR) continue;
        LastSystemError = errno;
        RunError(SystemErrorCode(errno), SiteConsoleRead);
    }
}

namespace {

// The next byte if it comes within the escape-sequence pause, else EndOfData.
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

// After an Esc: true when it began a key's sequence (ESC [ ... final, ESC O x), which is
// then consumed; false for a lone Esc, which clears the line.
bool SkipEscapeSequence() {
    int next = ReadTerminalByteSoon();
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

} // namespace

// One byte typed on the terminal; true when it ended the line.
bool TerminalByte(LineEdit& line, int byte) {
    switch (byte) {
    case '\r':
    case '\n':
        EndLine(line);
        return true;
    case CtrlC:
        Interrupted();
    case 0x7F:
    case 0x08:
        DeleteLast(line);
        return false;
    case Esc:
        if (!SkipEscapeSequence()) ClearLine(line);
        return false;
    default:
        if (byte >= 0x20) AddByte(line, static_cast<unsigned char>(byte));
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

std::string EditLine(std::string (*read)(LineEdit& line, bool terminal), bool echoAlways) {
    LineEdit line;
    line.Utf8 = ConsoleUtf8();
    bool terminal = EnterRawMode();
    line.Echo = terminal || echoAlways;
    try {
        std::string text = read(line, terminal);
        RestoreTerminal();
        return text;
    } catch (...) {
        RestoreTerminal();
        throw;
    }
}
