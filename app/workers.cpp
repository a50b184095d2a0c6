#include "workers.h"

#include "cleanup.h"
#include "console.h"
#include "runerror.h"
#include "term_escapes.h"
#include "write_all.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Sent by a worker when a model is done: where its output ends in the worker's two files.
// Smaller than PIPE_BUF, so each arrives whole.
struct ModelDone {
    int32_t Index, Code;
    int64_t OutEnd, ErrEnd;
};

struct Worker {
    pid_t Pid;
    int Records, Out, Err; // the parent's ends
    int64_t OutAt, ErrAt;  // the end of the last model received
    bool Open;
    int Status;
    char Pending[sizeof(ModelDone)];
    size_t PendingSize;
};

struct ModelOutput {
    bool Done;
    int Code, Worker;
    int64_t OutFrom, OutTo, ErrFrom, ErrTo;
};

constexpr int MaxWorkers = 1024;
// The workers and whether the progress is on the screen, for the clean-ups.
pid_t WorkerPids[MaxWorkers];
int WorkerCount = 0;
volatile sig_atomic_t ProgressShown = 0;

const char EraseLine[] = "\r\033[K";

void EndWorkers() {
    for (int w = 0; w < WorkerCount; ++w)
        if (WorkerPids[w] > 0) kill(WorkerPids[w], SIGTERM);
    if (ProgressShown) {
        WriteAll(STDERR_FILENO, EraseLine, sizeof EraseLine - 1);
        ProgressShown = 0;
    }
}

// What the workers share: the next unit of models to take, and which worker took each unit
// (its number from 1; 0 while no one has).
struct Shared {
    int* Next;
    int* Owner;
};

size_t SharedBytes(size_t units) {
    return (1 + units) * sizeof(int);
}

bool MapShared(size_t units, Shared& shared) {
    void* memory = mmap(nullptr, SharedBytes(units), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return false;
    shared.Next = static_cast<int*>(memory);
    shared.Owner = shared.Next + 1;
    return true;
}

// Takes units of models one at a time while any are left, so that a worker on a busier core
// takes fewer.
[[noreturn]] void WorkerMain(const Options& options, const std::vector<std::vector<int>>& units,
                             Shared shared, int number, int records, int out, int err,
                             int (*run)(const Options&, int)) {
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    int code = 0;
    try {
        for (;;) {
            const int unit = __atomic_fetch_add(shared.Next, 1, __ATOMIC_SEQ_CST);
            if (unit >= int(units.size())) break;
            __atomic_store_n(&shared.Owner[unit], number, __ATOMIC_SEQ_CST);
            for (int index : units[size_t(unit)]) {
                ModelDone done{index, run(options, index), lseek(STDOUT_FILENO, 0, SEEK_CUR),
                               lseek(STDERR_FILENO, 0, SEEK_CUR)};
                if (WriteAll(records, &done, sizeof done) != 0) _exit(1);
            }
        }
    } catch (const QuietExit& exit) {
        code = exit.Code;
    }
    RunCleanups();
    _exit(code);
}

int64_t FileSize(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 ? int64_t(st.st_size) : 0;
}

// The bytes from..to of a worker's file onto fd: the standard output through the console
// (a failure there ends the run), the standard error as diagnostics are.
void CopyOut(int from, int64_t begin, int64_t end, int fd) {
    char buffer[65536];
    while (begin < end) {
        ssize_t n =
            pread(from, buffer, size_t(std::min<int64_t>(end - begin, sizeof buffer)), begin);
        if (n <= 0) return;
        if (fd == STDOUT_FILENO)
            WriteUtf8(std::string(buffer, size_t(n)));
        else
            WriteAll(fd, buffer, size_t(n));
        begin += n;
    }
}

double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void ReadRecords(Worker& worker, std::vector<ModelOutput>& outputs, int workerIndex, int& done) {
    char buffer[64 * sizeof(ModelDone)];
    ssize_t n = read(worker.Records, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) return;
    if (n <= 0) {
        close(worker.Records);
        worker.Open = false;
        waitpid(worker.Pid, &worker.Status, 0);
        WorkerPids[workerIndex] = 0;
        return;
    }
    for (ssize_t at = 0; at < n; ++at) {
        worker.Pending[worker.PendingSize++] = buffer[at];
        if (worker.PendingSize < sizeof(ModelDone)) continue;
        worker.PendingSize = 0;
        ModelDone record;
        std::copy(worker.Pending, worker.Pending + sizeof record, reinterpret_cast<char*>(&record));
        if (record.Index < 0 || size_t(record.Index) >= outputs.size()) continue;
        ModelOutput& output = outputs[size_t(record.Index)];
        output = {true,          record.Code,  workerIndex,  worker.OutAt,
                  record.OutEnd, worker.ErrAt, record.ErrEnd};
        worker.OutAt = record.OutEnd;
        worker.ErrAt = record.ErrEnd;
        ++done;
    }
}

// How a worker that ended before its models were done ends the run: with its code, or by
// its signal as the process itself would have.
int EndedWorkerCode(int status) {
    if (WIFSIGNALED(status)) {
        RunCleanups();
        std::signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
        return 128 + WTERMSIG(status);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) != 0 ? WEXITSTATUS(status) : 1;
}

} // namespace

bool BatchProgressWanted() {
    // Updated in place by escapes, which a terminal with TERM unset or dumb would show.
    return isatty(STDERR_FILENO) == 1 && TermTakesEscapes();
}

int RunInWorkers(const Options& options, const std::vector<int>& groups,
                 int (*run)(const Options&, int)) {
    const int count = int(options.Models.size());
    const int jobs = std::min({options.Jobs, count, MaxWorkers});
    // A unit is a group, taken whole by one worker, in the order of its first model.
    std::vector<std::vector<int>> units;
    std::vector<int> unitOf(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int first = groups[size_t(i)];
        if (first == i) {
            unitOf[size_t(i)] = int(units.size());
            units.emplace_back();
        } else {
            unitOf[size_t(i)] = unitOf[size_t(first)];
        }
        units[size_t(unitOf[size_t(i)])].push_back(i);
    }
    Shared shared;
    if (!MapShared(units.size(), shared)) {
        WriteErrorLine("polysection: не удалось запустить процессы для -j: " +
                       std::string(strerror(errno)));
        return 1;
    }
    std::vector<Worker> workers(static_cast<size_t>(jobs));
    for (int w = 0; w < jobs; ++w) {
        Worker& worker = workers[size_t(w)];
        int pipeEnds[2];
        worker.Out = memfd_create("polysection-stdout", MFD_CLOEXEC);
        worker.Err = memfd_create("polysection-stderr", MFD_CLOEXEC);
        if (worker.Out < 0 || worker.Err < 0 || pipe2(pipeEnds, O_CLOEXEC) != 0) {
            WriteErrorLine("polysection: не удалось запустить процессы для -j: " +
                           std::string(strerror(errno)));
            EndWorkers();
            return 1;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(pipeEnds[0]);
            WorkerMain(options, units, shared, w + 1, pipeEnds[1], worker.Out, worker.Err, run);
        }
        close(pipeEnds[1]);
        if (pid < 0) {
            WriteErrorLine("polysection: не удалось запустить процессы для -j: " +
                           std::string(strerror(errno)));
            EndWorkers();
            return 1;
        }
        worker.Pid = pid;
        worker.Records = pipeEnds[0];
        worker.OutAt = worker.ErrAt = 0;
        worker.Open = true;
        worker.Status = 0;
        worker.PendingSize = 0;
        WorkerPids[w] = pid;
        WorkerCount = w + 1;
    }
    AddCleanup(EndWorkers);

    const bool progress = BatchProgressWanted();
    const bool outIsTerminal = isatty(STDOUT_FILENO) == 1;
    std::vector<ModelOutput> outputs(size_t(count), ModelOutput{});
    int next = 0, done = 0, shownDone = -1, first = 0;
    double shownAt = 0;
    for (;;) {
        // Every model done in order up to the first not done.
        while (next < count && outputs[size_t(next)].Done) {
            const ModelOutput& output = outputs[size_t(next)];
            const Worker& worker = workers[size_t(output.Worker)];
            if (ProgressShown && (output.ErrTo > output.ErrFrom ||
                                  (outIsTerminal && output.OutTo > output.OutFrom))) {
                WriteAll(STDERR_FILENO, EraseLine, sizeof EraseLine - 1);
                ProgressShown = 0;
            }
            CopyOut(worker.Out, output.OutFrom, output.OutTo, STDOUT_FILENO);
            CopyOut(worker.Err, output.ErrFrom, output.ErrTo, STDERR_FILENO);
            if (first == 0) first = output.Code;
            ++next;
        }
        if (next == count) break;
        // The model written next was taken by a worker that has ended without it: the run ends
        // there, with what that worker wrote last.
        const int taker = __atomic_load_n(&shared.Owner[unitOf[size_t(next)]], __ATOMIC_SEQ_CST);
        const bool anyOpen = std::any_of(workers.begin(), workers.end(),
                                         [](const Worker& worker) { return worker.Open; });
        if (taker == 0 && !anyOpen) {
            EndWorkers();
            return 1;
        }
        const Worker& owner = workers[size_t(taker > 0 ? taker - 1 : 0)];
        if (taker > 0 && !owner.Open) {
            if (ProgressShown) {
                WriteAll(STDERR_FILENO, EraseLine, sizeof EraseLine - 1);
                ProgressShown = 0;
            }
            CopyOut(owner.Out, owner.OutAt, FileSize(owner.Out), STDOUT_FILENO);
            CopyOut(owner.Err, owner.ErrAt, FileSize(owner.Err), STDERR_FILENO);
            EndWorkers();
            return EndedWorkerCode(owner.Status);
        }
        if (progress && done != shownDone && (shownDone < 0 || Now() - shownAt >= 0.1)) {
            WriteErrorText("\rГотово моделей: " + std::to_string(done) + " из " +
                           std::to_string(count) + "\033[K");
            ProgressShown = 1;
            shownDone = done;
            shownAt = Now();
        }
        std::vector<pollfd> waits;
        std::vector<int> owners;
        for (int w = 0; w < jobs; ++w) {
            if (!workers[size_t(w)].Open) continue;
            waits.push_back({workers[size_t(w)].Records, POLLIN, 0});
            owners.push_back(w);
        }
        if (poll(waits.data(), waits.size(), progress ? 100 : -1) < 0) continue;
        for (size_t k = 0; k < waits.size(); ++k)
            if (waits[k].revents != 0)
                ReadRecords(workers[size_t(owners[k])], outputs, owners[k], done);
    }
    if (ProgressShown) {
        WriteAll(STDERR_FILENO, EraseLine, sizeof EraseLine - 1);
        ProgressShown = 0;
    }
    for (Worker& worker : workers) {
        if (worker.Open) {
            close(worker.Records);
            waitpid(worker.Pid, &worker.Status, 0);
        }
        close(worker.Out);
        close(worker.Err);
    }
    WorkerCount = 0;
    munmap(shared.Next, SharedBytes(units.size()));
    return first;
}
