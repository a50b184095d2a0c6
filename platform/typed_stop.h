// The terminal's suspend character typed while a raw mode reads it as a byte: the stop the
// terminal itself would make. Header-only, so that the display drivers, loaded at run time,
// share it without linking the program's libraries.
#pragma once

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

// The parent of process pid, -1 when it cannot be read.
inline pid_t ParentOf(pid_t pid) {
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char line[512];
    ssize_t got = read(fd, line, sizeof line);
    close(fd);
    // "pid (name) state ppid ...": the name may hold anything, so after its last ')'.
    ssize_t end = got - 1;
    while (end >= 0 && line[end] != ')') --end;
    if (end < 0 || end + 4 >= got) return -1;
    pid_t parent = 0;
    for (ssize_t i = end + 4; i < got && line[i] >= '0' && line[i] <= '9'; ++i)
        parent = parent * 10 + (line[i] - '0');
    return parent;
}

// True when a job-control shell can continue the program's process group once stopped: a
// member's parent in the same session, in another group. A group without one is orphaned,
// and the terminal drops its stop characters rather than leave it stopped for ever; this
// looks up the program's own line of ancestors within its group.
inline bool StopCanBeContinued() {
    pid_t group = getpgrp(), session = getsid(0);
    pid_t pid = getpid();
    for (int depth = 0; depth < 64; ++depth) {
        pid_t parent = ParentOf(pid);
        if (parent <= 0) return false;
        pid_t parentGroup = getpgid(parent);
        if (parentGroup < 0) return false;
        if (parentGroup != group) return getsid(parent) == session;
        pid = parent;
    }
    return false;
}

// Stops the program's whole process group by SIGTSTP, the signal's own path, as the terminal
// does for its suspend character; nothing happens where nobody could continue it.
inline void StopAsTyped() {
    if (StopCanBeContinued()) kill(0, SIGTSTP);
}
