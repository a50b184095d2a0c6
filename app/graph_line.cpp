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

// Keys come from the display, and the console's bytes still count.
std::string GraphLine(LineEdit& line, bool terminal) {
    ByteReader& reader = StdinReader();
    line.Row = line.Echo && GraphOnConsole();
    for (;;) {
        ShowLineIfTakenAgain();
        if (terminal && TerminalHasByte()) {
            if (TerminalByte(line, ReadTerminalByte())) return line.Text;
            continue;
        }
        if (!terminal && BufferedBytes(reader)) {
            if (PipedByte(line, PeekByte(reader, SiteConsoleRead), false)) return line.Text;
            continue;
        }
        // A pipe at its end has nothing more to give: from then on only the display.
        int consoleFd = terminal || !reader.AtEnd ? STDIN_FILENO : -1;
        GraphKey key = WaitGraphKey(consoleFd);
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
            if ((static_cast<unsigned char>(key.Char) >= 0x20 && key.Char != 0x7F) ||
                key.Char == '\t')
                AddByte(line, static_cast<unsigned char>(key.Char));
            break;
        case KeyBackspace:
            DeleteLast(line);
            break;
        case KeyEscape:
            ClearLine(line);
            break;
        case KeyRedraw:
            ShowLineAgain(line);
            break;
        case KeyArrow: // moves nothing in a typed line
            break;
        case KeyConsole:
            if (terminal) {
                int byte = ReadTerminalByte();
                if (byte == EndOfData || TerminalByte(line, byte)) return line.Text;
            } else {
                // Readable: this fills the buffer, or finds the end, without waiting.
                PeekByte(reader, SiteConsoleRead);
            }
            break;
        }
    }
}

} // namespace

[[noreturn]] void DisplayLost(LineEdit& line) {
    // The picture is gone with its display: the run cannot end the way it was meant to.
    EndLine(line);
    throw QuietExit{GraphicsFailed, "Соединение с дисплеем потеряно."};
}

std::string ReadGraphLine(EchoRule echo) {
    if (!GraphActive()) return ReadLine();
    return EditLine(GraphLine, echo);
}
