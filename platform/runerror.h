// Ending the run with a run-time error: the report line and the exit code.
#pragma once

#include <cstdint>
#include <string>

// The exit codes of the program beside a run-time error's own: one table, for every layer.
enum ExitCode : int {
    ExitOk = 0,
    // A picture not written, or the graphics that would not start or whose display went away.
    ExitFailed = 1,
    ExitUsage = 2,         // a command line that cannot be used, or does not fit its model
    ExitInterrupted = 255, // Ctrl-C, typed or pressed in the window
};

// The run-time errors the program raises of its own (the file errors are the system's, less
// than 100, and 150 and up for a device).
enum RunErrorCode : int {
    ErrorDiskWrite = 101,
    ErrorFileNotOpen = 103,
    ErrorBadNumber = 106,
    ErrorDivideByZero = 200,
    ErrorVertexCount = 201,
    ErrorRealOverflow = 205,
    ErrorRealRange = 207, // a Real that cannot be rounded to 32 bits
};

// Every place that can end the run has its own location (segment 0000, this offset).
// The values are fixed so that a report means the same place from build to build. One table
// gives both the enum and the list of every site, so that no site can be left out of either.
#define POLYSECTION_ERROR_SITES(X)                                                                 \
    X(SiteRealAdd, 0x0101)                                                                         \
    X(SiteRealSub, 0x0102)                                                                         \
    X(SiteRealMul, 0x0103)                                                                         \
    X(SiteRealDiv, 0x0104)                                                                         \
    X(SiteRealDivZero, 0x0105)                                                                     \
    X(SiteOpenModel, 0x0201)                                                                       \
    X(SiteReadModel, 0x0202)                                                                       \
    X(SiteReadInteger, 0x0203)                                                                     \
    X(SiteReadReal, 0x0204)                                                                        \
    X(SiteVertexCount, 0x0205)                                                                     \
    X(SiteCountNumber, 0x0206)                                                                     \
    X(SiteVertexNumber, 0x0207)                                                                    \
    X(SitePlaneNumber, 0x0208)                                                                     \
    X(SiteMatrixNumber, 0x0209)                                                                    \
    X(SiteConsoleWrite, 0x0301)                                                                    \
    X(SiteConsoleRead, 0x0302)                                                                     \
    X(SiteProjectX, 0x0401)                                                                        \
    X(SiteProjectY, 0x0402)

#define POLYSECTION_SITE_ENUMERATOR(name, offset) name = offset,
enum ErrorSite : uint16_t { POLYSECTION_ERROR_SITES(POLYSECTION_SITE_ENUMERATOR) };
#undef POLYSECTION_SITE_ENUMERATOR

// Every site, for checks that no two share a location.
#define POLYSECTION_SITE_NAME(name, offset) name,
inline constexpr ErrorSite AllErrorSites[] = {POLYSECTION_ERROR_SITES(POLYSECTION_SITE_NAME)};
#undef POLYSECTION_SITE_NAME

// Thrown to end the run; only main catches it, after every clean-up has had its chance.
struct RuntimeError {
    int Code;
    uint16_t Site;
};

[[noreturn]] void RunError(int code, uint16_t site);

// "Runtime error 002 at 0000:0201.\r\n"
std::string FormatRunError(const RuntimeError& error);

// Thrown to end the run without a report, with this exit code (Ctrl-C: 255), and with Message,
// when there is one, on the standard error once everything is put back.
struct QuietExit {
    int Code;
    const char* Message = nullptr;
};
