// The clean-ups: last registered first, once only, and from a fatal signal before the
// process ends as that signal would end it. Each case runs in a child process, since the
// table and the guard live for the whole process.
#include "cleanup.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int LogFd = -1;

void LogA() {
    (void)!write(LogFd, "a", 1);
}
void LogB() {
    (void)!write(LogFd, "b", 1);
}

// Runs body in a child with LogA and LogB registered; returns what the clean-ups wrote
// and the child's wait status.
std::string RunChild(void (*body)(), int& status) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // SIGQUIT would leave a core file behind.
        rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        LogFd = fds[1];
        AddCleanup(LogA);
        AddCleanup(LogB);
        body();
        _exit(0);
    }
    close(fds[1]);
    std::string log;
    char c;
    while (read(fds[0], &c, 1) == 1) log += c;
    close(fds[0]);
    waitpid(pid, &status, 0);
    return log;
}

TEST(Cleanup, LastRegisteredFirstAndOnlyOnce) {
    int status = 0;
    std::string log = RunChild(
        [] {
            RunCleanups();
            RunCleanups();
        },
        status);
    EXPECT_EQ(log, "ba");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Cleanup, FatalSignalRunsThemAndEndsTheProcessBySignal) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        SCOPED_TRACE(sig);
        static int Signal;
        Signal = sig;
        int status = 0;
        std::string log = RunChild(
            [] {
                InstallSignalCleanups();
                raise(Signal);
                // Not reached: the signal ends the child.
                (void)!write(LogFd, "x", 1);
            },
            status);
        EXPECT_EQ(log, "ba");
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), sig);
    }
}

// What std::terminate and abort() end in: an exception nobody catches, an assertion.
TEST(Cleanup, AbortRunsThemAndEndsTheProcessBySIGABRT) {
    void (*const ends[])() = {[] { std::abort(); }, [] { std::terminate(); }};
    for (auto end : ends) {
        static void (*End)();
        End = end;
        int status = 0;
        std::string log = RunChild(
            [] {
                InstallSignalCleanups();
                End();
            },
            status);
        EXPECT_EQ(log, "ba");
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGABRT);
    }
}

TEST(Cleanup, SignalAfterTheCleanupsDoesNotRunThemAgain) {
    int status = 0;
    std::string log = RunChild(
        [] {
            InstallSignalCleanups();
            RunCleanups();
            raise(SIGTERM);
        },
        status);
    EXPECT_EQ(log, "ba");
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

} // namespace
