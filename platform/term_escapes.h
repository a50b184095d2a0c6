// Whether the terminal takes escape sequences, by its name: the one rule for the console's
// cleared screen and for the terminal driver's picture.
#pragma once

#include <cstdlib>
#include <cstring>

// False where TERM is unset, empty or "dumb": such a terminal moves no cursor and shows no
// colour, and an escape sequence would show as the bytes it is.
inline bool TermTakesEscapes() {
    const char* term = std::getenv("TERM");
    return term != nullptr && *term != 0 && std::strcmp(term, "dumb") != 0;
}
