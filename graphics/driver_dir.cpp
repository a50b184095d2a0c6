// Where the driver files are: the program's own constant directory means the driver folder
// installed beside the program.
#include "driver_dir.h"

#include <climits>
#include <unistd.h>

#ifndef POLYSECTION_LIB_SUBDIR
#define POLYSECTION_LIB_SUBDIR "lib/polysection"
#endif
#ifndef POLYSECTION_EXAMPLES_SUBDIR
#define POLYSECTION_EXAMPLES_SUBDIR "share/polysection/examples"
#endif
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

std::string Parent(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string CurrentDir() {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr) return "./";
    std::string dir = cwd;
    if (dir.back() != '/') dir += '/';
    return dir;
}

// "<prefix>/" of the running program, empty when its own path is not known.
std::string ProgramPrefix() {
    char exe[PATH_MAX];
    ssize_t len = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (len <= 0) return std::string();
    std::string prefix = Parent(Parent(std::string(exe, static_cast<size_t>(len))));
    if (prefix != "/") prefix += '/';
    return prefix;
}

} // namespace

bool IsProgramDriverDir(const std::string& dir) {
    std::string d = LowerAscii(dir);
    return d == "c:\\bp\\bgi" || d == "c:\\bp\\bgi\\";
}

std::string ProgramLibDir() {
    std::string prefix = ProgramPrefix();
    return prefix.empty() ? prefix : prefix + POLYSECTION_LIB_SUBDIR "/";
}

std::string ProgramExamplesDir() {
    std::string prefix = ProgramPrefix();
    return prefix.empty() ? prefix : prefix + POLYSECTION_EXAMPLES_SUBDIR;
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
