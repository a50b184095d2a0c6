// The program's own driver directory constant is recognised in any ASCII case and under any
// locale, and nothing else is taken for it.
#include "driver_dir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

struct DirCase {
    const char* Dir;
    bool Own;
};

const DirCase DirCases[] = {
    {"c:\\bp\\bgi\\", true},
    {"c:\\bp\\bgi", true},
    {"C:\\BP\\BGI\\", true},
    {"C:\\Bp\\bGI", true},
    {"c:\\bp\\bgi\\\\", false},
    {"c:/bp/bgi", false},
    {"c:\\bp\\bgi2", false},
    {"", false},
    // Latin-5 capital dotted I: a Turkish locale lowers it to 'i', ASCII does not.
    {"C:\\BP\\BG\xDD", false},
    {"c:\\bp\\bg\xFD", false}, // Latin-5 dotless i
};

void ExpectEveryCase(const char* locale) {
    for (const DirCase& c : DirCases)
        EXPECT_EQ(IsProgramDriverDir(c.Dir), c.Own) << locale << ": " << c.Dir;
}

// A Latin-5 Turkish locale lowers 'I' to a dotless i and its dotted capital to 'i'. None may be
// installed, so one is built for the test.
TEST(DriverDir, ProgramConstantInAnyCaseAndLocale) {
    ExpectEveryCase("C");
    char dir[] = "/tmp/polysection-locale-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string build =
        std::string("localedef -i tr_TR -f ISO-8859-9 '") + dir + "/tr_TR' >/dev/null 2>&1";
    if (std::system(build.c_str()) == 0) {
        setenv("LOCPATH", dir, 1);
        ASSERT_NE(std::setlocale(LC_ALL, "tr_TR"), nullptr);
        // Through a volatile: the compiler folds tolower of a constant by the C rules.
        volatile int upper = 'I';
        int lowered = std::tolower(upper);
        ASSERT_EQ(lowered, 0xFD) << "not the Turkish case rules";
        ExpectEveryCase("tr_TR");
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
    } else {
        GTEST_LOG_(INFO) << "localedef could not build tr_TR: only the C locale checked";
    }
    std::filesystem::remove_all(dir);
}

} // namespace
