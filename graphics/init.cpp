// Starting and ending the graphics: adapter detection, loading the driver file, keys.
#include "driver_abi.h"
#include "driver_dir.h"
#include "graph.h"
#include "surface.h"

#include "cleanup.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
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

void* DriverHandle = nullptr;
std::vector<std::string> LastDriverPaths;
std::vector<unsigned> LastPathTypes; // beside each path, what is there that is no file
DriverFileFault LastFault = FaultContents;
int LastOpenError = 0;       // with FaultUnreadable
std::string LastFailureText; // what the driver said failed
bool CleanupRegistered = false;
bool OnConsole = false;

// The loader passes a driver's status on as the result: the codes must agree.
static_assert(DriverOk == grOk && DriverNoDisplay == grNotDetected &&
              DriverNoMemory == grNoLoadMem && DriverFailed == grError);

// The driver inside its Open: already changing the terminal, not yet the active one.
std::atomic<const DisplayDriver*> OpeningDriver{nullptr};

void RestoreDisplay() {
    const DisplayDriver* driver = ActiveDriver;
    if (driver == nullptr) driver = OpeningDriver;
    if (driver != nullptr && driver->Restore != nullptr) driver->Restore();
}

// A driver is code run in the program: only a file of root's or the user's own, that nobody
// else may change, is loaded (the current directory may be anybody's).
bool Trusted(const struct stat& st) {
    return (st.st_uid == 0 || st.st_uid == geteuid()) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Opens the first candidate that is a regular file: a descriptor, -1 when there is none
// (grFileNotFound), or -2 when one is there but cannot be read (LastFault says why).
int OpenDriverFile(const Adapter& adapter, const std::string& dir) {
    for (const std::string& candidate : DriverCandidates(dir, adapter.DriverFile)) {
        LastDriverPaths.push_back(candidate);
        LastPathTypes.push_back(0);
        // Not blocking: a pipe under the driver's name would wait for a writer forever.
        int fd = open(candidate.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat st;
        if (fd < 0) {
            if (errno == ENOENT || errno == ENOTDIR) continue;
            // A socket cannot be opened at all; it is passed over like any other non-file.
            if (errno == ENXIO && stat(candidate.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
                LastPathTypes.back() = S_IFSOCK;
                continue;
            }
            LastFault = FaultUnreadable;
            LastOpenError = errno;
            return -2;
        }
        bool known = fstat(fd, &st) == 0;
        if (known && S_ISREG(st.st_mode)) return fd;
        if (known) LastPathTypes.back() = st.st_mode & S_IFMT;
        close(fd);
    }
    return -1;
}

// Loads and opens one adapter's driver. grOk, DriverNoDisplay (try the next), or a failure.
// The file is checked and loaded through one descriptor: what was checked is what runs.
int16_t TryAdapter(const Adapter& adapter, const std::string& dir) {
    LastDriverPaths.clear();
    LastPathTypes.clear();
    LastFault = FaultContents;
    LastOpenError = 0;
    LastFailureText.clear();
    int fd = OpenDriverFile(adapter, dir);
    if (fd == -1) return grFileNotFound;
    if (fd < 0) return grInvalidDriver;
    struct stat st;
    if (fstat(fd, &st) != 0 || !Trusted(st)) {
        LastFault = FaultPermissions;
        close(fd);
        return grInvalidDriver;
    }
    std::string byDescriptor = "/proc/self/fd/" + std::to_string(fd);
    void* handle = dlopen(byDescriptor.c_str(), RTLD_NOW | RTLD_LOCAL);
    close(fd);
    if (handle == nullptr) return grInvalidDriver;
    auto entry = reinterpret_cast<DisplayDriverEntry>(dlsym(handle, POLYSECTION_DRIVER_ENTRY));
    const DisplayDriver* driver = entry ? entry(POLYSECTION_DRIVER_ABI_VERSION) : nullptr;
    if (driver == nullptr || driver->AbiVersion != POLYSECTION_DRIVER_ABI_VERSION ||
        !driver->Open || !driver->Present || !driver->WaitKey || !driver->Close) {
        dlclose(handle);
        return grInvalidDriver;
    }
    if (!CleanupRegistered) {
        // Given back when the program is stopped (the driver takes it again itself), and
        // also while the driver opens: its question to the terminal turns the echo off.
        AddCleanup(RestoreDisplay, [] {});
        CleanupRegistered = true;
    }
    OpeningDriver = driver;
    int32_t status = driver->Open(ScreenWidth, ScreenHeight);
    if (status == DriverOk) ActiveDriver = driver;
    OpeningDriver = nullptr;
    if (status != DriverOk) {
        const char* text = driver->FailureText ? driver->FailureText() : nullptr;
        if (text != nullptr) LastFailureText = text;
        dlclose(handle);
        return static_cast<int16_t>(status);
    }
    DriverHandle = handle;
    return grOk;
}

} // namespace

void InitGraph(int16_t& graphDriver, int16_t& graphMode, const std::string& pathToDriver) {
    CloseGraph();
    LastDriverPaths.clear();
    LastPathTypes.clear();
    LastFault = FaultContents;
    if (graphDriver != Detect) {
        LastResult = grNotDetected;
        return;
    }
    // When no adapter is there at all the answer is "not detected"; otherwise the failure of
    // the first adapter that is there but could not be started (its file missing: -3).
    int16_t result = grNotDetected;
    std::vector<std::string> resultPaths;
    std::vector<unsigned> resultTypes;
    DriverFileFault resultFault = FaultContents;
    int resultOpenError = 0;
    std::string resultText;
    for (const Adapter& adapter : Adapters) {
        if (!adapter.Present()) continue;
        int16_t status = TryAdapter(adapter, pathToDriver);
        if (status == grOk) {
            OnConsole = adapter.OnTerminal && isatty(STDOUT_FILENO);
            graphDriver = adapter.Driver;
            graphMode = adapter.Mode;
            SurfaceActive = true;
            ResetSurface();
            LastResult = grOk;
            return;
        }
        if (status == grFileNotFound && adapter.MayBeMissing) continue;
        if (status != DriverNoDisplay && result == grNotDetected) {
            result = status;
            resultPaths = LastDriverPaths;
            resultTypes = LastPathTypes;
            resultFault = LastFault;
            resultOpenError = LastOpenError;
            resultText = LastFailureText;
        }
    }
    // The paths, the fault and the driver's text told are those of the failure reported.
    LastFailureText = resultText;
    if (result != grNotDetected) {
        LastDriverPaths = resultPaths;
        LastPathTypes = resultTypes;
        LastFault = resultFault;
        LastOpenError = resultOpenError;
    }
    LastResult = result;
}

int16_t GraphResult() {
    int16_t result = LastResult;
    LastResult = grOk;
    return result;
}

const std::string& GraphDriverFile() {
    static const std::string None;
    return LastDriverPaths.empty() ? None : LastDriverPaths.back();
}

const std::vector<std::string>& GraphDriverPaths() {
    return LastDriverPaths;
}

const std::vector<unsigned>& GraphDriverPathTypes() {
    return LastPathTypes;
}

DriverFileFault GraphDriverFault() {
    return LastFault;
}

int GraphDriverOpenError() {
    return LastOpenError;
}

const std::string& GraphDriverFailure() {
    return LastFailureText;
}

void InitMemoryGraph() {
    CloseGraph();
    SurfaceActive = true;
    ResetSurface();
    LastResult = grOk;
}

void CloseGraph() {
    if (const DisplayDriver* driver = ActiveDriver) {
        // Still the active one while it closes: a signal meanwhile gives the terminal back.
        driver->Close();
        ActiveDriver = nullptr;
        dlclose(DriverHandle);
        DriverHandle = nullptr;
    }
    SurfaceActive = false;
    OnConsole = false;
}

bool GraphOnConsole() {
    return OnConsole && ActiveDriver != nullptr;
}

GraphKey WaitGraphKey(int consoleFd) {
    const DisplayDriver* driver = ActiveDriver;
    if (driver == nullptr) {
        // No display: only the console can bring anything.
        if (consoleFd < 0) return {KeyClose, 0};
        pollfd p{consoleFd, POLLIN, 0};
        while (poll(&p, 1, -1) < 0 && errno == EINTR) {
        }
        return {KeyConsole, 0};
    }
    PresentIfDirty();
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
    case DriverKeyLost:
        return {KeyLost, 0};
    default:
        return {KeyClose, 0};
    }
}
