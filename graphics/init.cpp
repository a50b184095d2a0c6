// Starting and ending the graphics: adapter detection, loading the driver file, keys.
#include "driver_abi.h"
#include "driver_dir.h"
#include "graph.h"
#include "surface.h"

#include "cleanup.h"

#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WindowSystemReachable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x != nullptr && *x != 0) || (wayland != nullptr && *wayland != 0);
}

struct Adapter {
    bool (*Present)();      // a cheap look before loading anything
    const char* DriverFile; // looked up exactly as written
    int16_t Driver, Mode;   // what InitGraph reports back
};

// Detection tries these in order; an adapter whose driver finds no display makes way for the next.
const Adapter Adapters[] = {
    {WindowSystemReachable, "EGAVGA.BGI", VGA, VGAHi},
    {[] { return isatty(STDOUT_FILENO) == 1; }, "TERMINAL.BGI", VGA, VGAHi},
};

void* DriverHandle = nullptr;
std::string LastDriverFile;
bool CleanupRegistered = false;

void RestoreDisplay() {
    const DisplayDriver* driver = ActiveDriver;
    if (driver != nullptr && driver->Restore != nullptr) driver->Restore();
}

bool IsFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A driver is code run in the program: only a file of root's or the user's own, that nobody
// else may change, is loaded (the current directory may be anybody's).
bool Trusted(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    return (st.st_uid == 0 || st.st_uid == geteuid()) && (st.st_mode & S_IWOTH) == 0;
}

// Loads and opens one adapter's driver. grOk, DriverNoDisplay (try the next), or a failure.
int16_t TryAdapter(const Adapter& adapter, const std::string& dir) {
    std::string path;
    for (const std::string& candidate : DriverCandidates(dir, adapter.DriverFile)) {
        LastDriverFile = candidate;
        if (IsFile(candidate)) {
            path = candidate;
            break;
        }
    }
    if (path.empty()) return grFileNotFound;
    if (!Trusted(path)) return grInvalidDriver;

    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return grInvalidDriver;
    auto entry = reinterpret_cast<DisplayDriverEntry>(dlsym(handle, POLYSECTION_DRIVER_ENTRY));
    const DisplayDriver* driver = entry ? entry(POLYSECTION_DRIVER_ABI_VERSION) : nullptr;
    if (driver == nullptr || driver->AbiVersion != POLYSECTION_DRIVER_ABI_VERSION ||
        !driver->Open || !driver->Present || !driver->WaitKey || !driver->Close) {
        dlclose(handle);
        return grInvalidDriver;
    }
    int32_t status = driver->Open(ScreenWidth, ScreenHeight);
    if (status != DriverOk) {
        dlclose(handle);
        return static_cast<int16_t>(status);
    }
    DriverHandle = handle;
    ActiveDriver = driver;
    return grOk;
}

} // namespace

void InitGraph(int16_t& graphDriver, int16_t& graphMode, const std::string& pathToDriver) {
    CloseGraph();
    LastDriverFile.clear();
    if (graphDriver != Detect) {
        LastResult = grNotDetected;
        return;
    }
    // When no adapter is there at all the answer is "not detected"; otherwise the failure of
    // the first adapter that is there but could not be started (its file missing: -3).
    int16_t result = grNotDetected;
    for (const Adapter& adapter : Adapters) {
        if (!adapter.Present()) continue;
        int16_t status = TryAdapter(adapter, pathToDriver);
        if (status == grOk) {
            if (!CleanupRegistered) {
                AddCleanup(RestoreDisplay);
                CleanupRegistered = true;
            }
            graphDriver = adapter.Driver;
            graphMode = adapter.Mode;
            SurfaceActive = true;
            ResetSurface();
            LastResult = grOk;
            return;
        }
        if (status != DriverNoDisplay && result == grNotDetected) result = status;
    }
    LastResult = result;
}

int16_t GraphResult() {
    int16_t result = LastResult;
    LastResult = grOk;
    return result;
}

const std::string& GraphDriverFile() {
    return LastDriverFile;
}

void InitMemoryGraph() {
    CloseGraph();
    SurfaceActive = true;
    ResetSurface();
    LastResult = grOk;
}

void CloseGraph() {
    if (const DisplayDriver* driver = ActiveDriver) {
        ActiveDriver = nullptr;
        driver->Close();
        dlclose(DriverHandle);
        DriverHandle = nullptr;
    }
    SurfaceActive = false;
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
    default:
        return {KeyClose, 0};
    }
}
