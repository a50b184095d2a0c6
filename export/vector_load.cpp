// The vector writer, loaded from the program's library folder the first time a run needs it.
#include "export.h"

#include "console.h"
#include "lib_dir.h"
#include "vector_module.h"

#include <dlfcn.h>
#include <string>

namespace {

// The module's entries once loaded, or that it would not load: the process loads it once.
struct VectorModule {
    VectorEntry Entry = nullptr;
    SheetEntry Sheet = nullptr;
    bool LoadFailed = false;
} Module;

// The module's entry, or null with the reason written once.
VectorEntry LoadVectorModule() {
    if (Module.Entry != nullptr || Module.LoadFailed) return Module.Entry;
    const std::string path = ProgramLibDir() + VECTOR_MODULE_FILE;
    // Kept loaded to the end: cairo's caches belong to it.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module != nullptr) {
        Module.Entry = reinterpret_cast<VectorEntry>(dlsym(module, "PolysectionWriteVector"));
        Module.Sheet = reinterpret_cast<SheetEntry>(dlsym(module, "PolysectionWriteSheet"));
        if (Module.Sheet == nullptr) Module.Entry = nullptr;
    }
    if (Module.Entry == nullptr) {
        const char* why = dlerror();
        Module.LoadFailed = true;
        WriteErrorLine("polysection: не загрузился модуль векторных рисунков «" + path + "»" +
                       (why != nullptr ? std::string(": ") + why : std::string()));
    }
    return Module.Entry;
}

void ShownPalette(RgbColor* palette) {
    for (int i = 0; i < 16; ++i) palette[i] = ShownColor(static_cast<uint8_t>(i));
}

bool WriteVector(VectorKind kind, FILE* out, const PageLayout& page) {
    if (!Recorded().On || Recorded().Overflow) return false;
    VectorEntry entry = LoadVectorModule();
    if (entry == nullptr) return false;
    RgbColor palette[16];
    ShownPalette(palette);
    return entry(kind, out, &Recorded(), palette, &page);
}

} // namespace

bool WriteSvg(FILE* out, const PictureSource& source) {
    return WriteVector(VectorSvg, out, source.Page);
}

bool WritePdf(FILE* out, const PictureSource& source) {
    return WriteVector(VectorPdf, out, source.Page);
}

bool WriteSheetPdf(FILE* out, const std::vector<SheetPart>& parts, const std::string& title) {
    for (const SheetPart& part : parts)
        if (part.Picture.Overflow) return false;
    if (LoadVectorModule() == nullptr) return false;
    RgbColor palette[16];
    ShownPalette(palette);
    return Module.Sheet(out, parts.data(), int(parts.size()), title.c_str(), palette);
}
