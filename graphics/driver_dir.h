// Finding a driver file from the directory the program names, and the other folders installed
// beside the program.
#pragma once

#include <string>
#include <vector>

// "c:\bp\bgi" with or without the trailing backslash, in any case.
bool IsProgramDriverDir(const std::string& dir);
// <prefix>/lib/polysection/bgi/, where <prefix> holds the folder of the running program.
std::string ProgramDriverDir();
// The paths to try, in order: the named directory (resolved), then the current directory.
std::vector<std::string> DriverCandidates(const std::string& dir, const std::string& file);
