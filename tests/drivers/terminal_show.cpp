// Shows a known picture through a display driver file and waits for Enter, the way the
// program's console does: keys from a terminal on standard input are read here in raw mode.
// Usage: terminal_show DRIVER [restore]   ("restore": leave through Restore, exit code 3)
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

// White, a light red block in the upper left quarter, one-pixel green lines: a horizontal one
// across the lower half and a vertical one in the right half.
std::vector<uint8_t> Picture() {
    std::vector<uint8_t> p(640 * 480, 0);
    for (int y = 40; y < 200; ++y)
        for (int x = 40; x < 280; ++x) p[y * 640 + x] = 12;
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
