// Renders a model file in memory, step by step as the program does, and writes the picture
// through the palette as a binary PPM. The section corners go to standard output, one
// "x y" line each, so that a test can check where the polygon landed.
//
// Usage: render_model MODEL_FILE OUTPUT.ppm
#include "geometry.h"
#include "graph.h"
#include "model.h"
#include "picture.h"
#include "reader.h"
#include "runerror.h"
#include "steps.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

bool WritePpm(const char* path) {
    std::vector<unsigned char> rgb;
    rgb.reserve(ScreenWidth * ScreenHeight * 3);
    const uint8_t* frame = Framebuffer();
    for (int k = 0; k < ScreenWidth * ScreenHeight; ++k) {
        RgbColor c = ShownColor(frame[k]);
        rgb.insert(rgb.end(), {c.R, c.G, c.B});
    }
    FILE* out = std::fopen(path, "wb");
    if (!out) return false;
    std::fprintf(out, "P6\n%d %d\n255\n", ScreenWidth, ScreenHeight);
    bool ok = std::fwrite(rgb.data(), 1, rgb.size(), out) == rgb.size();
    return std::fclose(out) == 0 && ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_model MODEL_FILE OUTPUT.ppm\n");
        return 2;
    }
    // On the heap: the exact section's numbers make a run large.
    const auto shown = std::make_unique<Run>();
    const Run& run = *shown;
    Request request;
    request.Path = argv[1];
    request.StartGraphics = InitMemoryGraph;
    try {
        DrawRequest(*shown, request);
    } catch (const RuntimeError& error) {
        std::fputs(FormatRunError(error).c_str(), stderr);
        return 1;
    }
    // Only the distinct corners are kept; the section's Count is their number, as FillPoly
    // gets it.
    for (int n = 1; n <= run.Section.Count; ++n)
        std::printf("%d %d\n", run.Picture.Polygon.Points[n].X, run.Picture.Polygon.Points[n].Y);
    if (!WritePpm(argv[2])) {
        std::perror(argv[2]);
        return 1;
    }
    CloseGraph();
    return 0;
}
