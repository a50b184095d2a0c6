// A display driver for the loader tests: it shows nothing, records what it is asked to do and
// hands out the keys the test queued. The test reaches its state through FakeDriverState().
#pragma once

#include <stdint.h>

struct FakeDriver {
    uint32_t ServedVersion; // the table's AbiVersion; another value makes the driver invalid
    int32_t OpenStatus;     // what Open returns
    int Opens, Presents, Waits, Closes;
    int32_t OpenWidth, OpenHeight;
    uint8_t Frame[480 * 640];
    uint8_t Palette[16][3];
    int32_t LastConsoleFd;
    int32_t NextKind; // the key WaitKey reports
    char NextChar;
    const char* FailureText; // what FailureText returns
};

extern "C" FakeDriver* FakeDriverState();
