// The picture as one sixel image in its own colours.
#pragma once

#include <cstdint>
#include <string>

// Appends pixels (width x height colour indices, at the size to be shown) as a sixel image
// whose colour registers hold exactly the palette[16] entries the pixels use. Rows past the
// height in the last six-row band stay transparent. False, with nothing appended, when the
// pixels use more colours than registers.
bool AppendSixel(std::string& out, const uint8_t* pixels, int width, int height,
                 const uint8_t (*palette)[3], int registers);
