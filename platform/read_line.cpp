// Reading a typed line in the text phase: a terminal with echo and editing, a pipe or file as
// plain lines.
#include "console.h"
#include "files.h"
#include "line_edit.h"
#include "runerror.h"

namespace {

std::string ReadPipedLine(LineEdit& line) {
    ByteReader& reader = StdinReader();
    for (;;) {
        int byte = PeekByte(reader, SiteConsoleRead);
        if (byte == EndOfData || PipedByte(line, byte, true)) return line.Text;
    }
}

std::string ReadTerminalLine(LineEdit& line) {
    for (;;) {
        int byte = ReadTerminalByte();
        if (byte == EndOfData) return line.Text;
        // The input ends here as a closed one does: a model read from it finds it at its end.
        if (byte == CtrlD && line.Text.empty()) {
            StdinReader().AtEnd = true;
            return line.Text;
        }
        if (TerminalByte(line, byte)) return line.Text;
    }
}

std::string ReadTextLine(LineEdit& line, bool terminal) {
    return terminal ? ReadTerminalLine(line) : ReadPipedLine(line);
}

} // namespace

std::string ReadLine() {
    return EditLine(ReadTextLine, EchoTyped);
}
