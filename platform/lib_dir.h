// Where the program's own files are installed, found from the running program's path.
#pragma once

#include <string>

// <prefix>/lib/polysection/, where <prefix> holds the folder of the running program: its
// modules; empty when the program's own path is not known.
std::string ProgramLibDir();
// <prefix>/share/polysection/examples, where the example models are installed beside the
// running program; empty when the program's own path is not known.
std::string ProgramExamplesDir();
