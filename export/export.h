// Writing the picture on the surface to a file: PNG from the framebuffer, SVG and PDF from
// the recorded drawing calls, all in the screen's 640 x 480 space; and the model itself as a
// model file.
#pragma once

#include <cstdio>

enum PictureFormat { FormatPng, FormatSvg, FormatPdf, FormatModel };

// The format named by "png", "svg", "pdf" or "model" (any case); false for another name.
bool FormatFromName(const char* name, PictureFormat& format);
// The format a file name's extension names ("png", "svg", "pdf", "txt"; any case).
bool FormatFromExtensionName(const char* extension, PictureFormat& format);

// Writes the framebuffer through the palette as shown now, 4 bits per pixel with a
// 16-entry palette. False when the encoder or a write failed.
bool WritePng(FILE* out);

// Draws the recorded calls again as vectors on a white-for-index-0 page: the hatch as a
// repeating pattern anchored at (0, 0), strokes one unit wide through the pixel centres.
// Needs the recording on from before the first call; false when the recording overflowed or a
// write failed.
bool WriteVector(PictureFormat format, FILE* out);

// Set before WriteVector for print: the picture on an A4 page (portrait, 15 mm margins, as
// wide as the page allows) under the title, in lines at least 0.3 mm wide. Off: the picture's
// own 640 x 480 page.
struct PageLayout {
    bool A4 = false;
    const char* Title = "";
};
extern PageLayout VectorPage;

// Writes the model tables (the count, the vertices, the plane points, ModelMatrix) as a model
// file with CR LF line ends, ModelName after the count, each number as the shortest decimal
// that reads back as the same Real. False when a write failed.
bool WriteModelFile(FILE* out);

// WritePng, WriteVector or WriteModelFile by format.
bool WritePicture(PictureFormat format, FILE* out);
