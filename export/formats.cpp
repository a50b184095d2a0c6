// The table of output formats.
#include "export.h"

// Both lookups scan one table in row order and return a pointer into it, or nullptr, so a new row
// reaches them and the joined name list unchanged.
const PictureFormat PictureFormats[] = {
    {"png", ".png", false, WritePng},
    {"svg", ".svg", true, WriteSvg},
    {"pdf", ".pdf", true, WritePdf},
    {"model", ".txt", false, WriteModelFile},
};
const int PictureFormatCount = sizeof PictureFormats / sizeof PictureFormats[0];

namespace {

// a in any case equals the lower-case b.
bool SameName(const char* a, const char* b) {
    // Setting bit 0x20 lowers ASCII capitals and leaves the dot as it is, so ".PNG" matches
    // ".png".
    int i = 0;
    while (a[i] != 0 && b[i] != 0 && (a[i] | 0x20) == b[i]) ++i;
    return a[i] == 0 && b[i] == 0;
}

} // namespace

const PictureFormat* FormatFromName(const char* name) {
    for (const PictureFormat& format : PictureFormats)
        if (SameName(name, format.Name)) return &format;
    return nullptr;
}

const PictureFormat* FormatFromExtension(const std::string& path) {
    size_t dot = path.rfind('.');
    // A slash after the last dot puts that dot in a directory's name: "out.d/picture" has no
    // extension.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return nullptr;
    for (const PictureFormat& format : PictureFormats)
        if (SameName(path.c_str() + dot, format.Extension)) return &format;
    return nullptr;
}

std::string FormatNames() {
    std::string names;
    for (int n = 0; n < PictureFormatCount; ++n) {
        // With four rows this gives "png, svg, pdf или model".
        if (n > 0) names += n + 1 == PictureFormatCount ? " или " : ", ";
        names += PictureFormats[n].Name;
    }
    return names;
}
