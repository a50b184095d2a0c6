// Loaded into the program before everything else: after a SIGUSR1, the next allocation fails,
// as when memory runs out in the middle of a run, and the program's operator new throws
// std::bad_alloc. The program carries its own C++ runtime, whose operator new cannot be
// replaced from outside; the C library's malloc under it can.
#include <cerrno>
#include <csignal>
#include <cstdlib>

extern "C" void* __libc_malloc(std::size_t size);

namespace {

volatile std::sig_atomic_t FailNext = 0;

void Arm(int) {
    FailNext = 1;
}

struct Installer {
    Installer() {
        struct sigaction action = {};
        action.sa_handler = Arm;
        sigemptyset(&action.sa_mask);
        sigaction(SIGUSR1, &action, nullptr);
    }
} Installed;

} // namespace

extern "C" void* malloc(std::size_t size) {
    if (FailNext) {
        FailNext = 0;
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(size);
}
