// The picture as cells on the Linux console, in the picture's own colours.
#pragma once

#include <cstdint>
#include <string>

// Puts the console's palette back to its default.
extern const char LinuxPaletteReset[];

// Writes halves (cols x 2*rows colour indices, as for AppendCells) at row top, column left
// (both from 1): first the console's palette set to the picture's colours (palette[16]), then
// the cells. Only the console's first eight colours can be backgrounds there, and a bright
// foreground is a bold one, so each cell gets a background among the first eight.
void AppendLinuxCells(std::string& out, const uint8_t* halves, int cols, int rows,
                      const uint8_t (*palette)[3], int top, int left);
