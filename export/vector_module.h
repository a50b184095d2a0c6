// Between the program and its vector module: the one function the module exports.
#pragma once

#include "export.h"
#include "graph.h"
#include "record.h"

#include <cstdio>

#define VECTOR_MODULE_ENTRY PolysectionWriteVector
#define VECTOR_MODULE_EXPORT __attribute__((visibility("default")))
// The module's path in the program's library folder (in a folder of its own: a shared object
// directly in <prefix>/lib/polysection would make the package run ldconfig).
#define VECTOR_MODULE_FILE "modules/vector.so"

enum VectorKind { VectorSvg, VectorPdf };

// Draws record as SVG or PDF into out, each colour index as palette shows it, laid out as page
// says; false when cairo or a write failed.
using VectorEntry = bool (*)(VectorKind kind, FILE* out, const Recording* record,
                             const RgbColor* palette, const PageLayout* page);
// The worksheet: count parts two to an A4 page as one PDF, titled title, each colour index
// as palette shows it; false when cairo or a write failed.
#define SHEET_MODULE_ENTRY PolysectionWriteSheet
using SheetEntry = bool (*)(FILE* out, const SheetPart* parts, int count, const char* title,
                            const RgbColor* palette);
