// Opens the real display with a known picture and reports every key, for window_test.py.
// Usage: window_probe DRIVER_DIR EXPECTED_RGB. Writes what the window must show to
// EXPECTED_RGB (640 x 480 RGB bytes) and prints READY; on the first Enter it turns the
// background white, writes EXPECTED_RGB.2 and prints READY2; the second Enter ends it.
#include "display.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void WriteExpected(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    for (int k = 0; k < ScreenWidth * ScreenHeight; ++k) {
        RgbColor c = ShownColor(Framebuffer()[k]);
        out.put(char(c.R)).put(char(c.G)).put(char(c.B));
    }
}

void DrawPicture() {
    for (int i = 0; i < 16; ++i) {
        SetFillStyle(SolidFill, uint16_t(i));
        SetColor(uint16_t((i + 1) % 16));
        int16_t x = int16_t(i * 40);
        PointType box[] = {{x, 0}, {int16_t(x + 35), 0}, {int16_t(x + 35), 59}, {x, 59}};
        FillPoly(4, box);
    }
    SetFillStyle(BkSlashFill, LightRed);
    SetColor(DarkGray);
    PointType section[] = {{60, 100}, {580, 120}, {400, 300}, {560, 470}, {30, 440}, {250, 260}};
    FillPoly(6, section);
    for (int i = 0; i < 32; ++i) {
        SetColor(uint16_t(i % 15 + 1));
        Line(320, 280, int16_t(-400 + i * 45), int16_t(i % 2 ? -300 : 900));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    int16_t driver = Detect, mode = 0;
    InitGraph(driver, mode, argv[1]);
    if (int16_t result = GraphResult()) {
        std::printf("FAILED %d %s\n", result, GraphDriverFile().c_str());
        return 1;
    }
    DrawPicture();
    WriteExpected(argv[2]);
    std::printf("READY\n");
    std::fflush(stdout);
    int enters = 0;
    for (;;) {
        GraphKey key = WaitGraphKey(STDIN_FILENO);
        switch (key.Kind) {
        case KeyChar:
            std::printf("CHAR %d\n", (unsigned char)key.Char);
            break;
        case KeyBackspace:
            std::printf("BACKSPACE\n");
            break;
        case KeyEscape:
            std::printf("ESCAPE\n");
            break;
        case KeyInterrupt:
            std::printf("INTERRUPT\n");
            break;
        case KeyRedraw: // the window drivers draw again by themselves
            break;
        case KeyArrow:
            std::printf("ARROW %c\n", key.Char);
            break;
        case KeyClose:
            std::printf("CLOSE\n");
            return 0;
        case KeyLost:
            std::printf("LOST\n");
            return 0;
        case KeyConsole: {
            char buf[256];
            ssize_t n = read(STDIN_FILENO, buf, sizeof buf - 1);
            if (n <= 0) return 3;
            buf[n] = 0;
            std::printf("CONSOLE %s", buf);
            break;
        }
        case KeyEnter:
            std::printf("ENTER\n");
            if (++enters == 2) {
                CloseGraph();
                std::printf("CLOSED\n");
                return 0;
            }
            SetBkColor(White);
            WriteExpected(std::string(argv[2]) + ".2");
            std::printf("READY2\n");
            break;
        }
        std::fflush(stdout);
    }
}
