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

// The run the display's keys turn, and whether its labels are drawn again. Process state: the
// keys reach these callbacks through the one display that is open, which shows one run.
struct Turning {
    Run* Shown = nullptr;
    bool Labels = false;
} Turned;

// The title, or the echo row where the typed line would be, once the picture is shown: a
// terminal's picture may clear its screen.
void ShowAngles(LineEdit& line) {
    PresentGraph();
    const std::string text = ViewAnglesText(*Turned.Shown);
    SetGraphCaption(text.c_str());
    ClearLine(line);
    for (char c : text) AddByte(line, static_cast<unsigned char>(c));
}

void Turn(LineEdit& line, char key) {
    if (!TurnView(*Turned.Shown, key)) return;
    RedrawModel(*Turned.Shown, Turned.Labels);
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
    if (byte == EndOfData || byte == '\r' || byte == '\n' || byte == CtrlD) {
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

void TurnKey(LineEdit& line, const GraphKey& key) {
    if (key.Kind == KeyChar || key.Kind == KeyArrow) Turn(line, key.Char);
}

const GraphLineKeys TurnKeys = {ShowAngles, TerminalKey, TurnKey};

std::string TurnLine(LineEdit& line, bool terminal) {
    return WaitGraphLine(line, terminal, TurnKeys);
}

} // namespace

void TurnUntilEnter(Run& run, bool labels) {
    Turned = {&run, labels};
    if (!GraphActive()) {
        ReadLine();
        return;
    }
    EditLine(TurnLine, EchoAlways);
}
