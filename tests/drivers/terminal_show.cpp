// Shows a known picture through a display driver file and waits for Enter, the way the
// program's console does: keys from a terminal on standard input are read here in raw mode.
// Usage: terminal_show DRIVER [restore]   ("restore": leave through Restore, exit code 3)
//        terminal_show DRIVER dump FILE   (the frame presented, 640 x 480 indices and the
//                                          16 RGB palette entries, written to FILE first)
#include "driver_abi.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

const uint8_t Palette[16][3] = {
    {255, 255, 255}, {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
    {170, 0, 0},     {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
    {85, 85, 85},    {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
    {255, 85, 85},   {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
};

// White, a light red hatched block with a dark gray outline in the upper left quarter,
// one-pixel green lines: a horizontal one across the lower half and a vertical one in the right
// half.
std::vector<uint8_t> Picture() {
    std::vector<uint8_t> p(640 * 480, 0);
    const uint8_t hatch[8] = {0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83, 0xC1};
    for (int y = 40; y < 200; ++y)
        for (int x = 40; x < 280; ++x)
            if (hatch[y % 8] & (0x80 >> (x % 8))) p[y * 640 + x] = 12;
    for (int x = 40; x < 280; ++x) p[40 * 640 + x] = p[199 * 640 + x] = 8;
    for (int y = 40; y < 200; ++y) p[y * 640 + 40] = p[y * 640 + 279] = 8;
    for (int x = 0; x < 640; ++x) p[360 * 640 + x] = 2;
    for (int y = 0; y < 480; ++y) p[y * 640 + 480] = 2;
    return p;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    void* handle = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return 2;
    auto entry = reinterpret_cast<DisplayDriverEntry>(dlsym(handle, POLYSECTION_DRIVER_ENTRY));
    const DisplayDriver* driver = entry ? entry(POLYSECTION_DRIVER_ABI_VERSION) : nullptr;
    if (driver == nullptr) return 2;
    int32_t status = driver->Open(640, 480);
    if (status != DriverOk) {
        std::printf("open: %d\n", status);
        return 1;
    }
    std::vector<uint8_t> picture = Picture();
    if (argc > 3 && std::strcmp(argv[2], "dump") == 0) {
        FILE* f = std::fopen(argv[3], "wb");
        if (f == nullptr) return 2;
        bool ok = std::fwrite(picture.data(), 1, picture.size(), f) == picture.size() &&
                  std::fwrite(Palette, 1, sizeof Palette, f) == sizeof Palette;
        if (std::fclose(f) != 0 || !ok) return 2;
    }
    driver->Present(picture.data(), Palette);

    bool terminal = isatty(0);
    termios saved{};
    if (terminal) {
        tcgetattr(0, &saved);
        termios raw = saved;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
        raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
        tcsetattr(0, TCSANOW, &raw);
    }
    const char* how = "closed";
    for (;;) {
        DriverKeyEvent key = driver->WaitKey(terminal ? 0 : -1);
        if (key.Kind == DriverKeyConsole) {
            char c = 0;
            if (read(0, &c, 1) != 1) break;
            if (c == '\r' || c == '\n') {
                how = "enter";
                break;
            }
            if (write(1, &c, 1) != 1) break;
        } else if (key.Kind == DriverKeyEnter) {
            how = "enter";
            break;
        } else if (key.Kind == DriverKeyChar) {
            if (write(1, &key.Char, 1) != 1) break;
        } else if (key.Kind == DriverKeyInterrupt) {
            how = "interrupt";
            break;
        } else if (key.Kind == DriverKeyClose) {
            break;
        }
    }
    if (terminal) tcsetattr(0, TCSANOW, &saved);
    bool viaRestore = argc > 2 && std::strcmp(argv[2], "restore") == 0;
    if (viaRestore) {
        driver->Restore();
    } else {
        driver->Close();
        driver->Close();
    }
    std::printf("key: %s\r\n", how);
    std::fflush(stdout);
    return viaRestore ? 3 : 0;
}
