#include "turn.h"

#include "console.h"
#include "display.h"
#include "files.h"
#include "graph.h"
#include "graph_line.h"
#include "line_edit.h"
#include "picture.h"
#include "runerror.h"
#include "steps.h"
#include "view.h"

#include <unistd.h>

namespace {

bool RedrawLabels;

// The title, or the echo row where the typed line would be, once the picture is shown: a
// terminal's picture may clear its screen.
void ShowAngles(LineEdit& line) {
    PresentGraph();
    const std::string text = ViewAnglesText();
    SetGraphCaption(text.c_str());
    ClearLine(line);
    for (char c : text) AddByte(line, static_cast<unsigned char>(c));
}

void Turn(LineEdit& line, char key) {
    if (!TurnView(key)) return;
    RedrawModel();
    if (RedrawLabels) DrawVertexLabels();
    ShowAngles(line);
}

// A key's sequence after Esc on the terminal: the arrows end in A ... D.
char TerminalArrow() {
    int next = ReadTerminalByteSoon();
    if (next != '[' && next != 'O') return 0;
    for (int byte = ReadTerminalByteSoon(); byte != EndOfData; byte = ReadTerminalByteSoon())
        if (byte >= 0x40 && byte <= 0x7E)
            return byte >= 'A' && byte <= 'D' ? "UDRL"[byte - 'A'] : 0;
    return 0;
}

// One byte typed on the terminal; true when it ended the wait.
bool TerminalKey(LineEdit& line, int byte) {
    if (SuspendTyped(byte)) return false;
    if (byte == EndOfData || byte == '\r' || byte == '\n') {
        EndLine(line);
        return true;
    }
    if (byte == 0x03) Interrupted();
    if (byte == 0x1B) {
        if (char arrow = TerminalArrow()) Turn(line, arrow);
        return false;
    }
    Turn(line, static_cast<char>(byte));
    return false;
}

std::string TurnLine(LineEdit& line, bool terminal) {
    ByteReader& reader = StdinReader();
    line.Row = line.Echo && GraphOnConsole();
    ShowAngles(line);
    for (;;) {
        ShowLineIfTakenAgain();
        if (terminal && TerminalHasByte()) {
            if (TerminalKey(line, ReadTerminalByte())) return line.Text;
            continue;
        }
        if (!terminal && BufferedBytes(reader)) {
            if (PipedByte(line, PeekByte(reader, SiteConsoleRead), false)) return line.Text;
            continue;
        }
        const int consoleFd = terminal || !reader.AtEnd ? STDIN_FILENO : -1;
        const GraphKey key = WaitGraphKey(consoleFd);
        switch (key.Kind) {
        case KeyEnter:
        case KeyClose:
            EndLine(line);
            return line.Text;
        case KeyLost:
            DisplayLost(line);
        case KeyInterrupt:
            Interrupted();
        case KeyChar:
        case KeyArrow:
            Turn(line, key.Char);
            break;
        case KeyRedraw:
            ShowLineAgain(line);
            break;
        case KeyConsole:
            if (terminal) {
                if (TerminalKey(line, ReadTerminalByte())) return line.Text;
            } else {
                PeekByte(reader, SiteConsoleRead);
            }
            break;
        case KeyBackspace:
        case KeyEscape:
            break;
        }
    }
}

} // namespace

void TurnUntilEnter(bool labels) {
    RedrawLabels = labels;
    if (!GraphActive()) {
        ReadLine();
        return;
    }
    EditLine(TurnLine, EchoAlways);
}
