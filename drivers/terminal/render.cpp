// Where the picture goes on the screen and at what size, for each way of showing it.
#include "render.h"
#include "cells.h"
#include "kitty.h"
#include "linux_console.h"
#include "resample.h"
#include "sixel.h"

#include <algorithm>
#include <vector>

namespace {

std::string Cursor(int row, int col) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

// No screen is wider or taller: a terminal that claims more (its cells, its window) is not
// believed, and the fitted picture stays within tens of megabytes.
constexpr int64_t LargestImage = 8192;

int CeilDiv(int a, int b) {
    return (a + b - 1) / b;
}

// An image's size for an area of maxW x maxH pixels. The largest whole multiple of the
// picture that fits, so that every pixel is repeated alike; where the picture itself does not
// fit, the largest of its shape, shrunk by the rarest colour. bands: the height in whole
// six-row bands (sixel) still inside the area.
void ImageSize(int width, int height, int maxW, int maxH, bool bands, int& w, int& h) {
    int band = bands ? 6 : 1;
    for (int scale = std::min(maxW / width, maxH / height); scale >= 1; --scale) {
        w = width * scale;
        h = height * scale;
        if (CeilDiv(h, band) * band <= maxH) return;
    }
    w = std::min(maxW, static_cast<int>(static_cast<int64_t>(maxH) * width / height));
    h = static_cast<int>(static_cast<int64_t>(w) * height / width);
    if (CeilDiv(h, band) * band > maxH) {
        h = maxH / band * band;
        w = static_cast<int>(static_cast<int64_t>(h) * width / height);
    }
    w = std::max(w, 1);
    h = std::max(h, 1);
}

// The cells that the picture covers at scale (screen pixels per picture pixel), within the
// area's cols x rows.
void CellGrid(int width, int height, double scale, int cellW, int cellH, int areaCols, int areaRows,
              int& cols, int& rows) {
    cols = std::clamp(static_cast<int>(width * scale / cellW + 0.5), 1, areaCols);
    rows = std::clamp(static_cast<int>(height * scale / cellH + 0.5), 1, areaRows);
}

} // namespace

std::string RenderPicture(const uint8_t* indices, int width, int height,
                          const uint8_t (*palette)[3], const TerminalSize& size,
                          const TerminalTraits& traits) {
    int cellW = 10, cellH = 20;
    bool cellKnown = true;
    if (BelievableCell(traits.CellWidth, traits.CellHeight)) {
        cellW = traits.CellWidth;
        cellH = traits.CellHeight;
    } else if (BelievableCell(size.CellWidth, size.CellHeight)) {
        cellW = size.CellWidth;
        cellH = size.CellHeight;
    } else {
        cellKnown = false;
    }
    // The last row stays free for the keys the console echoes.
    int areaCols = std::max(1, size.Cols);
    int areaRows = std::max(1, size.Rows - 1);
    int64_t areaW = static_cast<int64_t>(areaCols) * cellW;
    int64_t areaH = static_cast<int64_t>(areaRows) * cellH;
    std::string out;

    if (traits.Graphics == GraphicsKind::Sixel) {
        int maxW = static_cast<int>(std::min(areaW, LargestImage));
        int maxH = static_cast<int>(std::min(areaH, LargestImage));
        if (traits.SixelMaxWidth > 0) maxW = std::min(maxW, traits.SixelMaxWidth);
        if (traits.SixelMaxHeight > 0) maxH = std::min(maxH, traits.SixelMaxHeight);
        int w, h;
        ImageSize(width, height, maxW, std::max(maxH, 6), true, w, h);
        std::vector<uint8_t> fitted = ResampleIndices(indices, width, height, w, h);
        int top = 1 + std::max(0, areaRows - CeilDiv(CeilDiv(h, 6) * 6, cellH)) / 2;
        int left = 1 + std::max(0, areaCols - CeilDiv(w, cellW)) / 2;
        out = Cursor(top, left);
        int registers = traits.SixelRegisters > 0 ? traits.SixelRegisters : 16;
        if (AppendSixel(out, fitted.data(), w, h, palette, registers)) return out;
        out.clear(); // too few registers for the colours: cells show them all
    }

    if (traits.Graphics == GraphicsKind::Kitty && cellKnown) {
        // At the size it is shown, so that kitty scales nothing: shrinking would drop pixels
        // of one-pixel lines.
        int w, h;
        ImageSize(width, height, static_cast<int>(std::min(areaW, LargestImage)),
                  static_cast<int>(std::min(areaH, LargestImage)), false, w, h);
        int top = 1 + std::max(0, areaRows - CeilDiv(h, cellH)) / 2;
        int left = 1 + std::max(0, areaCols - CeilDiv(w, cellW)) / 2;
        out = Cursor(top, left);
        if (w == width && h == height) {
            AppendKitty(out, indices, width, height, palette, 0, 0);
        } else {
            std::vector<uint8_t> fitted = ResampleIndices(indices, width, height, w, h);
            AppendKitty(out, fitted.data(), w, h, palette, 0, 0);
        }
        return out;
    }

    // Cells (and, with no cell size known, kitty's image stretched over them) of the picture's
    // shape in pixels.
    double scale =
        std::min(static_cast<double>(areaW) / width, static_cast<double>(areaH) / height);
    if (traits.Graphics == GraphicsKind::Kitty) {
        int cols = 0, rows = 0;
        CellGrid(width, height, scale, cellW, cellH, areaCols, areaRows, cols, rows);
        out = Cursor(1 + (areaRows - rows) / 2, 1 + (areaCols - cols) / 2);
        AppendKitty(out, indices, width, height, palette, cols, rows);
        return out;
    }
    // Two pixels per cell, upper and lower half: a one-pixel line stays at least half a cell
    // thick, and every cell is exact in its two colours. At most a half cell per pixel, which
    // shows the picture exactly: more would only repeat pixels, and a terminal that claims
    // 65535 x 65535 cells would take gigabytes.
    scale = std::min({scale, static_cast<double>(cellW), cellH / 2.0});
    int cols = 0, rows = 0;
    CellGrid(width, height, scale, cellW, cellH, areaCols, areaRows, cols, rows);
    // Rounded up, an odd height's last half row would be more than a pixel.
    rows = std::min(rows, std::max(1, height / 2));
    int top = 1 + (areaRows - rows) / 2;
    int left = 1 + (areaCols - cols) / 2;
    std::vector<uint8_t> halves = ResampleIndices(indices, width, height, cols, rows * 2);
    if (traits.LinuxConsole)
        AppendLinuxCells(out, halves.data(), cols, rows, palette, top, left);
    else
        AppendCells(out, halves.data(), cols, rows, palette, traits.Colours, top, left);
    return out;
}
