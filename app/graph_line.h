// Reading a typed line while the picture is shown.
#pragma once

#include "line_edit.h"

#include <string>

struct LineEdit;

// Reads one line as ReadLine does, but while the graphics are on the display's keys count
// too, echoed on the console; closing the window ends the line. With the graphics off it is
// ReadLine. Ctrl-C, typed or pressed in the window, ends the run with 255. The line is echoed
// by echo (with the graphics off, as ReadLine echoes).
std::string ReadGraphLine(EchoRule echo = EchoAlways);
// The display went away while the picture waited: the line's end echoed, the run ends with
// GraphicsFailed and one line on the standard error. Closing the window is no such end.
[[noreturn]] void DisplayLost(LineEdit& line);
