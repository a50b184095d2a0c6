#include "connect.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// What was written to the descriptor, up to a line's worth, on one line.
std::string Said(int fd) {
    char text[512];
    ssize_t n = pread(fd, text, sizeof text, 0);
    std::string said(text, n > 0 ? static_cast<size_t>(n) : 0);
    for (char& c : said)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    while (!said.empty() && (said.back() == ' ' || said.back() == '.')) said.pop_back();
    return said;
}

} // namespace

xcb_connection_t* ConnectX(const char* display, int* screen, std::string& refusal) {
    refusal.clear();
    // The standard error goes to a file in memory for the time of the handshake.
    int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    int taken = saved >= 0 ? memfd_create("polysection-x", MFD_CLOEXEC) : -1;
    bool taking = taken >= 0 && dup2(taken, STDERR_FILENO) >= 0;
    xcb_connection_t* conn = xcb_connect(display, screen);
    std::string said;
    if (taking) {
        dup2(saved, STDERR_FILENO);
        said = Said(taken);
    }
    if (taken >= 0) close(taken);
    if (saved >= 0) close(saved);
    if (!xcb_connection_has_error(conn)) {
        if (!said.empty()) {
            said += '\n'; // not a refusal: whatever it was is the user's to see
            ssize_t written = write(STDERR_FILENO, said.data(), said.size());
            (void)written;
        }
        return conn;
    }
    xcb_disconnect(conn);
    refusal = said;
    return nullptr;
}

std::string RefusalText(const char* display, const std::string& refusal) {
    return std::string("X-сервер ") + display + " отказал в соединении (" + refusal + ")";
}
