#include "turn.h"

#include "console.h"
#include "display.h"
#include "files.h"
#include "graph.h"
#include "line_edit.h"
#include "picture.h"
#include "runerror.h"
#include "steps.h"
#include "view.h"

#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr double TurnStep = 15;
constexpr double ZoomStep = 1.25;
double StartAzimuth, StartElevation;
bool RedrawLabels;

std::string Shown(double degrees) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", degrees);
    return text;
}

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
    switch (key) {
    case 'L':
    case 'R': {
        // Kept within -180 ... 180, which --view takes for the same view.
        double azimuth = ViewAzimuth + (key == 'R' ? TurnStep : -TurnStep);
        if (azimuth > 180) azimuth -= 360;
        if (azimuth <= -180) azimuth += 360;
        ViewAzimuth = azimuth;
        break;
    }
    case 'U':
    case 'D':
        ViewElevation =
            std::fmax(-90, std::fmin(90, ViewElevation + (key == 'U' ? TurnStep : -TurnStep)));
        break;
    case '+':
    case '=':
        ViewZoom *= ZoomStep;
        break;
    case '-':
        ViewZoom /= ZoomStep;
        break;
    case '0':
        ViewAzimuth = StartAzimuth;
        ViewElevation = StartElevation;
        ViewZoom = 1;
        break;
    default:
        return;
    }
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

std::string ViewAnglesText() {
    return Shown(ViewAzimuth) + "," + Shown(ViewElevation);
}

void TurnUntilEnter(bool labels) {
    StartAzimuth = ViewAzimuth;
    StartElevation = ViewElevation;
    RedrawLabels = labels;
    if (!GraphActive()) {
        ReadLine();
        return;
    }
    EditLine(TurnLine, true);
}
