// Turning the picture into what the terminal prints, with the terminal's own capabilities.
#pragma once

#include <cstdint>
#include <string>

struct TerminalSize {
    int Cols, Rows;            // in character cells
    int CellWidth, CellHeight; // in pixels, 0 when the terminal does not tell
};

// Learns from the environment what the terminal can do; false when it cannot show a picture.
bool StartRenderer();
void StopRenderer();

// The escape text that draws the picture (indices[width*height] through palette[16]) fitted,
// with its shape kept, into the terminal's rows above the last one.
std::string RenderPicture(const uint8_t* indices, int width, int height,
                          const uint8_t (*palette)[3], const TerminalSize& size);
