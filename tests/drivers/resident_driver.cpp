// A driver that stays loaded once loaded (linked NODELETE) and never finds its display: the
// driver file loaded after it must still be that file, not this one again.
#include "driver_abi.h"

namespace {

int32_t Open(int32_t, int32_t) {
    return DriverNoDisplay;
}
void Present(const uint8_t*, const uint8_t (*)[3]) {}
DriverKeyEvent WaitKey(int32_t) {
    return {DriverKeyClose, 0};
}
void Close() {}

const DisplayDriver Driver = {POLYSECTION_DRIVER_ABI_VERSION,
                              "RESIDENT",
                              Open,
                              Present,
                              WaitKey,
                              Close,
                              nullptr,
                              nullptr,
                              nullptr};

} // namespace

extern "C" __attribute__((visibility("default"))) const DisplayDriver*
PolysectionDisplayDriver(uint32_t abiVersion) {
    return abiVersion == POLYSECTION_DRIVER_ABI_VERSION ? &Driver : nullptr;
}
