// The display: adapter detection, loading the driver file, showing the surface, keys.
#include "display.h"

#include "driver_abi.h"
#include "driver_dir.h"
#include "surface.h"

#include "cleanup.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WindowSystemReachable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x != nullptr && *x != 0) || (wayland != nullptr && *wayland != 0);
}

// An X session, not a Wayland one that also runs an X server for older programs.
bool XSessionReachable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return x != nullptr && *x != 0 && (wayland == nullptr || *wayland == 0);
}

// The standard output, or with it redirected the controlling terminal.
bool TerminalReachable() {
    if (isatty(STDOUT_FILENO)) return true;
    int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

struct Adapter {
    bool (*Present)();      // a cheap look before loading anything
    const char* DriverFile; // looked up exactly as written
    int16_t Driver, Mode;   // what InitGraph reports back
    bool MayBeMissing;      // a shortcut the next adapter also covers: no file is no failure
    bool OnTerminal;        // drawn on the terminal the program runs in
};

// Detection tries these in order; an adapter whose driver finds no display makes way for the next.
const Adapter Adapters[] = {
    {XSessionReachable, "X11.BGI", VGA, VGAHi, true, false},
    {WindowSystemReachable, "EGAVGA.BGI", VGA, VGAHi, false, false},
    {TerminalReachable, "TERMINAL.BGI", VGA, VGAHi, false, true},
};

// Why an adapter's driver did not start.
struct DriverFailure {
    std::vector<std::string> Paths;  // every path looked for, in order
    std::vector<unsigned> PathTypes; // beside each, what is there that is no file (0: nothing)
    DriverFileFault Fault = FaultContents;
    int OpenError = 0; // with FaultUnreadable
    std::string Text;  // what the driver said failed
};

// The display's state beside the surface's. Process state: the one display that is open, which
// the clean-ups put back from a signal handler too.
struct DisplayState {
    void* Handle = nullptr;    // the loaded driver file
    bool OnConsole = false;    // drawn on the terminal of the standard output
    bool CleanupAdded = false; // the restore is registered once for the whole process
    // After InitGraph: the adapter started, or the one whose failure is reported.
    DriverFailure Failure;
    // The loaded display driver, and the driver inside its Open (already changing the
    // terminal, not yet the active one); null when there is none. The clean-ups read them
    // from a signal handler: like every state a handler reads, they are lock-free atomics.
    std::atomic<const DisplayDriver*> ActiveDriver{nullptr};
    std::atomic<const DisplayDriver*> OpeningDriver{nullptr};
};
DisplayState Display;
static_assert(std::atomic<const DisplayDriver*>::is_always_lock_free);

// The loader passes a driver's status on as the result: the codes must agree.
static_assert(DriverOk == grOk && DriverNoDisplay == grNotDetected &&
              DriverNoMemory == grNoLoadMem && DriverFailed == grError);

void RestoreDisplay() {
    const DisplayDriver* driver = Display.ActiveDriver;
    if (driver == nullptr) driver = Display.OpeningDriver;
    if (driver != nullptr && driver->Restore != nullptr) driver->Restore();
}

// A driver is code run in the program: only a file of root's or the user's own, that nobody
// else may change, is loaded (the current directory may be anybody's).
bool Trusted(const struct stat& st) {
    return (st.st_uid == 0 || st.st_uid == geteuid()) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Opens the first candidate that is a regular file: a descriptor, -1 when there is none
// (grFileNotFound), or -2 when one is there but cannot be read (failure says why).
int OpenDriverFile(const Adapter& adapter, const std::string& dir, DriverFailure& failure) {
    for (const std::string& candidate : DriverCandidates(dir, adapter.DriverFile)) {
        failure.Paths.push_back(candidate);
        failure.PathTypes.push_back(0);
        // Not blocking: a pipe under the driver's name would wait for a writer forever.
        int fd = open(candidate.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat st;
        if (fd < 0) {
            if (errno == ENOENT || errno == ENOTDIR) continue;
            // A socket cannot be opened at all; it is passed over like any other non-file.
            if (errno == ENXIO && stat(candidate.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
                failure.PathTypes.back() = S_IFSOCK;
                continue;
            }
            failure.Fault = FaultUnreadable;
            failure.OpenError = errno;
            return -2;
        }
        bool known = fstat(fd, &st) == 0;
        if (known && S_ISREG(st.st_mode)) return fd;
        if (known) failure.PathTypes.back() = st.st_mode & S_IFMT;
        close(fd);
    }
    return -1;
}

// True when an object the dynamic loader holds goes by name.
bool NameHeld(const std::string& name) {
    auto same = [](dl_phdr_info* info, size_t, void* data) -> int {
        return info->dlpi_name != nullptr && *static_cast<std::string*>(data) == info->dlpi_name;
    };
    std::string wanted = name;
    return dl_iterate_phdr(same, &wanted) != 0;
}

// Loads and opens one adapter's driver. grOk, DriverNoDisplay (try the next), or a failure.
// The file is checked and loaded through one descriptor: what was checked is what runs.
int16_t TryAdapter(const Adapter& adapter, const std::string& dir, DriverFailure& failure) {
    failure = DriverFailure();
    int fd = OpenDriverFile(adapter, dir, failure);
    if (fd == -1) return grFileNotFound;
    if (fd < 0) return grInvalidDriver;
    struct stat st;
    if (fstat(fd, &st) != 0 || !Trusted(st)) {
        failure.Fault = FaultPermissions;
        close(fd);
        return grInvalidDriver;
    }
    // The dynamic loader knows an object by the name it was loaded under, and a driver it could
    // not unload (NODELETE) still holds its /proc/self/fd/N: this file would be taken for it.
    // So it is loaded under a number whose name nothing holds.
    std::vector<int> fds = {fd};
    std::string byDescriptor = "/proc/self/fd/" + std::to_string(fd);
    while (NameHeld(byDescriptor)) {
        int other = fcntl(fd, F_DUPFD_CLOEXEC, fds.back() + 1);
        if (other < 0) break;
        fds.push_back(other);
        byDescriptor = "/proc/self/fd/" + std::to_string(other);
    }
    void* handle = dlopen(byDescriptor.c_str(), RTLD_NOW | RTLD_LOCAL);
    for (int each : fds) close(each);
    if (handle == nullptr) return grInvalidDriver;
    auto entry = reinterpret_cast<DisplayDriverEntry>(dlsym(handle, POLYSECTION_DRIVER_ENTRY));
    const DisplayDriver* driver = entry ? entry(POLYSECTION_DRIVER_ABI_VERSION) : nullptr;
    if (driver == nullptr || driver->AbiVersion != POLYSECTION_DRIVER_ABI_VERSION ||
        !driver->Open || !driver->Present || !driver->WaitKey || !driver->Close) {
        dlclose(handle);
        return grInvalidDriver;
    }
    if (!Display.CleanupAdded) {
        // Given back when the program is stopped (the driver takes it again itself), and
        // also while the driver opens: its question to the terminal turns the echo off.
        AddCleanup(RestoreDisplay, [] {});
        Display.CleanupAdded = true;
    }
    Display.OpeningDriver = driver;
    int32_t status = driver->Open(ScreenWidth, ScreenHeight);
    if (status == DriverOk) Display.ActiveDriver = driver;
    Display.OpeningDriver = nullptr;
    if (status != DriverOk) {
        const char* text = driver->FailureText ? driver->FailureText() : nullptr;
        if (text != nullptr) failure.Text = text;
        dlclose(handle);
        return static_cast<int16_t>(status);
    }
    Display.Handle = handle;
    return grOk;
}

// What CloseGraph does while a driver shows the surface.
void CloseDriver() {
    if (const DisplayDriver* driver = Display.ActiveDriver) {
        // Still the active one while it closes: a signal meanwhile gives the terminal back.
        driver->Close();
        Display.ActiveDriver = nullptr;
        dlclose(Display.Handle);
        Display.Handle = nullptr;
    }
    Display.OnConsole = false;
}

// Sends the picture to the loaded driver when something was drawn since the last time. Called
// only before a wait for a key or by PresentGraph, so the display shows each picture once,
// finished.
void PresentIfDirty(const DisplayDriver* driver) {
    if (!GraphSurface.Dirty) return;
    uint8_t palette[16][3];
    for (int i = 0; i < 16; ++i) {
        RgbColor c = ShownColor(static_cast<uint8_t>(i));
        palette[i][0] = c.R;
        palette[i][1] = c.G;
        palette[i][2] = c.B;
    }
    driver->Present(&GraphSurface.Pixels[0][0], palette);
    GraphSurface.Dirty = false;
}

} // namespace

void InitGraph(int16_t& graphDriver, int16_t& graphMode, const std::string& pathToDriver) {
    CloseGraph();
    Display.Failure = DriverFailure();
    if (graphDriver != Detect) {
        GraphSurface.Result = grNotDetected;
        return;
    }
    // When no adapter is there at all the answer is "not detected"; otherwise the failure of
    // the first adapter that is there but could not be started (its file missing: -3).
    int16_t result = grNotDetected;
    DriverFailure reported, last;
    for (const Adapter& adapter : Adapters) {
        if (!adapter.Present()) continue;
        int16_t status = TryAdapter(adapter, pathToDriver, last);
        if (status == grOk) {
            Display.OnConsole = adapter.OnTerminal && isatty(STDOUT_FILENO);
            graphDriver = adapter.Driver;
            graphMode = adapter.Mode;
            Display.Failure = last;
            StartSurface();
            GraphSurface.CloseDisplay = CloseDriver;
            return;
        }
        if (status == grFileNotFound && adapter.MayBeMissing) continue;
        if (status != DriverNoDisplay && result == grNotDetected) {
            result = status;
            reported = last;
        }
    }
    // With no failure to report, the paths are the last adapter's, and no driver's text.
    if (result == grNotDetected) {
        reported = last;
        reported.Text.clear();
    }
    Display.Failure = reported;
    GraphSurface.Result = result;
}

const std::string& GraphDriverFile() {
    static const std::string None;
    return Display.Failure.Paths.empty() ? None : Display.Failure.Paths.back();
}

const std::vector<std::string>& GraphDriverPaths() {
    return Display.Failure.Paths;
}

const std::vector<unsigned>& GraphDriverPathTypes() {
    return Display.Failure.PathTypes;
}

DriverFileFault GraphDriverFault() {
    return Display.Failure.Fault;
}

int GraphDriverOpenError() {
    return Display.Failure.OpenError;
}

const std::string& GraphDriverFailure() {
    return Display.Failure.Text;
}

void PresentGraph() {
    if (const DisplayDriver* driver = Display.ActiveDriver) PresentIfDirty(driver);
}

bool SetGraphCaption(const char* text) {
    const DisplayDriver* driver = Display.ActiveDriver;
    if (driver == nullptr || driver->SetCaption == nullptr) return false;
    driver->SetCaption(text);
    return true;
}

bool GraphOnConsole() {
    return Display.OnConsole && Display.ActiveDriver != nullptr;
}

GraphKey WaitGraphKey(int consoleFd) {
    const DisplayDriver* driver = Display.ActiveDriver;
    if (driver == nullptr) {
        // No display: only the console can bring anything.
        if (consoleFd < 0) return {KeyClose, 0};
        pollfd p{consoleFd, POLLIN, 0};
        while (poll(&p, 1, -1) < 0 && errno == EINTR) {
        }
        return {KeyConsole, 0};
    }
    PresentIfDirty(driver);
    DriverKeyEvent event = driver->WaitKey(consoleFd);
    switch (event.Kind) {
    case DriverKeyChar:
        return {KeyChar, event.Char};
    case DriverKeyEnter:
        return {KeyEnter, 0};
    case DriverKeyBackspace:
        return {KeyBackspace, 0};
    case DriverKeyEscape:
        return {KeyEscape, 0};
    case DriverKeyInterrupt:
        return {KeyInterrupt, 0};
    case DriverKeyConsole:
        return {KeyConsole, 0};
    case DriverKeyRedraw:
        return {KeyRedraw, 0};
    case DriverKeyArrow:
        return {KeyArrow, event.Char};
    case DriverKeyLost:
        return {KeyLost, 0};
    default:
        return {KeyClose, 0};
    }
}
