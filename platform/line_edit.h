// The line editor's pieces, for the readers of a typed line: the text console's own and the
// graphics phase's, which also takes the display's keys.
#pragma once

#include <string>

// The line being typed. Characters are counted, not bytes: in UTF-8 a character's
// continuation bytes go with it, kept or dropped together.
struct LineEdit {
    std::string Text;
    size_t Chars = 0;
    bool LastKept = true;
    bool Echo = false;
    bool Utf8 = true;
    // The echo keeps to the cursor's row, redrawn whole on each change, for a picture around it.
    bool Row = false;
};

// Adds one byte, echoed when the line echoes; only past the longest path (PATH_MAX bytes),
// which no file has, is a byte dropped.
void AddByte(LineEdit& line, unsigned char byte);
// Removes the last character, echoing its erasure.
void DeleteLast(LineEdit& line);
// Removes every character, echoing their erasure.
void ClearLine(LineEdit& line);
// Echoes the line end.
void EndLine(LineEdit& line);
// Echoes the whole line again, where what the console showed was drawn over.
void ShowLineAgain(LineEdit& line);
// After the program was stopped and continued: the line being read shown again.
void ShowLineIfTakenAgain();
// Ctrl-C: echoes it and ends the run with 255.
[[noreturn]] void Interrupted();

// Ctrl-D: typed on an empty line, the end of typing, as a terminal in line mode takes it. The
// text console's reader takes it as the end of the input; a wait for Enter, as Enter.
constexpr int CtrlD = 0x04;

// True when a byte of the terminal is already taken and waiting, so no read would block.
bool TerminalHasByte();
// The next byte typed on the terminal, or EndOfData; a failed read raises a run-time error.
int ReadTerminalByte();
// The next byte typed on the terminal if it comes within the pause that holds a key's escape
// sequence together, else EndOfData.
int ReadTerminalByteSoon();
// True when byte is the terminal's suspend character (Ctrl-Z), which raw mode reads as a byte:
// the program has then been stopped as the terminal would stop it, and continued.
bool SuspendTyped(int byte);
// Edits the line with one byte typed on the terminal; true when it ended the line (Enter, or
// Ctrl-D on an empty line).
bool TerminalByte(LineEdit& line, int byte);
// Edits the line with one byte of piped input, already peeked (not consumed); true when it
// ended the line. mayWait allows waiting to see whether an LF follows a CR.
bool PipedByte(LineEdit& line, int byte, bool mayWait);

// Where a line being read is echoed: when it is typed on a terminal; always; or only when it
// is typed on a terminal and the standard output is a terminal too (never into data).
enum EchoRule { EchoTyped, EchoAlways, EchoToTerminal };

// Reads one line with read(line, terminal): the standard input in raw mode for the time of it
// when it is a terminal (terminal is then true), put back on every way out; echoed by echo.
std::string EditLine(std::string (*read)(LineEdit& line, bool terminal), EchoRule echo);
