// The shortest decimal text of a double that reads back as the same double.
#pragma once

#include <string>

// What std::to_chars writes: the fewest digits that read back, the closest of them to the
// value, in the shorter of the fixed and the exponent forms (fixed on a tie).
std::string DoubleText(double value);
// The same text found with printf and strtod, for a standard library without a shortest
// to_chars for doubles (the WebAssembly one); DoubleText uses it there.
std::string DoubleTextByPrintf(double value);
