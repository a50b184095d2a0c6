// Writing a whole buffer to a descriptor. Header-only, so that the display drivers, loaded at
// run time, share it without linking the program's libraries.
#pragma once

#include <cerrno>
#include <cstddef>
#include <poll.h>
#include <unistd.h>

// Writes all of data to fd: again after a signal, and after waiting when a non-blocking fd is
// full. Returns 0, or the errno of the write that failed (ENOSPC when one wrote nothing).
// Async-signal-safe.
inline int WriteAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd p{fd, POLLOUT, 0};
                poll(&p, 1, -1);
                continue;
            }
            return errno;
        }
        if (n == 0) return ENOSPC;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}
