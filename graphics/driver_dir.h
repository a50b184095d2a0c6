// Finding a driver file from the directory the program names, and the other folders installed
// beside the program.
#pragma once

#include <string>
#include <vector>

// "c:\bp\bgi" with or without the trailing backslash, in any case.
bool IsProgramDriverDir(const std::string& dir);
// <prefix>/lib/polysection/, where <prefix> holds the folder of the running program: its
// modules; empty when the program's own path is not known.
std::string ProgramLibDir();
// <prefix>/share/polysection/examples, where the example models are installed beside the
// running program; empty when the program's own path is not known.
std::string ProgramExamplesDir();
// <prefix>/lib/polysection/bgi/, where <prefix> holds the folder of the running program.
std::string ProgramDriverDir();
// The paths to try, in order: the named directory (resolved), then the current directory.
std::vector<std::string> DriverCandidates(const std::string& dir, const std::string& file);
