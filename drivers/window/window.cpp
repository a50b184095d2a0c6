// The window driver: shows the framebuffer in a desktop window and reports the keys typed there.
#include "connect.h"
#include "driver_abi.h"
#include "resample.h"
#include "window_icon.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <wayland-client-core.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const char* const Title = "Сечение многогранника";

SDL_Window* Window = nullptr;
// Only where the window has no surface of its own (Wayland): the renderer and the picture,
// converted, in its texture.
SDL_Renderer* Renderer = nullptr;
SDL_Texture* Texture = nullptr;
// A window smaller than the picture: the picture reduced to the size it is shown at, by the
// rule that keeps one-pixel lines, and on Wayland its texture.
std::vector<uint8_t> Reduced;
int ReducedW = 0, ReducedH = 0;
SDL_Texture* ReducedTexture = nullptr;
int ReducedTextureW = 0, ReducedTextureH = 0;
int Width = 0, Height = 0;
// The last frame presented, read again for redraws: the program's own index frame, which stays
// as it was presented while the driver waits, and the palette it was shown through.
const uint8_t* Frame = nullptr;
uint8_t Palette[16][3];
SDL_Surface* DrawnOn = nullptr; // the window surface that holds the last frame presented
std::deque<char> PendingText;   // bytes of a text event not handed out yet
uint32_t ConsoleEvent = 0;      // our SDL user event: the console became readable
int32_t ConsoleRound = 0;       // tells a late event of an earlier wait from the current one
int XFd = -1;                   // the window system's connection, when it is X: waited on directly
wl_display* Wayland = nullptr;  // and when it is Wayland, to tell a lost compositor from a quit
bool XLost = false;             // the X connection broke (Xlib said so, and the run goes on)
Display* XDisplay = nullptr;    // SDL's connection and window on X, to name the window
::Window XWindow = 0;
XIOErrorHandler XlibIOError = nullptr; // Xlib's own handler, put back at the end
std::string Failure;                   // what the last Open that failed could not do

// Where the picture goes in a window of outW x outH: the largest whole scale that fits,
// centred; a smaller window shrinks the picture.
SDL_Rect Fit(int outW, int outH) {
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
    return dst;
}

void StorePixel(uint8_t* at, int bytes, uint32_t value) {
    switch (bytes) {
    case 4:
        std::memcpy(at, &value, 4);
        break;
    case 2: {
        uint16_t v = static_cast<uint16_t>(value);
        std::memcpy(at, &v, 2);
        break;
    }
    case 1:
        *at = static_cast<uint8_t>(value);
        break;
    default: // three bytes, in the machine's order as SDL packs them
        for (int i = 0; i < 3; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
        break;
    }
}

// The picture as it is shown in dst: the frame itself when dst is at least its size, else the
// frame reduced to dst's size (kept until the frame or the size changes). w and h are its size.
const uint8_t* ShownFrame(const SDL_Rect& dst, int& w, int& h) {
    if (dst.w >= Width && dst.h >= Height) {
        w = Width;
        h = Height;
        return Frame;
    }
    if (Reduced.empty() || ReducedW != dst.w || ReducedH != dst.h) {
        Reduced = ResampleIndices(Frame, Width, Height, dst.w, dst.h);
        ReducedW = dst.w;
        ReducedH = dst.h;
    }
    w = ReducedW;
    h = ReducedH;
    return Reduced.data();
}

// Writes the picture as shown in dst, each pixel through colours[16], into the dst rectangle
// of pixels (pitch bytes a row, bytes a pixel). Enlarged by nearest neighbour sampled at the
// centres in 16.16 fixed point, as SDL's own scaled copy does; a row that samples the same
// picture row as the one above is a copy of it, so a whole scale costs one conversion per
// picture pixel.
void DrawFrame(uint8_t* pixels, int pitch, int bytes, const SDL_Rect& dst,
               const uint32_t (&colours)[16]) {
    int srcW = 0, srcH = 0;
    const uint8_t* src = ShownFrame(dst, srcW, srcH);
    uint32_t stepX = (static_cast<uint32_t>(srcW) << 16) / static_cast<uint32_t>(dst.w);
    uint32_t stepY = (static_cast<uint32_t>(srcH) << 16) / static_cast<uint32_t>(dst.h);
    size_t rowBytes = static_cast<size_t>(dst.w) * bytes;
    uint32_t posY = stepY / 2;
    int lastY = -1;
    const uint8_t* above = nullptr;
    for (int y = 0; y < dst.h; ++y, posY += stepY) {
        uint8_t* out = pixels + static_cast<ptrdiff_t>(dst.y + y) * pitch +
                       static_cast<ptrdiff_t>(dst.x) * bytes;
        int frameY = static_cast<int>(posY >> 16);
        if (frameY == lastY) {
            std::memcpy(out, above, rowBytes);
        } else {
            const uint8_t* in = src + static_cast<size_t>(frameY) * srcW;
            uint32_t posX = stepX / 2;
            for (int x = 0; x < dst.w; ++x, posX += stepX)
                StorePixel(out + static_cast<ptrdiff_t>(x) * bytes, bytes,
                           colours[in[posX >> 16] & 15]);
        }
        lastY = frameY;
        above = out;
    }
}

// Draws the last frame into the window's own surface and shows it. The surface is converted
// again only when it is a new one (the window changed size) or the frame changed.
bool RedrawSurface() {
    SDL_Surface* surface = SDL_GetWindowSurface(Window);
    if (surface == nullptr) return false;
    if (surface != DrawnOn) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
        uint32_t black = SDL_MapRGB(surface->format, 0, 0, 0);
        SDL_Rect dst = Fit(surface->w, surface->h);
        if (Frame == nullptr || dst.w <= 0 || dst.h <= 0) {
            SDL_FillRect(surface, nullptr, black);
        } else {
            // The black bands around the picture, then the picture.
            SDL_Rect bands[4] = {{0, 0, surface->w, dst.y},
                                 {0, dst.y + dst.h, surface->w, surface->h - dst.y - dst.h},
                                 {0, dst.y, dst.x, dst.h},
                                 {dst.x + dst.w, dst.y, surface->w - dst.x - dst.w, dst.h}};
            SDL_FillRects(surface, bands, 4, black);
            uint32_t colours[16];
            for (int i = 0; i < 16; ++i)
                colours[i] =
                    SDL_MapRGB(surface->format, Palette[i][0], Palette[i][1], Palette[i][2]);
            DrawFrame(static_cast<uint8_t*>(surface->pixels), surface->pitch,
                      surface->format->BytesPerPixel, dst, colours);
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        DrawnOn = surface;
    }
    return SDL_UpdateWindowSurface(Window) == 0;
}

// Converts w x h indices into the texture a band of rows at a time: the picture is held
// converted only there, with no whole copy beside it.
void Upload(SDL_Texture* texture, const uint8_t* indices, int w, int h) {
    uint32_t colours[16];
    for (int i = 0; i < 16; ++i)
        colours[i] = 0xFF000000u | uint32_t{Palette[i][0]} << 16 | uint32_t{Palette[i][1]} << 8 |
                     Palette[i][2];
    static uint32_t band[8192];
    int rows = std::max(1, static_cast<int>(std::size(band)) / w);
    if (rows > h) rows = h;
    if (static_cast<size_t>(rows) * w > std::size(band)) return; // a frame too wide to convert
    for (int y = 0; y < h; y += rows) {
        SDL_Rect part = {0, y, w, std::min(rows, h - y)};
        const uint8_t* in = indices + static_cast<size_t>(y) * w;
        for (size_t k = 0; k < static_cast<size_t>(part.w) * part.h; ++k)
            band[k] = colours[in[k] & 15];
        SDL_UpdateTexture(texture, &part, band, w * 4);
    }
}

void DropReduced() {
    if (ReducedTexture) SDL_DestroyTexture(ReducedTexture);
    ReducedTexture = nullptr;
    ReducedTextureW = ReducedTextureH = 0;
    Reduced.clear();
}

// The texture that shows the picture in dst: the frame's own, or for a smaller window one of
// the reduced picture, drawn at one texel a pixel.
SDL_Texture* ShownTexture(const SDL_Rect& dst) {
    if (dst.w >= Width && dst.h >= Height) return Texture;
    if (ReducedTexture == nullptr || ReducedTextureW != dst.w || ReducedTextureH != dst.h) {
        if (ReducedTexture) SDL_DestroyTexture(ReducedTexture);
        ReducedTexture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, dst.w, dst.h);
        if (ReducedTexture == nullptr) return Texture; // scaled by SDL then, as before
        int w = 0, h = 0;
        const uint8_t* reduced = ShownFrame(dst, w, h);
        Upload(ReducedTexture, reduced, w, h);
        ReducedTextureW = dst.w;
        ReducedTextureH = dst.h;
    }
    return ReducedTexture;
}

void Redraw() {
    if (Renderer == nullptr) {
        RedrawSurface();
        return;
    }
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(Renderer, &outW, &outH);
    SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
    SDL_RenderClear(Renderer);
    if (Frame != nullptr && outW > 0 && outH > 0) {
        SDL_Rect dst = Fit(outW, outH);
        if (dst.w > 0 && dst.h > 0) SDL_RenderCopy(Renderer, ShownTexture(dst), nullptr, &dst);
    }
    SDL_RenderPresent(Renderer);
}

void CloseWindow() {
    if (XFd >= 0) XSetIOErrorHandler(XlibIOError);
    DropReduced();
    if (Texture) SDL_DestroyTexture(Texture);
    if (Renderer) SDL_DestroyRenderer(Renderer);
    if (Window) SDL_DestroyWindow(Window);
    Texture = nullptr;
    Renderer = nullptr;
    Window = nullptr;
    Frame = nullptr;
    DrawnOn = nullptr;
    XFd = -1;
    XDisplay = nullptr;
    XWindow = 0;
    Wayland = nullptr;
    PendingText.clear();
    SDL_Quit();
}

// The package's icon, its largest size; on X SDL gives it to the window as _NET_WM_ICON.
void SetIcon() {
    const uint32_t* icon = WindowIcon + WindowIconLargest;
    int side = static_cast<int>(icon[0]);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(icon + 2), side, side, 32, side * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(Window, surface);
    SDL_FreeSurface(surface);
}

// SDL names an X window in WM_NAME with the title's UTF-8 bytes typed as STRING, which is
// Latin-1; typed as UTF8_STRING, as _NET_WM_NAME is, it reads right wherever it is shown.
void NameXWindow(const std::string& title) {
    if (XDisplay == nullptr) return;
    Atom utf8 = XInternAtom(XDisplay, "UTF8_STRING", False);
    XChangeProperty(XDisplay, XWindow, XA_WM_NAME, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    XFlush(XDisplay);
}

// Xlib meets a broken connection with an English line and exit(1); the wait reports the loss
// instead, and the program ends in its own words.
int QuietIOError(Display*) {
    return 0;
}

void KeepRunning(Display*, void*) {
    XLost = true;
}

// xdg_toplevel.set_min_size, request 8 of the stable xdg-shell protocol, asked of the compositor
// directly: told through SDL, SDL itself would also hold the window's buffer to that size, and
// a compositor that makes the window smaller anyway would then show only a part of it.
void AskMinimumSize(xdg_toplevel* toplevel, int32_t width, int32_t height) {
    constexpr uint32_t SetMinSize = 8;
    auto proxy = reinterpret_cast<wl_proxy*>(toplevel);
    wl_proxy_marshal_flags(proxy, SetMinSize, nullptr, wl_proxy_get_version(proxy), 0, width,
                           height);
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
    if (x && *x) {
        // Asked first, so that a server that refuses us is told as such, once, and not by
        // the X library on the standard error.
        std::string refusal;
        int screen = 0;
        if (xcb_connection_t* conn = ConnectX(x, &screen, refusal)) {
            xcb_disconnect(conn);
            systems = "x11";
        } else if (!refusal.empty() && !(wayland && *wayland)) {
            Failure = RefusalText(x, refusal);
            return DriverFailed;
        }
    }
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
    // On X the picture is drawn straight into the window's own surface, which is what makes
    // the first frame fast and holds the picture once. Wayland gives SDL no such surface (SDL
    // would make one of a renderer, a texture and a buffer of its own): there the driver takes
    // a renderer itself, any will do.
    bool onX = std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
    if (onX) SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    const char* system = onX ? "X" : "Wayland";
    Window = SDL_CreateWindow(Title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale,
                              height * scale, SDL_WINDOW_RESIZABLE);
    if (Window == nullptr) return OpenFailed(system, "не открывается окно");
    SetIcon();
    if (onX) {
        if (SDL_GetWindowSurface(Window) == nullptr)
            return OpenFailed(system, "не создаётся отрисовщик для окна");
    } else {
        Renderer = SDL_CreateRenderer(Window, -1, 0);
        if (Renderer == nullptr) return OpenFailed(system, "не создаётся отрисовщик для окна");
        // Static: a streaming texture would keep a whole copy of its own to lock.
        Texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                    width, height);
        if (Texture == nullptr) return OpenFailed(system, "не создаётся текстура кадра");
    }
    if (ConsoleEvent == 0) ConsoleEvent = SDL_RegisterEvents(1);
    if (ConsoleEvent == static_cast<uint32_t>(-1))
        return OpenFailed(system, "не осталось событий SDL для консоли");
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(Window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XFd = ConnectionNumber(info.info.x11.display);
        XDisplay = info.info.x11.display;
        XWindow = info.info.x11.window;
        NameXWindow(Title);
        XLost = false;
        XlibIOError = XSetIOErrorHandler(QuietIOError);
        XSetIOErrorExitHandler(info.info.x11.display, KeepRunning, nullptr);
    }
    if (SDL_GetWindowWMInfo(Window, &info) && info.subsystem == SDL_SYSWM_WAYLAND)
        Wayland = info.info.wl.display;
    // Where the window system keeps to it, the picture is never shown reduced.
    if (Wayland != nullptr && info.info.wl.xdg_toplevel != nullptr)
        AskMinimumSize(info.info.wl.xdg_toplevel, width, height);
    else
        SDL_SetWindowMinimumSize(Window, width, height);
    SDL_StartTextInput();
    // Nothing is drawn yet: the first frame shown is the finished picture.
    return DriverOk;
}

void Present(const uint8_t* indices, const uint8_t (*palette)[3]) {
    if (Window == nullptr) return;
    Frame = indices;
    std::memcpy(Palette, palette, sizeof Palette);
    DrawnOn = nullptr;
    DropReduced();
    if (Texture != nullptr) Upload(Texture, Frame, Width, Height);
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
        // With its signal handlers off, SDL quits unasked when the compositor has gone, which
        // only Wayland's own library can confirm.
        key = {Wayland != nullptr && wl_display_get_error(Wayland) != 0 ? DriverKeyLost
                                                                        : DriverKeyClose,
               0};
        return true;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            key = {DriverKeyClose, 0};
            return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            DrawnOn = nullptr; // a new surface may come at the old one's address
            Redraw();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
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
        case SDLK_LEFT:
            key = {DriverKeyArrow, 'L'};
            return true;
        case SDLK_RIGHT:
            key = {DriverKeyArrow, 'R'};
            return true;
        case SDLK_UP:
            key = {DriverKeyArrow, 'U'};
            return true;
        case SDLK_DOWN:
            key = {DriverKeyArrow, 'D'};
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
        if (SDL_WaitEvent(&e) == 0) return {DriverKeyLost, 0};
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
        if (XLost) return {DriverKeyLost, 0};
        if (any) continue;
        pollfd fds[2] = {{XFd, POLLIN, 0}, {consoleFd, POLLIN, 0}};
        int n = poll(fds, consoleFd >= 0 ? 2 : 1, -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {DriverKeyClose, 0};
        if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return {DriverKeyLost, 0};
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

void SetCaption(const char* text) {
    if (Window == nullptr) return;
    std::string title = std::string(Title) + " — " + text;
    SDL_SetWindowTitle(Window, title.c_str());
    NameXWindow(title);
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
    SetCaption,
};

} // namespace

extern "C" __attribute__((visibility("default"))) const DisplayDriver*
PolysectionDisplayDriver(uint32_t abiVersion) {
    return abiVersion == POLYSECTION_DRIVER_ABI_VERSION ? &Driver : nullptr;
}
