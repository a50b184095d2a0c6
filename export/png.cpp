// The framebuffer as an indexed-colour PNG, encoded by libpng.
#include "export.h"

#include "graph.h"

#include <csetjmp>
#include <png.h>

namespace {

// libpng reports a failed write through its own error path; fflush errors are caught at close.
void WriteData(png_structp png, png_bytep data, png_size_t length) {
    FILE* out = static_cast<FILE*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, length, out) != length) png_error(png, "write failed");
}

void FlushData(png_structp) {}

// The caller says what failed, in Russian: libpng's own English line is not written.
[[noreturn]] void Fail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void Warn(png_structp, png_const_charp) {}

// Two pixels a byte, the left one in the high half.
void PackRow(const uint8_t* pixels, png_byte* row) {
    for (int x = 0; x < ScreenWidth; x += 2) row[x / 2] = png_byte(pixels[x] << 4 | pixels[x + 1]);
}

} // namespace

bool WritePng(FILE* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Warn);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Nothing with a destructor lives between here and the encoder's return.
    static png_byte rows[ScreenHeight][ScreenWidth / 2];
    static png_bytep rowPointers[ScreenHeight];
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, WriteData, FlushData);
    png_set_IHDR(png, info, ScreenWidth, ScreenHeight, 4, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) {
        RgbColor c = ShownColor(static_cast<uint8_t>(i));
        palette[i] = {c.R, c.G, c.B};
    }
    png_set_PLTE(png, info, palette, 16);
    const uint8_t* frame = Framebuffer();
    for (int y = 0; y < ScreenHeight; ++y) {
        PackRow(frame + y * ScreenWidth, rows[y]);
        rowPointers[y] = rows[y];
    }
    png_set_rows(png, info, rowPointers);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
