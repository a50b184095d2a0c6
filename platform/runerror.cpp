/*
 * Throws run-time errors and formats their report line.
 */
#include "runerror.h"

#include <cstdio>

void RunError(int code, uint16_t site) { throw RuntimeError{code, site}; }

std::string FormatRunError(const RuntimeError& error) {
    char text[64];
    // Only the code's low byte is shown: 256 would print 000.
    std::snprintf(text, sizeof text, "Runtime error %03d at 0000:%04X.\r\n", error.Code & 0xFF,
                  static_cast<unsigned>(error.Site));
    return text;
}
