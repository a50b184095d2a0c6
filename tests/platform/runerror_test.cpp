// The run-time error report line and the uniqueness of every check site.
#include "runerror.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(RunErrorReport, Format) {
    struct Case {
        int Code;
        uint16_t Site;
        const char* Want;
    };
    // The code is decimal, padded to three digits, and the site is four upper-case hexadecimal
    // digits: 2 becomes 002 and 0x0ABC becomes 0ABC. The line ends in CR LF.
    const Case cases[] = {
        {2, 0x0201, "Runtime error 002 at 0000:0201.\r\n"},
        {106, SiteReadReal, "Runtime error 106 at 0000:0204.\r\n"},
        {152, 0x0ABC, "Runtime error 152 at 0000:0ABC.\r\n"},
        {205, 0xFFFF, "Runtime error 205 at 0000:FFFF.\r\n"},
        {207, 0x0000, "Runtime error 207 at 0000:0000.\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatRunError(RuntimeError{c.Code, c.Site}), c.Want);
    }
}

TEST(RunErrorReport, RunErrorThrowsCodeAndSite) {
    try {
        RunError(205, SiteRealMul);
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Code, 205);
        EXPECT_EQ(e.Site, SiteRealMul);
        // Leaves the test once the error is caught; the FAIL below is reached only if RunError
        // returns normally.
        return;
    }
    FAIL() << "RunError returned";
}

TEST(RunErrorSites, AllDistinct) {
    std::set<uint16_t> seen;
    for (ErrorSite site : AllErrorSites) {
        // The set's insert reports false for a value already in it, so a repeated site fails here
        // and is named in hexadecimal.
        EXPECT_TRUE(seen.insert(site).second) << "site 0x" << std::hex << site << " repeats";
    }
}

} // namespace
