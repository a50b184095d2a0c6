#include "model_bytes.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

struct Scratch {
    std::filesystem::path Path;
    Scratch() {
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
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

RuntimeError CaughtRunError(const std::function<void()>& action) {
    try {
        action();
    } catch (const RuntimeError& error) {
        return error;
    }
    return RuntimeError{-1, 0};
}
