/* The interface between the graphics surface and a display driver file. C only, versioned:
   a driver exports PolysectionDisplayDriver(), which returns its table for the version asked
   for, or a null pointer when it cannot serve that version. */
#ifndef POLYSECTION_DRIVER_ABI_H
#define POLYSECTION_DRIVER_ABI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define POLYSECTION_DRIVER_ABI_VERSION 4u
#define POLYSECTION_DRIVER_ENTRY "PolysectionDisplayDriver"

enum {
    DriverOk = 0,
    DriverNoDisplay = -2, /* this adapter is not present: detection goes on to the next */
    DriverNoMemory = -5,
    DriverFailed = -11 /* the display is there but could not be opened: FailureText says why */
};

enum {
    DriverKeyChar = 0,
    DriverKeyEnter = 1,
    DriverKeyBackspace = 2,
    DriverKeyEscape = 3,
    DriverKeyInterrupt = 4, /* Ctrl-C */
    DriverKeyClose = 5,     /* the window was closed */
    DriverKeyConsole = 6,   /* the console descriptor became readable */
    DriverKeyRedraw = 7,    /* the picture was drawn anew over what the console had written */
    DriverKeyArrow = 8,     /* an arrow key: Char is 'L', 'R', 'U' or 'D' */
    DriverKeyLost = 9       /* the connection to the display is gone: nothing can be shown */
};

struct DriverKeyEvent {
    int32_t Kind;
    char Char;
};

struct DisplayDriver {
    uint32_t AbiVersion;
    const char* Name;
    /* Opens the display for a width x height picture; DriverOk, or a negative status. */
    int32_t (*Open)(int32_t width, int32_t height);
    /* Shows indices[width*height] through palette[16][3] (RGB) as it stands now. indices stays
       valid until Close, and during WaitKey holds what was last presented: a driver may read it
       again there to redraw instead of keeping a copy. */
    void (*Present)(const uint8_t* indices, const uint8_t (*palette)[3]);
    /* Blocks until a key, a close, or consoleFd (>= 0) readable; never spins. */
    struct DriverKeyEvent (*WaitKey)(int32_t consoleFd);
    /* Puts the display back as it was; safe to call twice. */
    void (*Close)(void);
    /* Called from a signal handler or the last clean-up: restore what the user sees, using only
       async-signal-safe calls. May be null. Also called when the program is stopped from
       outside: the driver then takes the display again, and draws, in its next WaitKey. */
    void (*Restore)(void);
    /* After an Open that failed: what failed, as one line of UTF-8 text with no final full
       stop, or null. The text is the driver's, valid until the next call into it. May be null. */
    const char* (*FailureText)(void);
    /* Shows text (UTF-8) after the program's name where the display has a title, as the
       window's title; shown with the next Present. May be null. */
    void (*SetCaption)(const char* text);
};

typedef const struct DisplayDriver* (*DisplayDriverEntry)(uint32_t abiVersion);

#ifdef __cplusplus
}
#endif

#endif
