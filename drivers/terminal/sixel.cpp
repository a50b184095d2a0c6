// Sixel: six pixel rows per band, one pass per colour over a band, runs counted.
#include "sixel.h"

#include <vector>

namespace {

void AppendRun(std::string& out, char sixel, int count) {
    if (count >= 4) {
        out += '!';
        out += std::to_string(count);
        out += sixel;
    } else {
        out.append(static_cast<size_t>(count), sixel);
    }
}

// A colour component 0..255 as the percentage the registers take, rounded.
int Percent(uint8_t v) {
    return (v * 100 + 127) / 255;
}

} // namespace

bool AppendSixel(std::string& out, const uint8_t* pixels, int width, int height,
                 const uint8_t (*palette)[3], int registers) {
    int reg[16];
    int used = 0;
    bool seen[16] = {};
    for (size_t k = 0; k < static_cast<size_t>(width) * height; ++k) seen[pixels[k] & 15] = true;
    for (int c = 0; c < 16; ++c) reg[c] = seen[c] ? used++ : -1;
    if (used > registers) return false;

    // Square pixels (9), unset ones left as they are (1), and the raster size stated: the
    // terminal then neither stretches the image nor fills its padding rows.
    out += "\x1bP9;1;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
    for (int c = 0; c < 16; ++c) {
        if (reg[c] < 0) continue;
        out += '#';
        out += std::to_string(reg[c]);
        out += ";2";
        for (int k = 0; k < 3; ++k) {
            out += ';';
            out += std::to_string(Percent(palette[c][k]));
        }
    }
    std::vector<uint8_t> bits(static_cast<size_t>(16) * width);
    for (int y0 = 0; y0 < height; y0 += 6) {
        bool inBand[16] = {};
        for (int c = 0; c < 16; ++c)
            if (reg[c] >= 0) std::fill_n(bits.begin() + static_cast<size_t>(c) * width, width, 0);
        for (int r = 0; r < 6 && y0 + r < height; ++r) {
            const uint8_t* row = pixels + static_cast<size_t>(y0 + r) * width;
            uint8_t bit = static_cast<uint8_t>(1u << r);
            for (int x = 0; x < width; ++x) {
                int c = row[x] & 15;
                bits[static_cast<size_t>(c) * width + x] |= bit;
                inBand[c] = true;
            }
        }
        bool first = true;
        for (int c = 0; c < 16; ++c) {
            if (!inBand[c]) continue;
            if (!first) out += '$'; // back to the band's start for the next colour
            first = false;
            out += '#';
            out += std::to_string(reg[c]);
            const uint8_t* b = bits.data() + static_cast<size_t>(c) * width;
            int end = width;
            while (end > 0 && b[end - 1] == 0) --end; // nothing to say after the last pixel
            int x = 0;
            while (x < end) {
                int run = 1;
                while (x + run < end && b[x + run] == b[x]) ++run;
                AppendRun(out, static_cast<char>(63 + b[x]), run);
                x += run;
            }
        }
        if (y0 + 6 < height) out += '-';
    }
    out += "\x1b\\";
    return true;
}
