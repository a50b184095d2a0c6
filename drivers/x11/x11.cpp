// The X driver: the framebuffer in a window of its own on the X server, spoken to through xcb,
// with the picture in shared memory where the server offers it. Keys come from the server's
// keysyms alone, so no input method and no compose table is loaded at start.
#include "connect.h"
#include "driver_abi.h"
#include "keysym.h"
#include "window_icon.h"

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <poll.h>
#include <string>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>
#include <vector>

namespace {

const char Title[] = "Сечение многогранника";
const char Class[] = "polysection\0Polysection"; // instance and class, each ended by a zero

// The atoms the window needs, asked for together.
enum { WmProtocols, WmDeleteWindow, NetWmName, NetWmPid, NetWmIcon, Utf8String, AtomCount };
const char* const AtomNames[AtomCount] = {"WM_PROTOCOLS", "WM_DELETE_WINDOW", "_NET_WM_NAME",
                                          "_NET_WM_PID",  "_NET_WM_ICON",     "UTF8_STRING"};

xcb_connection_t* Conn = nullptr;
xcb_screen_t* Root = nullptr;
xcb_window_t Window = 0;
xcb_gcontext_t Gc = 0;
xcb_atom_t Atoms[AtomCount];
int Width = 0, Height = 0;    // the picture
int WindowW = 0, WindowH = 0; // the window as it is now
uint32_t Shifts[3];           // where red, green and blue sit in a pixel of the screen
int Bits[3];                  // and how wide each is: 8, or 10 on a 30-bit screen

// The one converted copy of the frame: Width*Scale x Height*Scale pixels, in shared memory
// when the server takes it, else in Image.
int Scale = 0;
uint32_t* Pixels = nullptr;
std::vector<uint32_t> Image;
xcb_shm_seg_t ShmSeg = 0;
bool ShmOffered = false;
bool ShmBusy = false; // an image put from shared memory may not be read by the server yet

// The keyboard map, fetched at the first key and again when the server says it changed.
std::vector<uint32_t> Keymap;
uint8_t MinKeycode = 0;
uint8_t KeysymsPerKeycode = 0;
uint32_t NumLockMask = 0;     // the modifier bits of the keys that are Num Lock
std::deque<char> PendingText; // bytes of a typed character not handed out yet
std::string Failure;          // what the last Open that failed could not do

uint32_t Shift(uint32_t mask) {
    return mask == 0 ? 0 : static_cast<uint32_t>(__builtin_ctz(mask));
}

// An 8-bit component in a channel of bits, the top bits repeated below so that full stays full.
uint32_t Widen(uint8_t v, int bits) {
    if (bits <= 8) return uint32_t{v} >> (8 - bits);
    uint32_t wide = uint32_t{v} << (bits - 8);
    return wide | wide >> 8;
}

// The default visual when it is true colour at 32 bits a pixel in this machine's byte order,
// as the image is written.
bool FindVisual() {
    bool fourBytes = false;
    const xcb_setup_t* setup = xcb_get_setup(Conn);
    bool little = std::endian::native == std::endian::little;
    if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != little) return false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == Root->root_depth) fourBytes = f.data->bits_per_pixel == 32;
    if (!fourBytes) return false;
    for (auto d = xcb_screen_allowed_depths_iterator(Root); d.rem; xcb_depth_next(&d)) {
        if (d.data->depth != Root->root_depth) continue;
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            if (v.data->visual_id != Root->root_visual) continue;
            if (v.data->_class != XCB_VISUAL_CLASS_TRUE_COLOR) return false;
            const uint32_t masks[3] = {v.data->red_mask, v.data->green_mask, v.data->blue_mask};
            for (int k = 0; k < 3; ++k) {
                Shifts[k] = Shift(masks[k]);
                Bits[k] = std::popcount(masks[k]);
                if (Bits[k] == 0 || Bits[k] > 16) return false;
            }
            return true;
        }
    }
    return false;
}

// Waits until the server has handled every request sent, so that the shared image may change.
void SyncServer() {
    free(xcb_get_input_focus_reply(Conn, xcb_get_input_focus(Conn), nullptr));
    ShmBusy = false;
}

void FreeImage() {
    if (ShmBusy) SyncServer();
    if (ShmSeg != 0) {
        xcb_shm_detach(Conn, ShmSeg);
        shmdt(Pixels);
        ShmSeg = 0;
    }
    Image.clear();
    Image.shrink_to_fit();
    Pixels = nullptr;
    Scale = 0;
}

// Room for the picture at scale; in shared memory when the server takes it.
void AllocateImage(int scale) {
    size_t count = static_cast<size_t>(Width) * scale * Height * scale;
    Scale = scale;
    if (ShmOffered) {
        int id = shmget(IPC_PRIVATE, count * 4, IPC_CREAT | 0600);
        void* at = id >= 0 ? shmat(id, nullptr, 0) : reinterpret_cast<void*>(-1);
        if (at != reinterpret_cast<void*>(-1)) {
            xcb_shm_seg_t seg = xcb_generate_id(Conn);
            xcb_generic_error_t* error =
                xcb_request_check(Conn, xcb_shm_attach_checked(Conn, seg, id, 0));
            // Marked for removal at once: it goes when both sides let go, even on a crash.
            shmctl(id, IPC_RMID, nullptr);
            if (error == nullptr) {
                ShmSeg = seg;
                Pixels = static_cast<uint32_t*>(at);
                return;
            }
            free(error);
            shmdt(at);
        } else if (id >= 0) {
            shmctl(id, IPC_RMID, nullptr);
        }
        ShmOffered = false; // a server on another machine: plain requests from now on
    }
    Image.assign(count, 0);
    Pixels = Image.data();
}

// The largest whole scale at which the picture fits the window, at least 1.
int FitScale(int w, int h) {
    return std::max(1, std::min(w / Width, h / Height));
}

// The scale for the window as it is now. Only the screen's part of a window can be seen, so a
// window larger than the screen gets the screen's scale, not gigabytes of picture.
int WindowScale() {
    return FitScale(std::min<int>(WindowW, Root->width_in_pixels),
                    std::min<int>(WindowH, Root->height_in_pixels));
}

// Takes the picture to the window's present scale, from the copy at the old scale.
void Rescale() {
    int scale = WindowScale();
    if (scale == Scale || Pixels == nullptr) return;
    int old = Scale;
    std::vector<uint32_t> picture(static_cast<size_t>(Width) * Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            picture[static_cast<size_t>(y) * Width + x] =
                Pixels[(static_cast<size_t>(y) * old * Width + x) * old];
    FreeImage();
    AllocateImage(scale);
    size_t row = static_cast<size_t>(Width) * scale;
    for (int y = 0; y < Height; ++y) {
        uint32_t* out = Pixels + static_cast<size_t>(y) * scale * row;
        for (int x = 0; x < Width; ++x)
            std::fill_n(out + static_cast<size_t>(x) * scale, scale,
                        picture[static_cast<size_t>(y) * Width + x]);
        for (int k = 1; k < scale; ++k) std::copy_n(out, row, out + k * row);
    }
}

// Puts the picture centred in the window, black around it.
void Redraw() {
    if (Pixels == nullptr) return;
    int w = Width * Scale, h = Height * Scale;
    int x = (WindowW - w) / 2, y = (WindowH - h) / 2;
    // A window smaller than the picture shows its middle.
    int srcX = std::max(0, -x), srcY = std::max(0, -y);
    int dstX = std::max(0, x), dstY = std::max(0, y);
    int shownW = std::min(w - srcX, WindowW), shownH = std::min(h - srcY, WindowH);
    // Every pixel the picture leaves, the odd one at the right and bottom of a centred picture
    // too: the window has no background, so what is not painted shows what was there before.
    if (shownW < WindowW || shownH < WindowH) {
        xcb_rectangle_t bars[4] = {
            {0, 0, static_cast<uint16_t>(WindowW), static_cast<uint16_t>(dstY)},
            {0, static_cast<int16_t>(dstY + shownH), static_cast<uint16_t>(WindowW),
             static_cast<uint16_t>(WindowH - dstY - shownH)},
            {0, static_cast<int16_t>(dstY), static_cast<uint16_t>(dstX),
             static_cast<uint16_t>(shownH)},
            {static_cast<int16_t>(dstX + shownW), static_cast<int16_t>(dstY),
             static_cast<uint16_t>(WindowW - dstX - shownW), static_cast<uint16_t>(shownH)}};
        xcb_poly_fill_rectangle(Conn, Window, Gc, 4, bars);
    }
    if (ShmSeg != 0) {
        xcb_shm_put_image(Conn, Window, Gc, w, h, srcX, srcY, shownW, shownH, dstX, dstY,
                          Root->root_depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, ShmSeg, 0);
        ShmBusy = true;
    } else {
        // In bands of rows that each fit in one request.
        uint32_t maxBytes = xcb_get_maximum_request_length(Conn) * 4 - 64;
        int band = std::max(1, static_cast<int>(maxBytes / (static_cast<uint32_t>(w) * 4)));
        std::vector<uint32_t> rows;
        for (int top = 0; top < shownH; top += band) {
            int n = std::min(band, shownH - top);
            rows.resize(static_cast<size_t>(shownW) * n);
            for (int r = 0; r < n; ++r)
                std::copy_n(Pixels + static_cast<size_t>(srcY + top + r) * w + srcX, shownW,
                            rows.data() + static_cast<size_t>(r) * shownW);
            xcb_put_image(Conn, XCB_IMAGE_FORMAT_Z_PIXMAP, Window, Gc, shownW, n, dstX, dstY + top,
                          0, Root->root_depth, rows.size() * 4,
                          reinterpret_cast<const uint8_t*>(rows.data()));
        }
    }
    xcb_flush(Conn);
}

void Disconnect() {
    if (Conn == nullptr) return;
    if (Pixels != nullptr) FreeImage();
    xcb_disconnect(Conn);
    Conn = nullptr;
    Root = nullptr;
    Window = 0;
    Keymap.clear();
    PendingText.clear();
}

void SetProperty(xcb_atom_t property, xcb_atom_t type, uint8_t format, uint32_t count,
                 const void* data) {
    xcb_change_property(Conn, XCB_PROP_MODE_REPLACE, Window, property, type, format, count, data);
}

int32_t Open(int32_t width, int32_t height) {
    if (Conn != nullptr) return DriverOk;
    Failure.clear();
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == 0) return DriverNoDisplay;
    int screenNumber = 0;
    std::string refusal;
    Conn = ConnectX(display, &screenNumber, refusal);
    if (Conn == nullptr) {
        // A server that refuses us refuses the other window driver too: that is the answer.
        if (refusal.empty()) return DriverNoDisplay;
        Failure = RefusalText(display, refusal);
        return DriverFailed;
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(Conn));
    for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
    Root = screens.rem ? screens.data : nullptr;
    // Anything but a plain true-colour screen is left to the other window driver.
    if (Root == nullptr || !FindVisual()) {
        Disconnect();
        return DriverNoDisplay;
    }
    xcb_prefetch_extension_data(Conn, &xcb_shm_id);
    xcb_intern_atom_cookie_t cookies[AtomCount];
    for (int i = 0; i < AtomCount; ++i)
        cookies[i] = xcb_intern_atom(Conn, 0, static_cast<uint16_t>(std::strlen(AtomNames[i])),
                                     AtomNames[i]);

    Width = width;
    Height = height;
    // Room is left for a title bar and the panels, as on the screen the window starts on.
    int scale = FitScale(Root->width_in_pixels, std::max(0, Root->height_in_pixels - 64));
    WindowW = width * scale;
    WindowH = height * scale;
    int16_t x = static_cast<int16_t>(std::max(0, (Root->width_in_pixels - WindowW) / 2));
    int16_t y = static_cast<int16_t>(std::max(0, (Root->height_in_pixels - WindowH) / 2));
    Window = xcb_generate_id(Conn);
    // No background: the server paints nothing before the picture, so its first frame is ours.
    uint32_t values[] = {XCB_BACK_PIXMAP_NONE, Root->black_pixel,
                         XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                             XCB_EVENT_MASK_KEY_PRESS};
    xcb_create_window(Conn, XCB_COPY_FROM_PARENT, Window, Root->root, x, y,
                      static_cast<uint16_t>(WindowW), static_cast<uint16_t>(WindowH), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, Root->root_visual,
                      XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK, values);
    Gc = xcb_generate_id(Conn);
    uint32_t black = Root->black_pixel;
    xcb_create_gc(Conn, Gc, Window, XCB_GC_FOREGROUND, &black);

    for (int i = 0; i < AtomCount; ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(Conn, cookies[i], nullptr);
        Atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        free(reply);
    }
    SetProperty(Atoms[NetWmName], Atoms[Utf8String], 8, sizeof Title - 1, Title);
    SetProperty(XCB_ATOM_WM_NAME, Atoms[Utf8String], 8, sizeof Title - 1, Title);
    SetProperty(XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof Class, Class);
    SetProperty(Atoms[WmProtocols], XCB_ATOM_ATOM, 32, 1, &Atoms[WmDeleteWindow]);
    SetProperty(Atoms[NetWmIcon], XCB_ATOM_CARDINAL, 32, sizeof WindowIcon / sizeof WindowIcon[0],
                WindowIcon);
    // The process behind the window, for window managers and tools that look a window up.
    uint32_t pid = static_cast<uint32_t>(getpid());
    SetProperty(Atoms[NetWmPid], XCB_ATOM_CARDINAL, 32, 1, &pid);
    char host[256];
    if (gethostname(host, sizeof host) == 0) {
        host[sizeof host - 1] = 0;
        SetProperty(XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8,
                    static_cast<uint32_t>(std::strlen(host)), host);
    }
    // WM_NORMAL_HINTS: a position of the program's choosing, and no smaller than the picture.
    uint32_t hints[18] = {};
    hints[0] = 4 | 16; // PPosition, PMinSize
    hints[1] = static_cast<uint32_t>(x);
    hints[2] = static_cast<uint32_t>(y);
    hints[5] = static_cast<uint32_t>(width);
    hints[6] = static_cast<uint32_t>(height);
    SetProperty(XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    xcb_map_window(Conn, Window);

    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(Conn, &xcb_shm_id);
    ShmOffered = shm != nullptr && shm->present;
    xcb_flush(Conn);
    if (xcb_connection_has_error(Conn)) {
        Disconnect();
        return DriverNoDisplay;
    }
    return DriverOk;
}

void Present(const uint8_t* indices, const uint8_t (*palette)[3]) {
    if (Conn == nullptr) return;
    if (ShmBusy) SyncServer();
    if (Pixels == nullptr) AllocateImage(WindowScale());
    uint32_t colours[16];
    for (int i = 0; i < 16; ++i)
        colours[i] = Widen(palette[i][0], Bits[0]) << Shifts[0] |
                     Widen(palette[i][1], Bits[1]) << Shifts[1] |
                     Widen(palette[i][2], Bits[2]) << Shifts[2];
    size_t row = static_cast<size_t>(Width) * Scale;
    for (int y = 0; y < Height; ++y) {
        const uint8_t* in = indices + static_cast<size_t>(y) * Width;
        uint32_t* out = Pixels + static_cast<size_t>(y) * Scale * row;
        if (Scale == 1) {
            for (int x = 0; x < Width; ++x) out[x] = colours[in[x] & 15];
            continue;
        }
        for (int x = 0; x < Width; ++x)
            std::fill_n(out + static_cast<size_t>(x) * Scale, Scale, colours[in[x] & 15]);
        for (int k = 1; k < Scale; ++k) std::copy_n(out, row, out + k * row);
    }
    Redraw();
}

// The keysyms of keycode, or nullptr when the map has none for it.
const uint32_t* KeymapRow(uint8_t keycode) {
    size_t at = static_cast<size_t>(keycode - MinKeycode) * KeysymsPerKeycode;
    if (keycode < MinKeycode || at + KeysymsPerKeycode > Keymap.size()) return nullptr;
    return Keymap.data() + at;
}

void LoadKeymap() {
    const xcb_setup_t* setup = xcb_get_setup(Conn);
    MinKeycode = setup->min_keycode;
    uint8_t count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    xcb_get_keyboard_mapping_cookie_t keys = xcb_get_keyboard_mapping(Conn, MinKeycode, count);
    xcb_get_modifier_mapping_cookie_t modifiers = xcb_get_modifier_mapping(Conn);
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(Conn, keys, nullptr);
    xcb_get_modifier_mapping_reply_t* mods =
        xcb_get_modifier_mapping_reply(Conn, modifiers, nullptr);
    Keymap.clear();
    KeysymsPerKeycode = 0;
    NumLockMask = 0;
    if (reply != nullptr) {
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
        Keymap.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(reply));
        KeysymsPerKeycode = reply->keysyms_per_keycode;
    }
    if (mods != nullptr && KeysymsPerKeycode != 0) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mods);
        int length = xcb_get_modifier_mapping_keycodes_length(mods);
        int perModifier = std::max(1, int{mods->keycodes_per_modifier});
        for (int k = 0; k < length && k / perModifier < 8; ++k) {
            const uint32_t* row = KeymapRow(codes[k]);
            if (row != nullptr && std::find(row, row + KeysymsPerKeycode, 0xFF7Fu) !=
                                      row + KeysymsPerKeycode) // Num_Lock
                NumLockMask |= 1u << (k / perModifier);
        }
    }
    free(reply);
    free(mods);
}

// What a key press means: true with key set when it ends the wait; characters are queued.
bool TakeKey(const xcb_key_press_event_t& e, DriverKeyEvent& key) {
    if (KeysymsPerKeycode == 0) LoadKeymap();
    const uint32_t* row = KeymapRow(e.detail);
    if (row == nullptr) return false;
    uint32_t keysym = ChooseKeysym(row, KeysymsPerKeycode, e.state, NumLockMask);
    switch (keysym) {
    case 0xFF0D: // Return
    case 0xFF8D: // KP_Enter
        key = {DriverKeyEnter, 0};
        return true;
    case 0xFF08:
        key = {DriverKeyBackspace, 0};
        return true;
    case 0xFF1B:
        key = {DriverKeyEscape, 0};
        return true;
    case 0xFF51: // Left, and the keypad's below
    case 0xFF96:
        key = {DriverKeyArrow, 'L'};
        return true;
    case 0xFF52:
    case 0xFF97:
        key = {DriverKeyArrow, 'U'};
        return true;
    case 0xFF53:
    case 0xFF98:
        key = {DriverKeyArrow, 'R'};
        return true;
    case 0xFF54:
    case 0xFF99:
        key = {DriverKeyArrow, 'D'};
        return true;
    }
    if ((e.state & XCB_MOD_MASK_CONTROL) != 0) {
        // Ctrl-C is the key that types c in any of its groups, whatever the layout shown.
        if (std::find(row, row + KeysymsPerKeycode, uint32_t{'c'}) != row + KeysymsPerKeycode) {
            key = {DriverKeyInterrupt, 0};
            return true;
        }
        return false; // other control keys type nothing
    }
    char bytes[4];
    size_t n = EncodeUtf8(KeysymToUnicode(keysym), bytes);
    if (bytes[0] != 0) PendingText.insert(PendingText.end(), bytes, bytes + n);
    return false;
}

// Handles one event; true with key set when it ends the wait.
bool TakeEvent(const xcb_generic_event_t* e, DriverKeyEvent& key) {
    switch (e->response_type & 0x7F) {
    case XCB_KEY_PRESS:
        return TakeKey(*reinterpret_cast<const xcb_key_press_event_t*>(e), key);
    case XCB_EXPOSE:
        if (reinterpret_cast<const xcb_expose_event_t*>(e)->count == 0) Redraw();
        return false;
    case XCB_CONFIGURE_NOTIFY: {
        auto c = reinterpret_cast<const xcb_configure_notify_event_t*>(e);
        if (c->window != Window || (c->width == WindowW && c->height == WindowH)) return false;
        WindowW = c->width;
        WindowH = c->height;
        Rescale();
        Redraw();
        return false;
    }
    case XCB_MAPPING_NOTIFY:
        if (reinterpret_cast<const xcb_mapping_notify_event_t*>(e)->request != XCB_MAPPING_POINTER)
            KeysymsPerKeycode = 0; // fetched again at the next key
        return false;
    case XCB_CLIENT_MESSAGE: {
        auto m = reinterpret_cast<const xcb_client_message_event_t*>(e);
        if (m->type == Atoms[WmProtocols] && m->format == 32 &&
            m->data.data32[0] == Atoms[WmDeleteWindow]) {
            key = {DriverKeyClose, 0};
            return true;
        }
        return false;
    }
    default:
        return false; // errors of requests nobody waits for, and events not asked for
    }
}

DriverKeyEvent WaitKey(int32_t consoleFd) {
    if (Conn == nullptr) return {DriverKeyClose, 0};
    DriverKeyEvent key{};
    for (;;) {
        if (!PendingText.empty()) {
            key = {DriverKeyChar, PendingText.front()};
            PendingText.pop_front();
            return key;
        }
        // Every event already read is handled before the wait, so none sits unseen.
        while (xcb_generic_event_t* e = xcb_poll_for_event(Conn)) {
            bool done = TakeEvent(e, key);
            free(e);
            if (done) return key;
            if (!PendingText.empty()) break;
        }
        if (!PendingText.empty()) continue;
        if (xcb_connection_has_error(Conn)) return {DriverKeyLost, 0}; // the server went away
        xcb_flush(Conn);
        pollfd fds[2] = {{xcb_get_file_descriptor(Conn), POLLIN, 0}, {consoleFd, POLLIN, 0}};
        int n = poll(fds, consoleFd >= 0 ? 2 : 1, -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {DriverKeyClose, 0};
        if (consoleFd >= 0 && fds[1].revents != 0) return {DriverKeyConsole, 0};
    }
}

const char* FailureText() {
    return Failure.empty() ? nullptr : Failure.c_str();
}

void Close() {
    if (Conn == nullptr) return;
    if (ShmBusy) SyncServer();
    if (Pixels != nullptr) FreeImage();
    xcb_destroy_window(Conn, Window);
    xcb_flush(Conn);
    Disconnect();
}

void SetCaption(const char* text) {
    if (Conn == nullptr) return;
    std::string title = std::string(Title) + " — " + text;
    SetProperty(Atoms[NetWmName], Atoms[Utf8String], 8, uint32_t(title.size()), title.data());
    SetProperty(XCB_ATOM_WM_NAME, Atoms[Utf8String], 8, uint32_t(title.size()), title.data());
}

const DisplayDriver Driver = {
    POLYSECTION_DRIVER_ABI_VERSION,
    "X11",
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
