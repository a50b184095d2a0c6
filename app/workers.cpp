#include "workers.h"

#include "cleanup.h"
#include "console.h"
#include "picture_file.h"
#include "runerror.h"
#include "system_text.h"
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
    int64_t OutAt, ErrAt;  // the end of what has been written of its output
    bool Open;             // false once its records have ended and it has been waited for
    int Status;            // as waitpid gave it
    char Pending[sizeof(ModelDone)];
    size_t PendingSize;
};

struct ModelOutput {
    bool Done;
    int Code, Worker;
    int64_t OutFrom, OutTo, ErrFrom, ErrTo;
};

// A unit is a group of models, taken whole by one worker, in the order of its first model.
struct Units {
    std::vector<std::vector<int>> Models;
    std::vector<int> Of; // each model's unit
};

// What the workers share: the next unit to take, which worker took each unit (its number from
// 1; 0 while no one has), and the temporary file each worker is writing (empty while none).
struct Shared {
    int* Next;
    int* Owner;
    char* Partial;
    size_t Bytes;
};

constexpr int MaxWorkers = 1024;

// The batch as the clean-ups see it, from a signal handler too: the workers not yet waited for,
// the names of their temporary files, and whether the progress is on the screen. Process
// state: one batch a process.
struct BatchWorkers {
    pid_t Pids[MaxWorkers];
    int Count = 0;
    char* Partials = nullptr;
    volatile sig_atomic_t ProgressShown = 0;
} Workers;

const char EraseLine[] = "\r\033[K";

// Async-signal-safe.
void EraseProgress() {
    if (!Workers.ProgressShown) return;
    WriteAll(STDERR_FILENO, EraseLine, sizeof EraseLine - 1);
    Workers.ProgressShown = 0;
}

// The temporary file worker w was writing when it ended: it cannot remove it itself once
// killed. Only for a worker waited for, which writes no more. Async-signal-safe.
void RemovePartialOf(int w) {
    if (Workers.Partials == nullptr) return;
    char* name = Workers.Partials + size_t(w) * PartialFileSize;
    if (name[0] != 0) unlink(name);
    name[0] = 0;
}

// Each worker signalled once, then waited for, so that a second signal never cuts short its own
// clean-up, and its temporary file removed. A clean-up.
void StopWorkers() {
    for (int w = 0; w < Workers.Count; ++w)
        if (Workers.Pids[w] > 0) kill(Workers.Pids[w], SIGTERM);
    for (int w = 0; w < Workers.Count; ++w) {
        if (Workers.Pids[w] <= 0) continue;
        while (waitpid(Workers.Pids[w], nullptr, 0) < 0 && errno == EINTR) {
        }
        Workers.Pids[w] = 0;
        RemovePartialOf(w);
    }
    EraseProgress();
}

Units UnitsOf(const std::vector<int>& groups) {
    Units units;
    units.Of.resize(groups.size());
    for (size_t i = 0; i < groups.size(); ++i) {
        const size_t first = size_t(groups[i]);
        if (first == i) {
            units.Of[i] = int(units.Models.size());
            units.Models.emplace_back();
        } else {
            units.Of[i] = units.Of[first];
        }
        units.Models[size_t(units.Of[i])].push_back(int(i));
    }
    return units;
}

bool MapShared(size_t units, int jobs, Shared& shared) {
    const size_t names = size_t(jobs) * PartialFileSize;
    shared.Bytes = names + (1 + units) * sizeof(int);
    void* memory =
        mmap(nullptr, shared.Bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return false;
    shared.Partial = static_cast<char*>(memory);
    shared.Next = reinterpret_cast<int*>(shared.Partial + names);
    shared.Owner = shared.Next + 1;
    return true;
}

// The batch's own descriptors lie above the standard three: a standard stream that is closed
// stays closed, here and in the workers, and no file of the batch is read or written in its
// place. -1 with errno on failure.
int AboveStandard(int fd) {
    if (fd < 0 || fd > STDERR_FILENO) return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int error = errno;
    close(fd);
    errno = error;
    return moved;
}

// A worker's standard stream is its own file when the parent's is open, closed when the
// parent's is closed: a model meets a closed stream as it would in one process.
void TakeStream(int file, int standard) {
    if (fcntl(standard, F_GETFD) != -1) dup2(file, standard);
}

// Takes units of models one at a time while any are left, so that a worker on a busier core
// takes fewer.
[[noreturn]] void WorkerMain(const Options& options, const Units& units, Shared shared, int number,
                             int records, const Worker& own,
                             const std::function<int(const Options&, int)>& run) {
    // The parent's list and progress are not this process's to stop or erase.
    Workers.Count = 0;
    Workers.ProgressShown = 0;
    KeepPartialFileIn(shared.Partial + size_t(number - 1) * PartialFileSize);
    TakeStream(own.Out, STDOUT_FILENO);
    TakeStream(own.Err, STDERR_FILENO);
    int code = 0;
    try {
        for (;;) {
            const int unit = __atomic_fetch_add(shared.Next, 1, __ATOMIC_SEQ_CST);
            if (unit >= int(units.Models.size())) break;
            __atomic_store_n(&shared.Owner[unit], number, __ATOMIC_SEQ_CST);
            for (int index : units.Models[size_t(unit)]) {
                const int result = run(options, index);
                ModelDone done{index, result, lseek(own.Out, 0, SEEK_CUR),
                               lseek(own.Err, 0, SEEK_CUR)};
                if (WriteAll(records, &done, sizeof done) != 0) _exit(1);
            }
        }
    } catch (const QuietExit& exit) {
        code = exit.Code;
    }
    RunCleanups();
    _exit(code);
}

// Starts worker w, its files and its end of the records open. False, with errno, when it could
// not be started.
bool StartWorker(const Options& options, const Units& units, Shared shared, int w,
                 const std::function<int(const Options&, int)>& run, Worker& worker) {
    worker = Worker{};
    worker.Out = AboveStandard(memfd_create("polysection-stdout", MFD_CLOEXEC));
    worker.Err = AboveStandard(memfd_create("polysection-stderr", MFD_CLOEXEC));
    int ends[2] = {-1, -1};
    if (worker.Out >= 0 && worker.Err >= 0 && pipe2(ends, O_CLOEXEC) == 0) {
        ends[0] = AboveStandard(ends[0]);
        ends[1] = AboveStandard(ends[1]);
    }
    pid_t pid = -1;
    if (ends[0] >= 0 && ends[1] >= 0) {
        pid = fork();
        if (pid == 0) {
            close(ends[0]);
            WorkerMain(options, units, shared, w + 1, ends[1], worker, run);
        }
    }
    const int error = errno;
    for (int fd :
         {ends[1], pid < 0 ? ends[0] : -1, pid < 0 ? worker.Out : -1, pid < 0 ? worker.Err : -1})
        if (fd >= 0) close(fd);
    errno = error;
    if (pid < 0) return false;
    worker.Pid = pid;
    worker.Records = ends[0];
    worker.Open = true;
    Workers.Pids[w] = pid;
    Workers.Count = w + 1;
    return true;
}

// Why the batch runs in fewer workers than asked, started of them (none: in this process).
void SayFewerWorkers(int error, int started) {
    WriteErrorLine("polysection: не удалось запустить процесс для -j: " + SystemText(error) +
                   (started == 0 ? "; модели считаются по очереди в одном процессе"
                                 : "; модели считают процессов: " + std::to_string(started)));
}

// As many workers as could be started, up to jobs; a line says why when fewer.
std::vector<Worker> StartWorkers(const Options& options, const Units& units, Shared shared,
                                 int jobs, const std::function<int(const Options&, int)>& run) {
    std::vector<Worker> workers(static_cast<size_t>(jobs));
    int started = 0;
    while (started < jobs &&
           StartWorker(options, units, shared, started, run, workers[size_t(started)]))
        ++started;
    workers.resize(size_t(started));
    if (started < jobs) SayFewerWorkers(errno, started);
    return workers;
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

// One model's output, the progress erased first when the output would cross it.
void WriteOutput(const ModelOutput& output, const Worker& worker, bool outIsTerminal) {
    if (output.ErrTo > output.ErrFrom || (outIsTerminal && output.OutTo > output.OutFrom))
        EraseProgress();
    CopyOut(worker.Out, output.OutFrom, output.OutTo, STDOUT_FILENO);
    CopyOut(worker.Err, output.ErrFrom, output.ErrTo, STDERR_FILENO);
}

// What an ended worker wrote after its last model done: the model it ended on. True when that
// reached the standard output.
bool WriteRest(Worker& worker) {
    EraseProgress();
    const int64_t outEnd = FileSize(worker.Out), errEnd = FileSize(worker.Err);
    CopyOut(worker.Out, worker.OutAt, outEnd, STDOUT_FILENO);
    CopyOut(worker.Err, worker.ErrAt, errEnd, STDERR_FILENO);
    const bool wrote = outEnd > worker.OutAt;
    worker.OutAt = outEnd;
    worker.ErrAt = errEnd;
    return wrote;
}

// Why a worker killed by a signal left its model undone: «её процесс -j завершён сигналом 9
// (SIGKILL)».
std::string DeathText(int status) {
    const int sig = WTERMSIG(status);
    const char* name = sigabbrev_np(sig);
    return "модель не досчитана: её процесс -j завершён сигналом " + std::to_string(sig) +
           (name != nullptr ? " (SIG" + std::string(name) + ")" : std::string());
}

double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Progress {
    bool Wanted;
    int ShownDone;
    double ShownAt;
};

void ShowProgress(Progress& progress, int done, int count) {
    if (!progress.Wanted || done == progress.ShownDone ||
        (progress.ShownDone >= 0 && Now() - progress.ShownAt < 0.1))
        return;
    ShowDoneCount("Готово моделей", done, count);
    progress.ShownDone = done;
    progress.ShownAt = Now();
}

// A worker whose records have ended: waited for, its temporary file removed.
void CloseWorker(Worker& worker, int w) {
    close(worker.Records);
    worker.Open = false;
    while (waitpid(worker.Pid, &worker.Status, 0) < 0 && errno == EINTR) {
    }
    Workers.Pids[w] = 0;
    RemovePartialOf(w);
}

void ReadRecords(Worker& worker, int w, std::vector<ModelOutput>& outputs, int& done) {
    char buffer[64 * sizeof(ModelDone)];
    ssize_t n = read(worker.Records, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) return;
    if (n <= 0) {
        CloseWorker(worker, w);
        return;
    }
    for (ssize_t at = 0; at < n; ++at) {
        worker.Pending[worker.PendingSize++] = buffer[at];
        if (worker.PendingSize < sizeof(ModelDone)) continue;
        worker.PendingSize = 0;
        ModelDone record{};
        std::copy(worker.Pending, worker.Pending + sizeof record, reinterpret_cast<char*>(&record));
        if (record.Index < 0 || size_t(record.Index) >= outputs.size()) continue;
        outputs[size_t(record.Index)] = {true,         record.Code,  w, worker.OutAt, record.OutEnd,
                                         worker.ErrAt, record.ErrEnd};
        worker.OutAt = record.OutEnd;
        worker.ErrAt = record.ErrEnd;
        ++done;
    }
}

// Waits for records from the open workers, a tenth of a second at most while the progress is
// shown.
void WaitForRecords(std::vector<Worker>& workers, std::vector<ModelOutput>& outputs, int& done,
                    bool progress) {
    std::vector<pollfd> waits;
    std::vector<int> owners;
    for (size_t w = 0; w < workers.size(); ++w) {
        if (!workers[w].Open) continue;
        waits.push_back({workers[w].Records, POLLIN, 0});
        owners.push_back(int(w));
    }
    if (poll(waits.data(), waits.size(), progress ? 100 : -1) < 0) return;
    for (size_t k = 0; k < waits.size(); ++k)
        if (waits[k].revents != 0)
            ReadRecords(workers[size_t(owners[k])], owners[k], outputs, done);
}

void FinishWorkers(std::vector<Worker>& workers, Shared shared) {
    for (size_t w = 0; w < workers.size(); ++w) {
        if (workers[w].Open) CloseWorker(workers[w], int(w));
        close(workers[w].Out);
        close(workers[w].Err);
    }
    Workers.Count = 0;
    Workers.Partials = nullptr;
    munmap(shared.Partial, shared.Bytes);
}

// The code of a worker that ended by itself before its model was done (a closed output,
// Ctrl-C): the run ends with it, as in one process.
int ExitedCode(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) != 0 ? WEXITSTATUS(status) : 1;
}

} // namespace

bool BatchProgressWanted() {
    // Updated in place by escapes, which a terminal with TERM unset or dumb would show.
    return isatty(STDERR_FILENO) == 1 && TermTakesEscapes();
}

int RunInWorkers(const Options& options, const std::vector<int>& groups, const BatchSteps& steps) {
    const int count = int(options.Models.size());
    const int jobs = std::min({options.Jobs, count, MaxWorkers});
    const Units units = UnitsOf(groups);
    Shared shared{};
    std::vector<Worker> workers;
    if (MapShared(units.Models.size(), jobs, shared)) {
        Workers.Partials = shared.Partial;
        AddCleanup(StopWorkers);
        workers = StartWorkers(options, units, shared, jobs, steps.Run);
    } else {
        SayFewerWorkers(errno, 0);
    }

    Progress progress{BatchProgressWanted() && !workers.empty(), -1, 0};
    const bool outIsTerminal = isatty(STDOUT_FILENO) == 1;
    std::vector<ModelOutput> outputs(size_t(count), ModelOutput{});
    int done = 0, first = 0;
    // Each model written in order once it is done; one no worker is left to take, run here.
    for (int next = 0; next < count;) {
        int code = 0;
        const int taker = workers.empty() ? 0
                                          : __atomic_load_n(&shared.Owner[units.Of[size_t(next)]],
                                                            __ATOMIC_SEQ_CST);
        const bool anyOpen = std::any_of(workers.begin(), workers.end(),
                                         [](const Worker& worker) { return worker.Open; });
        if (outputs[size_t(next)].Done) {
            const ModelOutput& output = outputs[size_t(next)];
            WriteOutput(output, workers[size_t(output.Worker)], outIsTerminal);
            code = output.Code;
        } else if (taker > 0 && !workers[size_t(taker - 1)].Open) {
            Worker& owner = workers[size_t(taker - 1)];
            const bool wrote = WriteRest(owner);
            if (!WIFSIGNALED(owner.Status)) {
                StopWorkers();
                FinishWorkers(workers, shared);
                return ExitedCode(owner.Status);
            }
            code = steps.Lost(options, next, DeathText(owner.Status), wrote);
        } else if (taker == 0 && !anyOpen) {
            EraseProgress();
            code = steps.Run(options, next);
        } else {
            ShowProgress(progress, done, count);
            WaitForRecords(workers, outputs, done, progress.Wanted);
            continue;
        }
        if (first == 0) first = code;
        ++next;
    }
    EraseProgress();
    if (shared.Partial != nullptr) FinishWorkers(workers, shared);
    return first;
}

void ShowDoneCount(const char* what, int done, int count) {
    WriteErrorText("\r" + std::string(what) + ": " + std::to_string(done) + " из " +
                   std::to_string(count) + "\033[K");
    Workers.ProgressShown = 1;
}

void EraseDoneCount() {
    EraseProgress();
}
