// Where the driver files are: the program's own constant directory means the driver folder
// installed beside the program.
#include "driver_dir.h"

#include "lib_dir.h"

#include <climits>
#include <unistd.h>

// The drivers' folder inside it.
#define POLYSECTION_DRIVER_LEAF "bgi"

namespace {

// ASCII letters only: the constant is ASCII, and the locale's own case rules (a Turkish
// dotless i) must not decide whether it is recognised.
std::string LowerAscii(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string CurrentDir() {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr) return "./";
    std::string dir = cwd;
    if (dir.back() != '/') dir += '/';
    return dir;
}

} // namespace

bool IsProgramDriverDir(const std::string& dir) {
    std::string d = LowerAscii(dir);
    return d == "c:\\bp\\bgi" || d == "c:\\bp\\bgi\\";
}

std::string ProgramDriverDir() {
    std::string lib = ProgramLibDir();
    if (lib.empty()) return lib;
    return lib + POLYSECTION_DRIVER_LEAF "/";
}

std::vector<std::string> DriverCandidates(const std::string& dir, const std::string& file) {
    std::vector<std::string> paths;
    if (IsProgramDriverDir(dir)) {
        std::string own = ProgramDriverDir();
        if (!own.empty()) paths.push_back(own + file);
    } else if (!dir.empty()) {
        paths.push_back(dir.back() == '/' ? dir + file : dir + "/" + file);
    }
    paths.push_back(CurrentDir() + file);
    return paths;
}
