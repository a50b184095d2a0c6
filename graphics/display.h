// Showing the surface: a display driver loaded at run time, why it could not start, and the
// keys it reports while the picture is shown.
#pragma once

#include "graph.h"

#include <cstdint>
#include <string>
#include <vector>

// Driver ids for InitGraph, and what detection reports back.
constexpr int16_t Detect = 0;
constexpr int16_t VGA = 9;
constexpr int16_t VGAHi = 2;

// GraphResult codes of InitGraph, besides grOk and grError.
constexpr int16_t grNotDetected = -2;
constexpr int16_t grFileNotFound = -3;
constexpr int16_t grInvalidDriver = -4;
constexpr int16_t grNoLoadMem = -5;

// Detects the display, loads its driver from the directory (the program's own constant
// "c:\bp\bgi\" stands for the installed driver directory; any other text is a host path),
// then from the current directory. The result is left for GraphResult; CloseGraph closes it.
void InitGraph(int16_t& graphDriver, int16_t& graphMode, const std::string& pathToDriver);

// After a failed InitGraph: the driver file that was looked for last (empty if none), and
// every path looked for, in order, for the adapter whose failure is reported.
const std::string& GraphDriverFile();
const std::vector<std::string>& GraphDriverPaths();
// For each of those paths: 0 when nothing is there, else the type (the S_IFMT bits of its
// mode) of what is there but is no file, a directory or a FIFO say, and was passed over.
const std::vector<unsigned>& GraphDriverPathTypes();
// After InitGraph failed with grInvalidDriver: why the file was refused.
enum DriverFileFault {
    FaultContents,    // not a driver: not loadable, no entry point, another interface version
    FaultUnreadable,  // it cannot be opened for reading
    FaultPermissions, // someone other than root and the user may change it, or owns it
};
DriverFileFault GraphDriverFault();
// With FaultUnreadable: the system's error number from opening the file.
int GraphDriverOpenError();
// After a failed InitGraph: what the driver whose failure is reported said failed (empty if
// it said nothing).
const std::string& GraphDriverFailure();

// Key events from the display while the graphics are on.
enum GraphKeyKind {
    KeyChar,
    KeyEnter,
    KeyBackspace,
    KeyEscape,
    KeyInterrupt,
    KeyClose,
    KeyConsole,
    KeyRedraw, // the display was drawn anew: what the console echoed on it is gone
    KeyArrow, // an arrow key: Char is 'L', 'R', 'U' or 'D'
    KeyLost   // the connection to the display is gone
};
struct GraphKey {
    GraphKeyKind Kind;
    char Char; // for KeyChar: the byte typed
};
// Blocks until the display reports a key or the window is closed, or until consoleFd
// (-1 for none) becomes readable, which returns KeyConsole. Never spins.
GraphKey WaitGraphKey(int consoleFd);
// True while the display is drawn on the terminal of the standard output itself, where the
// console's echo must keep to its row.
bool GraphOnConsole();
// Shows text after the program's name in the display's title, where it has one; true when it
// has.
bool SetGraphCaption(const char* text);
// Shows the finished picture now, as the next wait for a key would, when it changed.
void PresentGraph();
