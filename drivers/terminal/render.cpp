// Drawing through chafa: the canvas mode from what the detected terminal has sequences for.
#include "render.h"
#include "resample.h"

#include <chafa.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

ChafaTermInfo* TermInfo = nullptr;
ChafaPixelMode PixelMode = CHAFA_PIXEL_MODE_SYMBOLS;
ChafaCanvasMode CanvasMode = CHAFA_CANVAS_MODE_INDEXED_16;

bool Have(ChafaTermSeq seq) {
    return chafa_term_info_have_seq(TermInfo, seq);
}

// Where the terminal hides its cell size, a common one; only the shape matters for symbols.
void CellGeometry(const TerminalSize& size, int& cellW, int& cellH) {
    cellW = size.CellWidth > 0 ? size.CellWidth : 10;
    cellH = size.CellHeight > 0 ? size.CellHeight : 20;
}

std::string Cursor(int row, int col) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

} // namespace

bool StartRenderer() {
    StopRenderer();
    gchar** env = g_get_environ();
    TermInfo = chafa_term_db_detect(chafa_term_db_get_default(), env);
    g_strfreev(env);
    if (TermInfo == nullptr) return false;

    if (Have(CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) {
        PixelMode = CHAFA_PIXEL_MODE_KITTY;
    } else if (Have(CHAFA_TERM_SEQ_BEGIN_SIXELS)) {
        PixelMode = CHAFA_PIXEL_MODE_SIXELS;
    } else {
        PixelMode = CHAFA_PIXEL_MODE_SYMBOLS;
    }
    // A canvas mode whose colour sequence the terminal lacks would print no colour at all.
    if (Have(CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT)) {
        CanvasMode = CHAFA_CANVAS_MODE_TRUECOLOR;
    } else if (Have(CHAFA_TERM_SEQ_SET_COLOR_FGBG_256)) {
        // Not the first 16: their shades are the terminal theme's, not ours.
        CanvasMode = CHAFA_CANVAS_MODE_INDEXED_240;
    } else if (Have(CHAFA_TERM_SEQ_SET_COLOR_FGBG_16)) {
        CanvasMode = CHAFA_CANVAS_MODE_INDEXED_16;
    } else if (PixelMode == CHAFA_PIXEL_MODE_SYMBOLS) {
        StopRenderer();
        return false;
    }
    return true;
}

void StopRenderer() {
    if (TermInfo != nullptr) chafa_term_info_unref(TermInfo);
    TermInfo = nullptr;
}

std::string RenderPicture(const uint8_t* indices, int width, int height,
                          const uint8_t (*palette)[3], const TerminalSize& size) {
    if (TermInfo == nullptr) return {};
    int cellW, cellH;
    CellGeometry(size, cellW, cellH);
    // The last row stays free for the keys the console echoes.
    int areaCols = std::max(1, size.Cols);
    int areaRows = std::max(1, size.Rows - 1);
    int cols = areaCols, rows = areaRows;
    chafa_calc_canvas_geometry(width, height, &cols, &rows,
                               static_cast<float>(cellW) / static_cast<float>(cellH), TRUE, FALSE);
    cols = std::clamp(cols, 1, areaCols);
    rows = std::clamp(rows, 1, areaRows);

    // Chafa works on 8 x 8 pixels per symbol cell; images get the cells' real pixels.
    bool symbols = PixelMode == CHAFA_PIXEL_MODE_SYMBOLS;
    int pixW = cols * (symbols ? 8 : cellW);
    int pixH = rows * (symbols ? 8 : cellH);
    std::vector<uint8_t> fitted;
    if (symbols) {
        // Two square pixels per cell, upper and lower half: every cell is then exact in its
        // two colours, and a one-pixel line stays at least half a cell thick.
        std::vector<uint8_t> halves = ResampleIndices(indices, width, height, cols, rows * 2);
        fitted = ResampleIndices(halves.data(), cols, rows * 2, pixW, pixH);
    } else {
        fitted = ResampleIndices(indices, width, height, pixW, pixH);
    }
    std::vector<uint8_t> rgba(fitted.size() * 4);
    for (size_t k = 0; k < fitted.size(); ++k) {
        const uint8_t* rgb = palette[fitted[k] & 15];
        rgba[4 * k] = rgb[0];
        rgba[4 * k + 1] = rgb[1];
        rgba[4 * k + 2] = rgb[2];
        rgba[4 * k + 3] = 255;
    }

    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, cols, rows);
    chafa_canvas_config_set_cell_geometry(config, cellW, cellH);
    chafa_canvas_config_set_pixel_mode(config, PixelMode);
    chafa_canvas_config_set_canvas_mode(config, CanvasMode);
    chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
    chafa_canvas_config_set_color_extractor(config, CHAFA_COLOR_EXTRACTOR_MEDIAN);
    chafa_canvas_config_set_work_factor(config, 1.0f);
    ChafaSymbolMap* map = chafa_symbol_map_new();
    chafa_symbol_map_add_by_tags(
        map, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
    chafa_canvas_config_set_symbol_map(config, map);
    ChafaCanvas* canvas = chafa_canvas_new(config);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), pixW, pixH,
                                 pixW * 4);
    GString* printed = chafa_canvas_print(canvas, TermInfo);

    // Centred in the area; symbol rows each go to their own place, an image starts at the top.
    int top = 1 + (areaRows - rows) / 2;
    int left = 1 + (areaCols - cols) / 2;
    std::string out;
    // Clearing the screen leaves kitty's images behind; an earlier frame goes explicitly.
    if (PixelMode == CHAFA_PIXEL_MODE_KITTY) out += "\x1b_Ga=d\x1b\\";
    std::string_view text(printed->str, printed->len);
    if (symbols) {
        int row = top;
        while (!text.empty()) {
            size_t end = text.find('\n');
            out += Cursor(row++, left);
            out += text.substr(0, end);
            if (end == std::string_view::npos) break;
            text.remove_prefix(end + 1);
        }
    } else {
        out += Cursor(top, left);
        out += text;
    }
    out += "\x1b[0m";

    g_string_free(printed, TRUE);
    chafa_canvas_unref(canvas);
    chafa_symbol_map_unref(map);
    chafa_canvas_config_unref(config);
    return out;
}
