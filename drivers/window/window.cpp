// The window driver: shows the framebuffer in a desktop window and reports the keys typed there.
#include "driver_abi.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const char* const Title = "Сечение многогранника";

SDL_Window* Window = nullptr;
SDL_Renderer* Renderer = nullptr;
SDL_Texture* Texture = nullptr;
int Width = 0, Height = 0;
std::vector<uint32_t> Picture; // the last frame presented, ARGB, for redraws
std::deque<char> PendingText;  // bytes of a text event not handed out yet
uint32_t ConsoleEvent = 0;     // our SDL user event: the console became readable
int32_t ConsoleRound = 0;      // tells a late event of an earlier wait from the current one
int XFd = -1;                  // the window system's connection, when it is X: waited on directly
std::string Failure;           // what the last Open that failed could not do

void Redraw() {
    SDL_UpdateTexture(Texture, nullptr, Picture.data(), Width * 4);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(Renderer, &outW, &outH);
    // The largest whole scale that fits, centred on black; a smaller window shrinks the picture.
    SDL_Rect dst;
    int scale = std::min(outW / Width, outH / Height);
    if (scale >= 1) {
        dst = {0, 0, Width * scale, Height * scale};
    } else if (outW * Height < outH * Width) {
        dst = {0, 0, outW, outW * Height / Width};
    } else {
        dst = {0, 0, outH * Width / Height, outH};
    }
    dst.x = (outW - dst.w) / 2;
    dst.y = (outH - dst.h) / 2;
    SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
    SDL_RenderClear(Renderer);
    SDL_RenderCopy(Renderer, Texture, nullptr, &dst);
    SDL_RenderPresent(Renderer);
}

void CloseWindow() {
    if (Texture) SDL_DestroyTexture(Texture);
    if (Renderer) SDL_DestroyRenderer(Renderer);
    if (Window) SDL_DestroyWindow(Window);
    Texture = nullptr;
    Renderer = nullptr;
    Window = nullptr;
    XFd = -1;
    PendingText.clear();
    SDL_Quit();
}

// Ends an Open that found the window system but could not show a window on it: keeps which
// step failed, in SDL's own words, for FailureText.
int32_t OpenFailed(const char* system, const char* step) {
    std::string why = SDL_GetError();
    while (!why.empty() && (why.back() == '.' || why.back() == ' ' || why.back() == '\n'))
        why.pop_back();
    Failure = std::string("на дисплее ") + system + " " + step;
    if (!why.empty()) Failure += " (SDL: " + why + ")";
    CloseWindow();
    return DriverFailed;
}

const char* FailureText() {
    return Failure.empty() ? nullptr : Failure.c_str();
}

int32_t Open(int32_t width, int32_t height) {
    if (Window != nullptr) return DriverOk;
    Failure.clear();
    // Only a real window system counts: SDL's offscreen fallback would show nothing and spin.
    // Wayland is asked for only when named, or its library complains on the terminal.
    std::string systems;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (x && *x) systems = "x11";
    if (wayland && *wayland) systems += systems.empty() ? "wayland" : ",wayland";
    if (systems.empty()) return DriverNoDisplay;
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, systems.c_str(), SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_RENDER_SCALE_QUALITY, "nearest", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1", SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        SDL_Quit(); // drops the hints set above
        return DriverNoDisplay;
    }

    Width = width;
    Height = height;
    int scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        // Leave room for the title bar and the panels.
        scale = std::max(1, std::min(usable.w / width, (usable.h - 64) / height));
    }
    // On X the software renderer draws straight into the window's own surface, which is what
    // makes the first frame fast. Wayland gives SDL no such surface: there any renderer will do.
    bool onX = std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
    if (onX) SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    const char* system = onX ? "X" : "Wayland";
    Window = SDL_CreateWindow(Title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale,
                              height * scale, SDL_WINDOW_RESIZABLE);
    if (Window == nullptr) return OpenFailed(system, "не открывается окно");
    Renderer = SDL_CreateRenderer(Window, -1, onX ? SDL_RENDERER_SOFTWARE : 0);
    if (Renderer == nullptr) return OpenFailed(system, "не создаётся отрисовщик для окна");
    Texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                width, height);
    if (Texture == nullptr) return OpenFailed(system, "не создаётся текстура кадра");
    if (ConsoleEvent == 0) ConsoleEvent = SDL_RegisterEvents(1);
    if (ConsoleEvent == static_cast<uint32_t>(-1))
        return OpenFailed(system, "не осталось событий SDL для консоли");
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(Window, &info) && info.subsystem == SDL_SYSWM_X11)
        XFd = ConnectionNumber(info.info.x11.display);
    Picture.assign(static_cast<size_t>(width) * height, 0xFF000000u);
    SDL_StartTextInput();
    // Nothing is drawn yet: the first frame shown is the finished picture.
    return DriverOk;
}

void Present(const uint8_t* indices, const uint8_t (*palette)[3]) {
    if (Window == nullptr) return;
    uint32_t argb[16];
    for (int i = 0; i < 16; ++i)
        argb[i] = 0xFF000000u | uint32_t{palette[i][0]} << 16 | uint32_t{palette[i][1]} << 8 |
                  palette[i][2];
    for (size_t k = 0; k < Picture.size(); ++k) Picture[k] = argb[indices[k] & 15];
    Redraw();
}

// Sleeps in poll until the console has bytes (it reads none itself) or it is told to stop.
void WatchConsole(int fd, int stopFd, int32_t round) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
    for (;;) {
        int n = poll(fds, 2, -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || fds[1].revents != 0) return;
        if (fds[0].revents != 0) break;
    }
    SDL_Event event{};
    event.type = ConsoleEvent;
    event.user.code = round;
    SDL_PushEvent(&event);
}

// What one event means to the caller: true with key set when it ends the wait.
bool TakeEvent(const SDL_Event& e, DriverKeyEvent& key) {
    switch (e.type) {
    case SDL_QUIT:
        key = {DriverKeyClose, 0};
        return true;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            key = {DriverKeyClose, 0};
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            Redraw();
            break;
        }
        return false;
    case SDL_KEYDOWN:
        switch (e.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            key = {DriverKeyEnter, 0};
            return true;
        case SDLK_BACKSPACE:
            key = {DriverKeyBackspace, 0};
            return true;
        case SDLK_ESCAPE:
            key = {DriverKeyEscape, 0};
            return true;
        case SDLK_c:
            if (e.key.keysym.mod & KMOD_CTRL) {
                key = {DriverKeyInterrupt, 0};
                return true;
            }
            break;
        }
        return false;
    case SDL_TEXTINPUT:
        for (const char* p = e.text.text; *p; ++p)
            if (static_cast<unsigned char>(*p) >= 0x20 && *p != 0x7F) PendingText.push_back(*p);
        return false;
    default:
        if (e.type == ConsoleEvent && e.user.code == ConsoleRound) {
            key = {DriverKeyConsole, 0};
            return true;
        }
        return false;
    }
}

bool TakePendingText(DriverKeyEvent& key) {
    if (PendingText.empty()) return false;
    key = {DriverKeyChar, PendingText.front()};
    PendingText.pop_front();
    return true;
}

DriverKeyEvent NextEvent() {
    SDL_Event e;
    DriverKeyEvent key{};
    for (;;) {
        if (TakePendingText(key)) return key;
        if (SDL_WaitEvent(&e) == 0) return {DriverKeyClose, 0};
        if (TakeEvent(e, key)) return key;
    }
}

// On X the wait is a poll of our own on the server's connection and the console. SDL's own
// wait is woken through a second connection to the server, and that message may reach the
// server after the window is gone: the error it gets back ends the process as the display
// closes.
DriverKeyEvent WaitOnX(int consoleFd) {
    SDL_Event e;
    DriverKeyEvent key{};
    for (;;) {
        if (TakePendingText(key)) return key;
        // Handling an event may talk to the server and queue more; wait only after a pump
        // that brought nothing, when every event read is handled and the connection is dry.
        SDL_PumpEvents();
        bool any = false;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            any = true;
            if (TakeEvent(e, key)) return key;
        }
        if (any) continue;
        pollfd fds[2] = {{XFd, POLLIN, 0}, {consoleFd, POLLIN, 0}};
        int n = poll(fds, consoleFd >= 0 ? 2 : 1, -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
            return {DriverKeyClose, 0};
        if (consoleFd >= 0 && fds[1].revents != 0) return {DriverKeyConsole, 0};
    }
}

DriverKeyEvent WaitKey(int32_t consoleFd) {
    if (Window == nullptr) return {DriverKeyClose, 0};
    if (XFd >= 0) return WaitOnX(consoleFd);
    if (!PendingText.empty() || consoleFd < 0) return NextEvent();
    int stop[2];
    if (pipe(stop) != 0) return NextEvent();
    ++ConsoleRound;
    std::thread watcher(WatchConsole, consoleFd, stop[0], ConsoleRound);
    DriverKeyEvent key = NextEvent();
    char byte = 0;
    ssize_t written = write(stop[1], &byte, 1);
    (void)written;
    watcher.join();
    close(stop[0]);
    close(stop[1]);
    return key;
}

void Close() {
    if (Window != nullptr) CloseWindow();
}

const DisplayDriver Driver = {
    POLYSECTION_DRIVER_ABI_VERSION,
    "EGAVGA",
    Open,
    Present,
    WaitKey,
    Close,
    nullptr, // a window vanishes with the process; nothing of the user's screen to put back
    FailureText,
};

} // namespace

extern "C" __attribute__((visibility("default"))) const DisplayDriver*
PolysectionDisplayDriver(uint32_t abiVersion) {
    return abiVersion == POLYSECTION_DRIVER_ABI_VERSION ? &Driver : nullptr;
}
