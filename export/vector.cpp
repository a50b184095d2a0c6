// The recorded drawing calls as SVG or PDF, drawn by cairo in the screen's own coordinates.
// A module of its own, loaded only by a run that writes one of them: cairo and the font
// libraries it brings cost every other run a tenth of its start.
#include "vector_module.h"

#include "graph.h"

#include <algorithm>
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace {

// The picture being drawn: the program's recording, its shown palette and the page.
const Recording* Record;
const RgbColor* Palette;
const PageLayout* Page;

cairo_status_t WriteData(void* closure, const unsigned char* data, unsigned int length) {
    FILE* out = static_cast<FILE*>(closure);
    return std::fwrite(data, 1, length, out) == length ? CAIRO_STATUS_SUCCESS
                                                       : CAIRO_STATUS_WRITE_ERROR;
}

cairo_status_t KeepData(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// cairo names a document's groups after its surfaces' serial numbers, which count on through
// the process: numbered again in the order they appear, the same picture gives the same bytes
// wherever it falls in a run.
std::string RenumberSurfaces(const std::string& svg) {
    static const std::string Word = "surface";
    std::vector<std::string> seen;
    std::string out;
    size_t from = 0;
    for (size_t at = svg.find(Word); at != std::string::npos; at = svg.find(Word, from)) {
        size_t digits = at + Word.size(), end = digits;
        while (end < svg.size() && svg[end] >= '0' && svg[end] <= '9') ++end;
        out.append(svg, from, digits - from);
        from = end;
        if (end == digits) continue;
        const std::string number = svg.substr(digits, end - digits);
        size_t n = std::find(seen.begin(), seen.end(), number) - seen.begin();
        if (n == seen.size()) seen.push_back(number);
        out += std::to_string(n + 1);
    }
    return out.append(svg, from, std::string::npos);
}

// SOURCE_DATE_EPOCH as the PDF's creation date; without it (or unreadable) none, so that a
// picture's file depends on the picture alone.
std::string CreationDate() {
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (epoch == nullptr || *epoch == 0) return "";
    char* end = nullptr;
    errno = 0;
    long long seconds = std::strtoll(epoch, &end, 10);
    if (*end != 0 || errno != 0 || seconds < 0) return "";
    time_t t = static_cast<time_t>(seconds);
    struct tm utc;
    char text[32];
    if (gmtime_r(&t, &utc) == nullptr ||
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc) == 0)
        return "";
    return text;
}

void SetColour(cairo_t* cr, uint8_t color) {
    RgbColor c = Palette[color & 15];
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

// The raster steps a line's pattern from the end with the smaller major coordinate, one bit
// a pixel; the stroke starts there too, and each run of set bits becomes a dash that with its
// square caps covers the run's pixels, f units of line a pixel.
void StrokeSegment(cairo_t* cr, PointType a, PointType b, uint16_t pattern) {
    const int dx = b.X - a.X, dy = b.Y - a.Y;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    if (xMajor ? dx < 0 : dy < 0) std::swap(a, b);
    CentreTo(cr, a, true);
    CentreTo(cr, b, false);
    if (pattern == 0xFFFF) {
        cairo_stroke(cr);
        return;
    }
    const int major = std::max(std::abs(dx), std::abs(dy));
    const double f = major == 0 ? 1 : std::hypot(dx, dy) / major;
    const double width = cairo_get_line_width(cr); // the caps reach half of it past a dash
    // Runs round the 16 bits from a set bit after a clear one, so that they alternate.
    auto set = [pattern](int bit) { return bool(pattern & (0x8000u >> (bit & 15))); };
    int start = 0;
    while (!set(start) || set(start + 15)) ++start;
    double dashes[16];
    int count = 0;
    for (int bit = 0; bit < 16;) {
        const bool on = set(start + bit);
        int run = 0;
        while (bit < 16 && set(start + bit) == on) ++bit, ++run;
        dashes[count++] = on ? std::max(0.0, run * f - width) : run * f + width;
    }
    // The first dash begins a cap after its first pixel's start.
    const double period = 16 * f, begin = start * f - f / 2 + width / 2;
    cairo_set_dash(cr, dashes, count, std::fmod(period - begin + period, period));
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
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
    const PointType* p = &Record->Points[call.First];
    if (call.Count >= 3) {
        // The raster's fill takes a pixel whose centre lies inside the corners' polygon.
        for (int k = 0; k < call.Count; ++k)
            (k == 0 ? cairo_move_to : cairo_line_to)(cr, p[k].X, p[k].Y);
        cairo_close_path(cr);
        cairo_set_source(cr, HatchFor(call));
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
    }
    SetColour(cr, call.Color);
    if (call.LinePattern == 0xFFFF) {
        for (int k = 0; k < call.Count; ++k) CentreTo(cr, p[k], k == 0);
        cairo_close_path(cr);
        cairo_stroke(cr);
    } else if (call.LinePattern != 0) {
        for (int k = 0; k < call.Count; ++k)
            StrokeSegment(cr, p[k], p[(k + 1) % call.Count], call.LinePattern);
    }
}

void DrawLineCall(cairo_t* cr, const RecordedCall& call) {
    const PointType* p = &Record->Points[call.First];
    SetColour(cr, call.Color);
    if (call.LinePattern != 0) StrokeSegment(cr, p[0], p[1], call.LinePattern);
}

void DrawTextCall(cairo_t* cr, const RecordedCall& call) {
    const PointType& p = Record->Points[call.First];
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // Digits of about the raster font's height, on its baseline.
    cairo_set_font_size(cr, TextHeight * 1.4);
    cairo_move_to(cr, p.X, p.Y + TextHeight);
    SetColour(cr, call.Color);
    cairo_show_text(cr, call.Text);
    cairo_new_path(cr);
}

void DrawRecording(cairo_t* cr, double lineWidth) {
    // Within the page's clip when there is a page.
    SetColour(cr, 0);
    cairo_paint(cr);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    const Recording& record = *Record;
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

// A4 in points, and what goes on it, in millimetres.
constexpr double PointsPerMm = 72 / 25.4;
constexpr double PageWidth = 210 * PointsPerMm, PageHeight = 297 * PointsPerMm;
constexpr double Margin = 15 * PointsPerMm, TitleSize = 14, TitleGap = 6 * PointsPerMm;
constexpr double LeastLine = 0.3 * PointsPerMm;

// text in lines no wider than width, broken at blanks (a word wider than the line stands
// alone on it) and at each "\n", the first baseline at top + size; returns the height from
// top to the last baseline.
double ShowWrapped(cairo_t* cr, const std::string& text, double left, double top, double width,
                   double size) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_set_source_rgb(cr, 0, 0, 0);
    const double step = size * 1.3;
    double y = top + size;
    auto show = [&](const std::string& shown) {
        cairo_move_to(cr, left, y);
        cairo_show_text(cr, shown.c_str());
        cairo_new_path(cr);
        y += step;
    };
    size_t at = 0;
    std::string line;
    while (true) {
        const size_t end = std::min(text.find(' ', at), text.find('\n', at));
        const std::string word = text.substr(at, end - at);
        const std::string longer = line.empty() ? word : line + " " + word;
        cairo_text_extents_t extents;
        cairo_text_extents(cr, longer.c_str(), &extents);
        if (!line.empty() && extents.x_advance > width) {
            show(line);
            line = word;
        } else {
            line = longer;
        }
        if (end == std::string::npos) break;
        if (text[end] == '\n') {
            show(line);
            line.clear();
        }
        at = end + 1;
    }
    show(line);
    return y - step - top;
}

// The title at the top margin, the picture under it as wide as the margins allow.
void DrawPage(cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    const std::string title = *Page->Statement != 0 ? Page->Statement : Page->Title;
    const double height = ShowWrapped(cr, title, Margin, Margin, PageWidth - 2 * Margin, TitleSize);
    const double scale = (PageWidth - 2 * Margin) / ScreenWidth;
    cairo_translate(cr, Margin, Margin + height + TitleGap);
    cairo_scale(cr, scale, scale);
    cairo_rectangle(cr, 0, 0, ScreenWidth, ScreenHeight);
    cairo_clip(cr);
    DrawRecording(cr, std::max(1.0, LeastLine / scale));
}

// Ends a document drawn by cr on surface: both destroyed, the surface finished first. False
// when either failed.
bool Finish(cairo_t* cr, cairo_surface_t* surface) {
    bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    ok = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

// Draws the recording on surface, on an A4 page or the picture's own, finishes the surface
// and destroys it.
bool WriteDocument(cairo_surface_t* surface) {
    cairo_t* cr = cairo_create(surface);
    if (Page->A4)
        DrawPage(cr);
    else
        DrawRecording(cr, 1);
    return Finish(cr, surface);
}

double PageWidthNow() {
    return Page->A4 ? PageWidth : ScreenWidth;
}

double PageHeightNow() {
    return Page->A4 ? PageHeight : ScreenHeight;
}

bool DrawSvg(FILE* out) {
    std::string svg;
    cairo_surface_t* surface =
        cairo_svg_surface_create_for_stream(KeepData, &svg, PageWidthNow(), PageHeightNow());
    cairo_svg_surface_set_document_unit(surface, Page->A4 ? CAIRO_SVG_UNIT_PT : CAIRO_SVG_UNIT_PX);
    if (!WriteDocument(surface)) return false;
    svg = RenumberSurfaces(svg);
    return std::fwrite(svg.data(), 1, svg.size(), out) == svg.size();
}

bool DrawPdf(FILE* out) {
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(WriteData, out, PageWidthNow(), PageHeightNow());
    // An empty date is written as none.
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, CreationDate().c_str());
    if (*Page->Statement != 0)
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, Page->Statement);
    return WriteDocument(surface);
}

// A worksheet's page holds two parts, each in its half under its text.
constexpr double PartTextSize = 12, PartGap = 4 * PointsPerMm;

void DrawPart(cairo_t* cr, const SheetPart& part, double top, double height) {
    const double width = PageWidth - 2 * Margin;
    const double text = ShowWrapped(cr, part.Text, Margin, top, width, PartTextSize);
    const double room = height - text - 2 * PartGap;
    const double scale = std::min(width / ScreenWidth, room / ScreenHeight);
    cairo_save(cr);
    cairo_translate(cr, Margin + (width - ScreenWidth * scale) / 2, top + text + PartGap);
    cairo_scale(cr, scale, scale);
    cairo_rectangle(cr, 0, 0, ScreenWidth, ScreenHeight);
    cairo_clip(cr);
    Record = &part.Picture;
    DrawRecording(cr, std::max(1.0, LeastLine / scale));
    cairo_restore(cr);
}

bool DrawSheet(FILE* out, const SheetPart* parts, int count, const char* title) {
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(WriteData, out, PageWidth, PageHeight);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, CreationDate().c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title);
    cairo_t* cr = cairo_create(surface);
    const double half = (PageHeight - 2 * Margin) / 2;
    int slot = 0; // the half of the page the next part goes in
    for (int k = 0; k < count; ++k) {
        if (k > 0 && (slot == 2 || parts[k].NewPage)) {
            cairo_show_page(cr);
            slot = 0;
        }
        if (slot == 0) {
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
        }
        DrawPart(cr, parts[k], Margin + slot * half, half);
        ++slot;
    }
    return Finish(cr, surface);
}

} // namespace

extern "C" VECTOR_MODULE_EXPORT bool SHEET_MODULE_ENTRY(FILE* out, const SheetPart* parts,
                                                        int count, const char* title,
                                                        const RgbColor* palette) {
    Palette = palette;
    return DrawSheet(out, parts, count, title);
}

extern "C" VECTOR_MODULE_EXPORT bool VECTOR_MODULE_ENTRY(VectorKind kind, FILE* out,
                                                         const Recording* record,
                                                         const RgbColor* palette,
                                                         const PageLayout* page) {
    Record = record;
    Palette = palette;
    Page = page;
    return kind == VectorSvg ? DrawSvg(out) : DrawPdf(out);
}
