/*
 * Both folders come from the running program's own path, read anew on each call: two levels up,
 * then a subfolder fixed at build time.
 */
#include "lib_dir.h"

#include <climits>
#include <unistd.h>

#ifndef POLYSECTION_LIB_SUBDIR
#define POLYSECTION_LIB_SUBDIR "lib/polysection"
#endif
#ifndef POLYSECTION_EXAMPLES_SUBDIR
#define POLYSECTION_EXAMPLES_SUBDIR "share/polysection/examples"
#endif

namespace {

std::string Parent(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// "<prefix>/" of the running program, empty when its own path is not known.
std::string ProgramPrefix() {
    char exe[PATH_MAX];
    // readlink adds no terminating zero, so the length it returns bounds the string.
    ssize_t len = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (len <= 0) return std::string();
    // /opt/x/bin/prog gives /opt/x/bin, then /opt/x; /bin/prog gives /, which already ends in a
    // slash.
    std::string prefix = Parent(Parent(std::string(exe, static_cast<size_t>(len))));
    if (prefix != "/") prefix += '/';
    return prefix;
}

} // namespace

std::string ProgramLibDir() {
    std::string prefix = ProgramPrefix();
    return prefix.empty() ? prefix : prefix + POLYSECTION_LIB_SUBDIR "/";
}

std::string ProgramExamplesDir() {
    std::string prefix = ProgramPrefix();
    return prefix.empty() ? prefix : prefix + POLYSECTION_EXAMPLES_SUBDIR;
}
