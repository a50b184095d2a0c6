// The terminal driver: shows the picture inside the terminal the program runs in, for machines
// without a window system. Alternate screen, cursor hidden while drawing, redrawn on resize.
#include "driver_abi.h"
#include "keys.h"
#include "kitty.h"
#include "linux_console.h"
#include "probe.h"
#include "render.h"
#include "term_escapes.h"
#include "typed_stop.h"
#include "write_all.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

// What Open changes and Restore puts back; Restore may run in a signal handler, also when
// the program is stopped, after which WaitKey takes the terminal again.
bool Opened = false;
volatile sig_atomic_t ScreenTaken = 0;
volatile sig_atomic_t TermiosTaken = 0;
volatile sig_atomic_t KittyShown = 0; // an image of ours is in the terminal
volatile sig_atomic_t PaletteSet = 0; // the Linux console's palette is the picture's
int OutFd = STDOUT_FILENO;
int TtyFd = -1;  // the controlling terminal, when the standard input or output is not it
int KeysFd = -1; // the terminal itself, read only when the console's input is not it
termios SavedTermios;

const char EnterScreen[] = "\x1b[?1049h\x1b[?25l\x1b[H\x1b[2J";
// Attributes off, whole screen scrolling, the picture cleared (a terminal without an
// alternate screen, GNU screen's default, would keep it under the shell's prompt), cursor
// shown, back to the main screen.
const char LeaveScreen[] = "\x1b[0m\x1b[r\x1b[H\x1b[2J\x1b[?25h\x1b[?1049l";

int ResizePipe[2] = {-1, -1};
struct sigaction SavedResizeAction;
bool ResizeHandled = false;

int Width = 0, Height = 0;
std::vector<uint8_t> Picture; // the last frame presented, for redraws
uint8_t Palette[16][3];
bool HavePicture = false;
bool CursorShown = false;

std::string PendingKeys; // bytes read from the terminal, not handed out yet

TerminalTraits Traits;
// Long enough for a terminal on this machine or a near one; a slower one is taken by its name.
constexpr int AnswerWaitMs = 50;

// A terminal that takes no more output leaves nothing to do about it.
void Write(const std::string& text) {
    WriteAll(OutFd, text.data(), text.size());
}

// A stop that gives the terminal back ends the frame: the rest would land on the shell's screen.
void WriteFrame(const std::string& frame) {
    const char* bytes = frame.data();
    size_t left = frame.size();
    while (left > 0 && ScreenTaken) {
        ssize_t n = write(OutFd, bytes, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{OutFd, POLLOUT, 0};
            poll(&p, 1, -1);
            continue;
        }
        if (n <= 0) return;
        bytes += n;
        left -= static_cast<size_t>(n);
    }
}

void OnResize(int) {
    int saved = errno;
    char byte = 0;
    ssize_t n = write(ResizePipe[1], &byte, 1);
    (void)n;
    errno = saved;
}

TerminalSize QuerySize() {
    winsize ws{};
    TerminalSize size{80, 24, 0, 0};
    if (ioctl(OutFd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        size.Cols = ws.ws_col;
        size.Rows = ws.ws_row;
        if (ws.ws_xpixel > 0 && ws.ws_ypixel > 0) {
            size.CellWidth = ws.ws_xpixel / ws.ws_col;
            size.CellHeight = ws.ws_ypixel / ws.ws_row;
        }
    }
    return size;
}

void Draw() {
    TerminalSize size = QuerySize();
    std::string out = "\x1b[?25l\x1b[0m\x1b[r\x1b[H\x1b[2J";
    CursorShown = false;
    // Clearing the screen leaves kitty's images behind; an earlier frame goes explicitly.
    if (Traits.Graphics == GraphicsKind::Kitty) {
        out.insert(0, KittyDelete());
        KittyShown = 1;
    }
    if (HavePicture) out += RenderPicture(Picture.data(), Width, Height, Palette, size, Traits);
    // The console echoes typed keys in the last row, drawing it whole each time.
    out += "\x1b[" + std::to_string(size.Rows) + ";1H";
    // Noted before it goes out: a signal in the middle of the frame finds the palette changed.
    if (HavePicture && Traits.LinuxConsole) PaletteSet = 1;
    WriteFrame(out);
}

// Asks the terminal what it can show. Keys typed meanwhile go back to the terminal's input
// when the console reads it, else to the keys handed out here.
void Ask(int inFd) {
    std::string typed;
    TerminalAnswers answers = AskTerminal(inFd, OutFd, AnswerWaitMs, typed);
    winsize ws{};
    int cols = 0, rows = 0;
    if (ioctl(OutFd, TIOCGWINSZ, &ws) == 0) cols = ws.ws_col, rows = ws.ws_row;
    Traits = CombineTraits(Traits, answers, cols, rows);
    size_t k = 0;
    if (inFd == STDIN_FILENO)
        while (k < typed.size() && ioctl(inFd, TIOCSTI, &typed[k]) == 0) ++k;
    PendingKeys.append(typed, k, std::string::npos);
}

// Why the last Open failed, for FailureText; empty when it did not.
std::string Failure;

const char* FailureText() {
    return Failure.empty() ? nullptr : Failure.c_str();
}

void ReleaseResize() {
    if (ResizeHandled) sigaction(SIGWINCH, &SavedResizeAction, nullptr);
    ResizeHandled = false;
    for (int& fd : ResizePipe) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

void Restore() {
    RestoreAfterAsk();
    if (PaletteSet) WriteAll(OutFd, LinuxPaletteReset, strlen(LinuxPaletteReset));
    PaletteSet = 0;
    if (KittyShown) {
        const char* erase = KittyDelete();
        WriteAll(OutFd, erase, strlen(erase));
    }
    KittyShown = 0;
    if (ScreenTaken) WriteAll(OutFd, LeaveScreen, sizeof LeaveScreen - 1);
    ScreenTaken = 0;
    if (TermiosTaken) tcsetattr(KeysFd, TCSANOW, &SavedTermios);
    TermiosTaken = 0;
}

void Close() {
    Restore();
    ReleaseResize();
    if (TtyFd >= 0) close(TtyFd);
    TtyFd = KeysFd = -1;
    OutFd = STDOUT_FILENO;
    Opened = false;
    Picture.clear();
    HavePicture = false;
    PendingKeys.clear();
}

void TakeKeys() {
    if (KeysFd < 0 || tcgetattr(KeysFd, &SavedTermios) != 0) return;
    termios raw = SavedTermios;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    TermiosTaken = 1;
    tcsetattr(KeysFd, TCSANOW, &raw);
}

// After a stop gave the terminal back: taken again and drawn once the program is in the
// terminal's foreground (continued in the background, it waits for the next continue).
bool TakeAgain() {
    pid_t group = tcgetpgrp(OutFd);
    if (group >= 0 && group != getpgrp()) return false;
    TakeKeys();
    WriteAll(OutFd, EnterScreen, sizeof EnterScreen - 1);
    ScreenTaken = 1;
    Draw();
    return true;
}

int32_t Open(int32_t width, int32_t height) {
    if (Opened) return DriverOk;
    Failure.clear();
    // The console reads a terminal on its standard input itself; otherwise the keys come
    // from the terminal we draw on, which is the controlling one when the standard output
    // is not a terminal either.
    bool stdinTerminal = isatty(STDIN_FILENO);
    bool stdoutTerminal = isatty(STDOUT_FILENO);
    if (!stdinTerminal || !stdoutTerminal) {
        TtyFd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (TtyFd >= 0 && !isatty(TtyFd)) {
            close(TtyFd);
            TtyFd = -1;
        }
        if (TtyFd < 0) return DriverNoDisplay;
    }
    OutFd = stdoutTerminal ? STDOUT_FILENO : TtyFd;
    KeysFd = stdinTerminal ? -1 : TtyFd;
    // A terminal is there, but one that would show every escape as its bytes.
    if (!TermTakesEscapes()) {
        const char* term = std::getenv("TERM");
        Close();
        Failure = std::string("терминал не показывает рисунков (") +
                  (term != nullptr && *term != 0 ? "TERM=dumb" : "переменная TERM не задана") +
                  "); рисунок можно записать в файл: -o рисунок.png";
        return DriverFailed;
    }
    Traits = TraitsFromEnvironment();
    Ask(stdinTerminal ? STDIN_FILENO : KeysFd);
    if (pipe2(ResizePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        Close();
        return DriverNoMemory;
    }
    struct sigaction action {};
    action.sa_handler = OnResize;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    ResizeHandled = sigaction(SIGWINCH, &action, &SavedResizeAction) == 0;

    TakeKeys();
    Width = width;
    Height = height;
    WriteAll(OutFd, EnterScreen, sizeof EnterScreen - 1);
    ScreenTaken = 1;
    Opened = true;
    return DriverOk;
}

void Present(const uint8_t* indices, const uint8_t (*palette)[3]) {
    if (!Opened) return;
    Picture.assign(indices, indices + static_cast<size_t>(Width) * Height);
    std::memcpy(Palette, palette, sizeof Palette);
    HavePicture = true;
    // Given back for a stop: drawn when taken again.
    if (ScreenTaken) Draw();
}

void DrainResizes() {
    char bytes[64];
    while (read(ResizePipe[0], bytes, sizeof bytes) > 0) {
    }
}

// The character that stops the program when typed, -1 when the terminal has none.
int SuspendByte() {
    if (!TermiosTaken || !(SavedTermios.c_lflag & ISIG)) return -1;
    cc_t c = SavedTermios.c_cc[VSUSP];
    return c == _POSIX_VDISABLE ? -1 : c;
}

void ShowCursor() {
    if (CursorShown) return;
    Write("\x1b[?25h");
    CursorShown = true;
}

DriverKeyEvent WaitKey(int32_t consoleFd) {
    if (!Opened) return {DriverKeyClose, 0};
    for (;;) {
        if (!ScreenTaken && TakeAgain()) {
            ShowCursor();
            return {DriverKeyRedraw, 0};
        }
        if (ScreenTaken) ShowCursor();
        DriverKeyEvent key;
        size_t used = 0;
        bool found =
            NextTerminalKey(PendingKeys.data(), PendingKeys.size(), used, key, SuspendByte());
        PendingKeys.erase(0, used);
        if (found && key.Kind == TerminalKeySuspend) {
            // Taken again above once continued.
            StopAsTyped();
            continue;
        }
        if (found) return key;

        pollfd fds[3];
        nfds_t n = 0;
        fds[n++] = {ResizePipe[0], POLLIN, 0};
        int consoleAt = -1, keysAt = -1;
        if (consoleFd >= 0) {
            consoleAt = static_cast<int>(n);
            fds[n++] = {consoleFd, POLLIN, 0};
        }
        if (KeysFd >= 0 && KeysFd != consoleFd) {
            keysAt = static_cast<int>(n);
            fds[n++] = {KeysFd, POLLIN, 0};
        }
        if (consoleAt < 0 && keysAt < 0) return {DriverKeyClose, 0};
        if (poll(fds, n, -1) < 0) {
            if (errno == EINTR) continue;
            return {DriverKeyClose, 0};
        }
        if (fds[0].revents != 0) {
            DrainResizes();
            if (ScreenTaken) {
                Draw();
                ShowCursor();
                return {DriverKeyRedraw, 0};
            }
        }
        // The console reads its own bytes; we only say that there are some.
        if (consoleAt >= 0 && fds[consoleAt].revents != 0) return {DriverKeyConsole, 0};
        if (keysAt >= 0 && fds[keysAt].revents != 0) {
            char bytes[256];
            ssize_t got = read(KeysFd, bytes, sizeof bytes);
            if (got > 0) {
                PendingKeys.append(bytes, static_cast<size_t>(got));
            } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                // The terminal has gone away: nothing more will be typed.
                return {DriverKeyClose, 0};
            }
        }
    }
}

const DisplayDriver Driver = {
    POLYSECTION_DRIVER_ABI_VERSION,
    "TERMINAL",
    Open,
    Present,
    WaitKey,
    Close,
    Restore,
    FailureText,
    nullptr, // no title: the program writes on the echo row
};

} // namespace

extern "C" __attribute__((visibility("default"))) const DisplayDriver*
PolysectionDisplayDriver(uint32_t abiVersion) {
    return abiVersion == POLYSECTION_DRIVER_ABI_VERSION ? &Driver : nullptr;
}
