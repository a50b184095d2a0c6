// The vector writer, loaded from the program's library folder the first time a run needs it.
#include "export.h"

#include "console.h"
#include "driver_dir.h"
#include "vector_module.h"

#include <dlfcn.h>
#include <string>

namespace {

// Both pointers stay null until a load succeeds. Once Entry is set, Sheet is set too, so testing
// Entry answers for both.
VectorEntry Entry = nullptr;
SheetEntry Sheet = nullptr;
bool LoadFailed = false;

// The module's entry, or null with the reason written once.
VectorEntry LoadVectorModule() {
    // A failed load is remembered and not tried again, so later calls return null without a second
    // message.
    if (Entry != nullptr || LoadFailed) return Entry;
    const std::string path = ProgramLibDir() + VECTOR_MODULE_FILE;
    // Kept loaded to the end: cairo's caches belong to it.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module != nullptr) {
        Entry = reinterpret_cast<VectorEntry>(dlsym(module, "PolysectionWriteVector"));
        Sheet = reinterpret_cast<SheetEntry>(dlsym(module, "PolysectionWriteSheet"));
        // A module with only one of the two functions counts as not loaded.
        if (Sheet == nullptr) Entry = nullptr;
    }
    if (Entry == nullptr) {
        // Null when the loader has no error to report; the message then ends after the path.
        const char* why = dlerror();
        LoadFailed = true;
        WriteErrorLine("polysection: не загрузился модуль векторных рисунков «" + path + "»" +
                       (why != nullptr ? std::string(": ") + why : std::string()));
    }
    return Entry;
}

} // namespace

// WriteVector passes its address on each call, so a layout must be set before the write; the
// worksheet does not use it.
PageLayout VectorPage;

namespace {

void ShownPalette(RgbColor* palette) {
    for (int i = 0; i < 16; ++i) palette[i] = ShownColor(static_cast<uint8_t>(i));
}

// An overflowed or absent recording is refused before the module is loaded.
bool WriteVector(VectorKind kind, FILE* out) {
    if (!Recorded().On || Recorded().Overflow) return false;
    VectorEntry entry = LoadVectorModule();
    if (entry == nullptr) return false;
    RgbColor palette[16];
    ShownPalette(palette);
    return entry(kind, out, &Recorded(), palette, &VectorPage);
}

} // namespace

bool WriteSvg(FILE* out) {
    return WriteVector(VectorSvg, out);
}

bool WritePdf(FILE* out) {
    return WriteVector(VectorPdf, out);
}

// One overflowed part refuses the whole sheet, before anything goes to out.
bool WriteSheetPdf(FILE* out, const std::vector<SheetPart>& parts, const std::string& title) {
    for (const SheetPart& part : parts)
        if (part.Picture.Overflow) return false;
    if (LoadVectorModule() == nullptr) return false;
    RgbColor palette[16];
    ShownPalette(palette);
    return Sheet(out, parts.data(), int(parts.size()), title.c_str(), palette);
}
