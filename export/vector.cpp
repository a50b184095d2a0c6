// The recorded drawing calls as SVG or PDF, drawn by cairo in the screen's own coordinates.
#include "export.h"

#include "graph.h"
#include "record.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <cstring>

namespace {

cairo_status_t WriteData(void* closure, const unsigned char* data, unsigned int length) {
    FILE* out = static_cast<FILE*>(closure);
    return std::fwrite(data, 1, length, out) == length ? CAIRO_STATUS_SUCCESS
                                                       : CAIRO_STATUS_WRITE_ERROR;
}

void SetColour(cairo_t* cr, uint8_t color) {
    RgbColor c = ShownColor(color);
    cairo_set_source_rgb(cr, c.R / 255.0, c.G / 255.0, c.B / 255.0);
}

// The fill pattern's set bits as rectangles in the fill colour, one per run of a row; the
// clear bits stay transparent, so the background shows through as it does on the raster.
cairo_pattern_t* MakeHatch(const RecordedCall& call) {
    cairo_rectangle_t tile{0, 0, 8, 8};
    cairo_surface_t* cell = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &tile);
    cairo_t* cr = cairo_create(cell);
    SetColour(cr, call.FillColor);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8;) {
            if (!(call.Pattern[y] & (0x80 >> x))) {
                ++x;
                continue;
            }
            int end = x;
            while (end < 8 && (call.Pattern[y] & (0x80 >> end))) ++end;
            cairo_rectangle(cr, x, y, end - x, 1);
            x = end;
        }
    }
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(cell);
    cairo_surface_destroy(cell);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    return pattern;
}

// A raster line covers the pixels from one end's to the other's; a square-capped stroke
// through the pixel centres covers the same span.
void CentreTo(cairo_t* cr, const PointType& p, bool first) {
    (first ? cairo_move_to : cairo_line_to)(cr, p.X + 0.5, p.Y + 0.5);
}

// Each hatch made once for the process and kept: the SVG surface keeps snapshots of a
// pattern's cell that it never frees when the cell is destroyed, before or after the document.
struct Hatch {
    uint8_t Bits[8];
    uint8_t Color;
    cairo_pattern_t* Pattern;
};
Hatch Hatches[16];
int HatchCount = 0;

cairo_pattern_t* HatchFor(const RecordedCall& call) {
    for (int n = 0; n < HatchCount; ++n)
        if (Hatches[n].Color == call.FillColor &&
            std::memcmp(Hatches[n].Bits, call.Pattern, 8) == 0)
            return Hatches[n].Pattern;
    cairo_pattern_t* pattern = MakeHatch(call);
    // Sixteen colours of one pattern at most in a run; a seventeenth is made each time.
    if (HatchCount == 16) return pattern;
    Hatch& hatch = Hatches[HatchCount++];
    std::memcpy(hatch.Bits, call.Pattern, 8);
    hatch.Color = call.FillColor;
    hatch.Pattern = pattern;
    return pattern;
}

void DrawFill(cairo_t* cr, const RecordedCall& call) {
    const PointType* p = &Recorded().Points[call.First];
    if (call.Count >= 3) {
        // The raster's fill takes a pixel whose centre lies inside the corners' polygon.
        for (int k = 0; k < call.Count; ++k)
            (k == 0 ? cairo_move_to : cairo_line_to)(cr, p[k].X, p[k].Y);
        cairo_close_path(cr);
        cairo_set_source(cr, HatchFor(call));
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
    }
    for (int k = 0; k < call.Count; ++k) CentreTo(cr, p[k], k == 0);
    cairo_close_path(cr);
    SetColour(cr, call.Color);
    cairo_stroke(cr);
}

void DrawLineCall(cairo_t* cr, const RecordedCall& call) {
    const PointType* p = &Recorded().Points[call.First];
    CentreTo(cr, p[0], true);
    CentreTo(cr, p[1], false);
    SetColour(cr, call.Color);
    cairo_stroke(cr);
}

void DrawTextCall(cairo_t* cr, const RecordedCall& call) {
    const PointType& p = Recorded().Points[call.First];
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // Digits of about the raster font's height, on its baseline.
    cairo_set_font_size(cr, TextHeight * 1.4);
    cairo_move_to(cr, p.X, p.Y + TextHeight);
    SetColour(cr, call.Color);
    cairo_show_text(cr, call.Text);
    cairo_new_path(cr);
}

void DrawRecording(cairo_t* cr) {
    SetColour(cr, 0);
    cairo_paint(cr);
    cairo_set_line_width(cr, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    const Recording& record = Recorded();
    for (int n = 0; n < record.CallCount; ++n) {
        const RecordedCall& call = record.Calls[n];
        switch (call.Kind) {
        case RecordedFill:
            DrawFill(cr, call);
            break;
        case RecordedLine:
            DrawLineCall(cr, call);
            break;
        case RecordedText:
            DrawTextCall(cr, call);
            break;
        }
    }
}

} // namespace

bool WriteVector(PictureFormat format, FILE* out) {
    if (!Recorded().On || Recorded().Overflow) return false;
    cairo_surface_t* surface;
    if (format == FormatSvg) {
        surface = cairo_svg_surface_create_for_stream(WriteData, out, ScreenWidth, ScreenHeight);
        cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    } else {
        surface = cairo_pdf_surface_create_for_stream(WriteData, out, ScreenWidth, ScreenHeight);
    }
    cairo_t* cr = cairo_create(surface);
    DrawRecording(cr);
    bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    ok = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}
