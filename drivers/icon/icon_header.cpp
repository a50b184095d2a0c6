// Builds the windows' icon from the program's own picture of a model, a PNG of 640 x 480
// colour indices, and writes it as a C++ header: each size square, the picture reduced by the
// rule that keeps one-pixel lines, the rows above and below it transparent, in the layout of
// _NET_WM_ICON (width, height, then ARGB pixels row by row).
//
// Usage: icon_header PICTURE.png HEADER.h
#include "resample.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

const int Sizes[] = {32, 64, 128};

struct Picture {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Indices;
    uint32_t Colours[256] = {};
};

bool ReadPicture(const char* path, Picture& picture) {
    FILE* in = std::fopen(path, "rb");
    if (in == nullptr) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, in);
        png_read_info(png, info);
        png_colorp palette = nullptr;
        int count = 0;
        if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
            png_get_PLTE(png, info, &palette, &count) != 0) {
            png_set_packing(png); // one index a byte
            picture.Width = static_cast<int>(png_get_image_width(png, info));
            picture.Height = static_cast<int>(png_get_image_height(png, info));
            picture.Indices.resize(static_cast<size_t>(picture.Width) * picture.Height);
            std::vector<png_bytep> rows(picture.Height);
            for (int y = 0; y < picture.Height; ++y)
                rows[y] = picture.Indices.data() + static_cast<size_t>(y) * picture.Width;
            png_read_image(png, rows.data());
            for (int i = 0; i < count; ++i)
                picture.Colours[i] = 0xFF000000u | uint32_t{palette[i].red} << 16 |
                                     uint32_t{palette[i].green} << 8 | palette[i].blue;
            ok = picture.Width > 0 && picture.Height > 0;
        }
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    std::fclose(in);
    return ok;
}

// One square icon of side size, appended in _NET_WM_ICON's layout.
void AppendIcon(const Picture& picture, int size, std::vector<uint32_t>& icon) {
    int h = size * picture.Height / picture.Width;
    std::vector<uint8_t> reduced =
        ResampleIndices(picture.Indices.data(), picture.Width, picture.Height, size, h);
    icon.push_back(static_cast<uint32_t>(size));
    icon.push_back(static_cast<uint32_t>(size));
    int top = (size - h) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            icon.push_back(y < top || y >= top + h
                               ? 0
                               : picture.Colours[reduced[static_cast<size_t>(y - top) * size + x]]);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: icon_header PICTURE.png HEADER.h\n");
        return 2;
    }
    Picture picture;
    if (!ReadPicture(argv[1], picture)) {
        std::fprintf(stderr, "icon_header: %s is no palette PNG\n", argv[1]);
        return 1;
    }
    std::vector<uint32_t> icon;
    size_t largest = 0;
    for (int size : Sizes) {
        largest = icon.size();
        AppendIcon(picture, size, icon);
    }
    FILE* out = std::fopen(argv[2], "w");
    if (out == nullptr) {
        std::perror(argv[2]);
        return 1;
    }
    std::fprintf(out, "// Made by icon_header from the program's picture of a model: the windows' "
                      "icon.\n#pragma once\n\n#include <cstddef>\n#include <cstdint>\n\n");
    std::fprintf(out, "// Each size as _NET_WM_ICON holds it: width, height, ARGB pixels row by "
                      "row.\ninline constexpr uint32_t WindowIcon[] = {");
    for (size_t k = 0; k < icon.size(); ++k)
        std::fprintf(out, "%s0x%x,", k % 8 == 0 ? "\n    " : " ", icon[k]);
    std::fprintf(out,
                 "\n};\n// Where the largest size starts.\ninline constexpr size_t "
                 "WindowIconLargest = %zu;\n",
                 largest);
    return std::fclose(out) == 0 ? 0 : 1;
}
