// Writing the picture on the surface to a file: PNG from the framebuffer, SVG and PDF from
// the recorded drawing calls, all in the screen's 640 x 480 space; and the model itself as a
// model file.
//
// Every format the program writes is one row of PictureFormats (formats.cpp); the options,
// the run, --help and the shell completion all read that table. A format is added by one
// row there plus its writer.
#pragma once

#include "record.h"

#include <cstdio>
#include <string>
#include <vector>

struct PictureFormat {
    const char* Name;         // as --format takes it (in any case), lower case
    const char* Extension;    // with its dot: of a file in a directory, and -o FILE's format
    bool NeedsRecording;      // drawn again from the recorded calls: recording starts before them
    bool (*Write)(FILE* out); // false when the writer or a write failed
};

// The formats in the order --help names them; the first is the one a directory gets when
// no --format is given.
extern const PictureFormat PictureFormats[];
extern const int PictureFormatCount;

// The format named name (any case), or nullptr.
const PictureFormat* FormatFromName(const char* name);

// The format whose extension the file name path ends with (any case), or nullptr.
const PictureFormat* FormatFromExtension(const std::string& path);

// "png, svg или pdf": every format's name, for a message or the help.
std::string FormatNames();

// Writes the framebuffer through the palette as shown now, 4 bits per pixel with a
// 16-entry palette. False when the encoder or a write failed.
bool WritePng(FILE* out);

// Draw the recorded calls again as vectors on a white-for-index-0 page: the hatch as a
// repeating pattern anchored at (0, 0), strokes one unit wide through the pixel centres.
// They need the recording on from before the first call; false when the recording overflowed or
// a write failed.
bool WriteSvg(FILE* out);
bool WritePdf(FILE* out);

// Set before WriteSvg or WritePdf for print: the picture on an A4 page (portrait, 15 mm
// margins, as wide as the page allows) under the title, in lines at least 0.3 mm wide. Off:
// the picture's own 640 x 480 page.
struct PageLayout {
    bool A4 = false;
    const char* Title = "";
    // A problem's statement, or "": the A4 page's title in place of Title, wrapped to the
    // page's width, and the PDF's Title.
    const char* Statement = "";
};
extern PageLayout VectorPage;

// One half of a worksheet's A4 page: a text, wrapped to the page's width (its lines split at
// "\n"), and a recorded picture under it, as large as the half leaves room for.
struct SheetPart {
    std::string Text;
    Recording Picture;
    bool NewPage = false; // begins a page even where the one before has room
};
// The parts two to a page, in their order, as one PDF titled title. False when the vector
// module, a recording that overflowed, or a write failed.
bool WriteSheetPdf(FILE* out, const std::vector<SheetPart>& parts, const std::string& title);

// Writes the model tables (the count, the vertices, the plane points, ModelMatrix) as a model
// file with CR LF line ends, ModelName after the count, each number as the shortest decimal
// that reads back as the same Real. False when a write failed.
bool WriteModelFile(FILE* out);
