// Writing a whole buffer: interrupted, partial and refused writes. The system's write is
// replaced in this program by one that plays a script of results before the real write.
#include "write_all.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

// One scripted result: an errno to fail with, or (Errno 0) at most Bytes written.
struct Step {
    int Errno;
    size_t Bytes;
};

std::vector<Step> Script;
size_t NextStep = 0;

} // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    if (NextStep < Script.size()) {
        Step step = Script[NextStep++];
        if (step.Errno != 0) {
            errno = step.Errno;
            return -1;
        }
        if (step.Bytes < size) size = step.Bytes;
    }
    return syscall(SYS_write, fd, data, size);
}

namespace {

struct WriteCase {
    const char* What;
    std::vector<Step> Steps;
    int Result;       // what WriteAll returns
    size_t Delivered; // bytes that reach the reader
};

TEST(WriteAll, WritesEverythingOrSaysWhy) {
    const std::string text = "Runtime error 002 at 0000:0201.\r\n";
    const WriteCase cases[] = {
        {"whole at once", {}, 0, text.size()},
        {"interrupted by a signal", {{EINTR, 0}, {EINTR, 0}}, 0, text.size()},
        {"a few bytes at a time", {{0, 3}, {0, 1}, {EINTR, 0}, {0, 7}}, 0, text.size()},
        {"full for now", {{EAGAIN, 0}, {0, 5}}, 0, text.size()},
        {"nobody reading any more", {{0, 4}, {EPIPE, 0}}, EPIPE, 4},
        {"nothing written", {{0, 0}}, ENOSPC, 0},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.What);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        Script = c.Steps;
        NextStep = 0;
        int result = WriteAll(fds[1], text.data(), text.size());
        Script.clear();
        close(fds[1]);
        EXPECT_EQ(result, c.Result);
        std::string got(text.size() + 1, '\0');
        ssize_t n = read(fds[0], got.data(), got.size());
        close(fds[0]);
        ASSERT_GE(n, 0);
        EXPECT_EQ(got.substr(0, static_cast<size_t>(n)), text.substr(0, c.Delivered));
    }
}

} // namespace
