// Loaded into the program before everything else: after a SIGUSR1, the next allocation throws
// std::bad_alloc, as when memory runs out in the middle of a run.
#include <csignal>
#include <cstdlib>
#include <new>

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

void* operator new(std::size_t size) {
    if (FailNext) {
        FailNext = 0;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
