// The picture as coloured character cells, each showing its upper and its lower half.
#pragma once

#include "probe.h"

#include <cstdint>
#include <string>

// Writes halves (cols x 2*rows colour indices, row-major, two rows of halves per cell row)
// through palette[16] at the screen's row top, column left (both from 1), in the colour depth
// the terminal has.
void AppendCells(std::string& out, const uint8_t* halves, int cols, int rows,
                 const uint8_t (*palette)[3], ColourDepth depth, int top, int left);
