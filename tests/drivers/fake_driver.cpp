/*
 * Implements a display driver whose calls count themselves, save their arguments in one shared
 * State and answer with values set there. The loader gets the function table from
 * PolysectionDisplayDriver; a test uses FakeDriverState to set the answers before a start and to
 * read the records after it.
 */
#include "fake_driver.h"

#include "driver_abi.h"

#include <cstring>

namespace {

FakeDriver State = {POLYSECTION_DRIVER_ABI_VERSION,
                    DriverOk,
                    0,
                    0,
                    0,
                    0,
                    0,
                    0,
                    {},
                    {},
                    -1,
                    DriverKeyEnter,
                    0,
                    nullptr};

int32_t Open(int32_t width, int32_t height) {
    State.Opens++;
    State.OpenWidth = width;
    State.OpenHeight = height;
    return State.OpenStatus;
}

void Present(const uint8_t* indices, const uint8_t (*palette)[3]) {
    State.Presents++;
    std::memcpy(State.Frame, indices, sizeof State.Frame);
    std::memcpy(State.Palette, palette, sizeof State.Palette);
}

DriverKeyEvent WaitKey(int32_t consoleFd) {
    State.Waits++;
    State.LastConsoleFd = consoleFd;
    return {State.NextKind, State.NextChar};
}

void Close() {
    State.Closes++;
}

const char* FailureText() {
    return State.FailureText;
}

DisplayDriver Table = {0, "FAKE", Open, Present, WaitKey, Close, nullptr, FailureText, nullptr};

} // namespace

extern "C" FakeDriver* FakeDriverState() {
    return &State;
}

extern "C" const DisplayDriver* PolysectionDisplayDriver(uint32_t abiVersion) {
    // Copied anew at each request, so a test can have a request accepted and still get a table
    // with the wrong version.
    Table.AbiVersion = State.ServedVersion;
    return abiVersion == POLYSECTION_DRIVER_ABI_VERSION ? &Table : nullptr;
}
