// The system's reasons for a failed open, read or write, in Russian.
#pragma once

#include <string>

// The reason for the system's error number error, in a few Russian words (no full stop): the
// ones a model file, the console or a driver file meets, the rest by number.
std::string SystemText(int error);
