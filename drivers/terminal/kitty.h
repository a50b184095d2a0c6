// The picture through kitty's graphics commands: a small PNG, scaled by the terminal.
#pragma once

#include <cstdint>
#include <string>

// The image's number in the terminal, to replace and to delete it.
constexpr uint32_t KittyImageId = 4077;

// Appends indices (width x height) through palette[16] as one PNG image from the cursor, which
// does not move: stretched over cols x rows cells, or with both 0 shown pixel for pixel. The
// terminal sends no answer.
void AppendKitty(std::string& out, const uint8_t* indices, int width, int height,
                 const uint8_t (*palette)[3], int cols, int rows);

// The command that deletes the image and its data.
const char* KittyDelete();
