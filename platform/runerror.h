// Ending the run with a run-time error: the report line and the exit code.
#pragma once

#include <cstdint>
#include <string>

// Every place that can end the run has its own location (segment 0000, this offset).
// The values are fixed so that a report means the same place from build to build.
enum ErrorSite : uint16_t {
    SiteRealAdd = 0x0101,
    SiteRealSub = 0x0102,
    SiteRealMul = 0x0103,
    SiteRealDiv = 0x0104,
    SiteRealDivZero = 0x0105,
    SiteOpenModel = 0x0201,
    SiteReadModel = 0x0202,
    SiteReadInteger = 0x0203,
    SiteReadReal = 0x0204,
    SiteVertexCount = 0x0205,
    SiteCountNumber = 0x0206,
    SiteVertexNumber = 0x0207,
    SitePlaneNumber = 0x0208,
    SiteMatrixNumber = 0x0209,
    SiteConsoleWrite = 0x0301,
    SiteConsoleRead = 0x0302,
    SiteProjectX = 0x0401,
    SiteProjectY = 0x0402,
};

// Every site, for checks that no two share a location.
inline constexpr ErrorSite AllErrorSites[] = {
    SiteRealAdd,     SiteRealSub,      SiteRealMul,     SiteRealDiv,      SiteRealDivZero,
    SiteOpenModel,   SiteReadModel,    SiteReadInteger, SiteReadReal,     SiteVertexCount,
    SiteCountNumber, SiteVertexNumber, SitePlaneNumber, SiteMatrixNumber, SiteConsoleWrite,
    SiteConsoleRead, SiteProjectX,     SiteProjectY,
};

// Thrown to end the run; only main catches it, after every clean-up has had its chance.
struct RuntimeError {
    int Code;
    uint16_t Site;
};

[[noreturn]] void RunError(int code, uint16_t site);

// "Runtime error 002 at 0000:0201.\r\n"
std::string FormatRunError(const RuntimeError& error);

// Thrown to end the run without a report, with this exit code (Ctrl-C: 255).
struct QuietExit {
    int Code;
};
