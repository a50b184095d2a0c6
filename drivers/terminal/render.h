// Turning the picture into what the terminal prints, in the best way the terminal has.
#pragma once

#include "probe.h"

#include <cstdint>
#include <string>

struct TerminalSize {
    int Cols, Rows;            // in character cells
    int CellWidth, CellHeight; // in pixels, 0 when the terminal does not tell
};

// The escape text that draws the picture (indices[width*height] through palette[16]) fitted,
// with its shape kept, into the terminal's rows above the last one. The cell size the terminal
// answered wins over the one its size in pixels gives; with neither (or none believable: above
// 64 x 128 pixels), cells of 10 x 20 pixels.
std::string RenderPicture(const uint8_t* indices, int width, int height,
                          const uint8_t (*palette)[3], const TerminalSize& size,
                          const TerminalTraits& traits);
