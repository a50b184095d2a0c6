// Fitting the framebuffer's colour indices to the resolution the terminal can show.
#pragma once

#include <cstdint>
#include <vector>

// Scales src (srcW x srcH indices, row-major) to dstW x dstH. Enlarging repeats pixels;
// shrinking gives each target pixel the rarest colour of its source box, index 0 (the
// background) only where nothing else is, so that one-pixel lines survive the shrink.
std::vector<uint8_t> ResampleIndices(const uint8_t* src, int srcW, int srcH, int dstW, int dstH);
