// The final wait: a line typed on the console or in the display, while the picture is shown.
#include "graph_line.h"

#include "console.h"
#include "display.h"
#include "files.h"
#include "line_edit.h"
#include "report.h"
#include "runerror.h"

#include <unistd.h>

namespace {

bool TypedByte(LineEdit& line, int byte) {
    return byte == EndOfData || TerminalByte(line, byte);
}

void TypedKey(LineEdit& line, const GraphKey& key) {
    switch (key.Kind) {
    case KeyChar:
        if ((static_cast<unsigned char>(key.Char) >= 0x20 && key.Char != 0x7F) || key.Char == '\t')
            AddByte(line, static_cast<unsigned char>(key.Char));
        break;
    case KeyBackspace:
        DeleteLast(line);
        break;
    case KeyEscape:
        ClearLine(line);
        break;
    default: // an arrow moves nothing in a typed line
        break;
    }
}

const GraphLineKeys TypedLine = {nullptr, TypedByte, TypedKey};

std::string GraphLine(LineEdit& line, bool terminal) {
    return WaitGraphLine(line, terminal, TypedLine);
}

} // namespace

std::string WaitGraphLine(LineEdit& line, bool terminal, const GraphLineKeys& keys) {
    ByteReader& reader = StdinReader();
    line.Row = line.Echo && GraphOnConsole();
    if (keys.Start != nullptr) keys.Start(line);
    for (;;) {
        ShowLineIfTakenAgain();
        if (terminal && TerminalHasByte()) {
            if (keys.TerminalByte(line, ReadTerminalByte())) return line.Text;
            continue;
        }
        if (!terminal && BufferedBytes(reader)) {
            if (PipedByte(line, PeekByte(reader, SiteConsoleRead), false)) return line.Text;
            continue;
        }
        // A pipe at its end has nothing more to give: from then on only the display.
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
        case KeyRedraw:
            ShowLineAgain(line);
            break;
        case KeyConsole:
            if (terminal) {
                if (keys.TerminalByte(line, ReadTerminalByte())) return line.Text;
            } else {
                // Readable: this fills the buffer, or finds the end, without waiting.
                PeekByte(reader, SiteConsoleRead);
            }
            break;
        case KeyChar:
        case KeyArrow:
        case KeyBackspace:
        case KeyEscape:
            keys.DisplayKey(line, key);
            break;
        }
    }
}

[[noreturn]] void DisplayLost(LineEdit& line) {
    // The picture is gone with its display: the run cannot end the way it was meant to.
    EndLine(line);
    throw QuietExit{ExitFailed, "Соединение с дисплеем потеряно."};
}

std::string ReadGraphLine(EchoRule echo) {
    if (!GraphActive()) return ReadLine();
    return EditLine(GraphLine, echo);
}
