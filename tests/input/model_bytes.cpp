/*
 * Supplies the reader tests with input: bytes go into numbered scratch files, and descriptor 0 can
 * be pointed at one and given back later. SetUp duplicates the real standard input before a test
 * replaces it and TearDown restores it; the reader is reset at each switch so that no buffered
 * bytes carry over.
 */
#include "model_bytes.h"

#include "files.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace {

struct Scratch {
    std::filesystem::path Path;
    Scratch() {
        // mkdtemp overwrites the X's in place, so the pattern must be a mutable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "reader-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        Path = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
};

} // namespace

std::filesystem::path ScratchDirectory() {
    static Scratch scratch;
    return scratch.Path;
}

std::string WriteScratchFile(const std::string& bytes) {
    static int serial = 0;
    std::filesystem::path path = ScratchDirectory() / ("model" + std::to_string(++serial));
    // The temporary stream closes with this statement, so the bytes are written out before the
    // path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

void StdinModelTest::SetUp() {
    ModelFileTest::SetUp();
    Saved = dup(STDIN_FILENO);
    ResetStdinReader();
}

void StdinModelTest::TearDown() {
    ModelFileTest::TearDown();
    dup2(Saved, STDIN_FILENO);
    close(Saved);
    ResetStdinReader();
}

void StdinModelTest::UseAsStdin(int fd) {
    dup2(fd, STDIN_FILENO);
    close(fd);
    ResetStdinReader();
}

void StdinModelTest::Feed(const std::string& bytes) {
    UseAsStdin(open(WriteScratchFile(bytes).c_str(), O_RDONLY));
}

RuntimeError CaughtRunError(const std::function<void()>& action) {
    try {
        action();
    } catch (const RuntimeError& error) {
        return error;
    }
    return RuntimeError{-1, 0};
}
