// Opening the model file, the shared standard input, and failures of the system.
#include "files.h"
#include "model_bytes.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using OpenTest = ModelFileTest;
namespace fs = std::filesystem;

// The lowest descriptor number that is free now.
int LowestFreeFd() {
    // dup returns the lowest free number, which is closed again at once. Descriptor 0 must be open
    // for this to work.
    int fd = dup(0);
    close(fd);
    return fd;
}

// A missing last component gives 2. A missing directory on the way, or a plain file used as one,
// gives 3. A path that names a directory gives 5.
TEST_F(OpenTest, FailuresMapOntoErrorCodes) {
    fs::path dir = ScratchDirectory() / "open";
    fs::create_directories(dir / "sub");
    std::string file = WriteScratchFile("1");
    struct Case {
        std::string Path;
        int Code;
    } cases[] = {
        {(dir / "missing.txt").string(), 2},
        {(dir / "missing.txt/").string(), 2},
        {(dir / "nodir" / "model.txt").string(), 3},
        {(dir / "nodir" / "deeper" / "model.txt").string(), 3},
        {file + "/model.txt", 3},
        {(dir / "sub").string(), 5},
        {"/", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        EXPECT_RUN_ERROR(OpenModelFile(c.Path), c.Code, SiteOpenModel);
    }
}

TEST_F(OpenTest, NoPermissionIsAccessDenied) {
    // Root is not held back by the permission bits, so mode 0 would not make the open fail.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    std::string file = WriteScratchFile("1");
    chmod(file.c_str(), 0);
    EXPECT_RUN_ERROR(OpenModelFile(file), 5, SiteOpenModel);
}

TEST_F(OpenTest, NoFreeHandle) {
    std::string file = WriteScratchFile("1");
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit tight = saved;
    // The limit is one above the highest number allowed: if 3 is the lowest free descriptor, a
    // limit of 3 permits only 0 to 2 and the next open fails.
    tight.rlim_cur = static_cast<rlim_t>(LowestFreeFd());
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    RuntimeError error = CaughtRunError([&] { OpenModelFile(file); });
    // The limit is restored before anything is checked, so that neither a failing check nor later
    // tests run short of descriptors.
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(error.Code, 4);
    EXPECT_EQ(error.Site, SiteOpenModel);
}

TEST_F(OpenTest, LongPathIsUsedAsTyped) {
    fs::path dir = ScratchDirectory() / std::string(60, 'd') / std::string(60, 'e');
    fs::create_directories(dir);
    std::string path = (dir / "model.txt").string();
    ASSERT_GT(path.size(), 79u);
    { std::ofstream(path, std::ios::binary) << "3 long"; }
    OpenModelFile(path);
    ReadVertexCount(model);
    EXPECT_EQ(model.VertexCount, 3);
}

TEST_F(OpenTest, CloseReleasesTheDescriptor) {
    // An open takes the lowest free number, so that number moves while the model file is open and
    // must return to the same value after the close.
    int before = LowestFreeFd();
    OpenBytes("1");
    EXPECT_NE(LowestFreeFd(), before);
    CloseModelFile();
    EXPECT_EQ(LowestFreeFd(), before);
    // A closed model file reads as its end.
    EXPECT_EQ(ReadInteger(), 0);
}

TEST_F(OpenTest, DeviceReadFault) {
    // Reading this process's memory at address 0 fails with an I/O error.
    if (access("/proc/self/mem", R_OK) != 0) GTEST_SKIP() << "no /proc";
    // The open itself succeeds; the fault comes with the first read, so only that is expected to
    // raise the error.
    OpenModelFile("/proc/self/mem");
    EXPECT_RUN_ERROR(ReadInteger(), 161, SiteReadModel);
}

using StdinTest = StdinModelTest;

TEST_F(StdinTest, EmptyPathReadsWhatTheConsoleLeft) {
    Feed("model.txt\n2 x\r\n1 2 3 4 5 6\r\n");
    // The console takes its line from the same buffer.
    ByteReader& reader = StdinReader();
    while (PeekByte(reader, SiteConsoleRead) != '\n') SkipByte(reader);
    // Takes the line feed itself, so the model begins at the 2.
    SkipByte(reader);
    OpenModelFile("");
    ReadVertexCount(model);
    ReadVertices(model);
    EXPECT_EQ(model.VertexCount, 2);
    EXPECT_EQ(ToDouble(model.VertexX[1]), 1);
    EXPECT_EQ(ToDouble(model.VertexZ[2]), 6);
    CloseModelFile();
    // Closing leaves the standard input open.
    EXPECT_NE(fcntl(STDIN_FILENO, F_GETFD), -1);
}

TEST_F(StdinTest, ReadFailingHalfWay) {
    // The vertices lie beyond the first block, so they need a second read.
    std::string bytes = "1 x\r\n" + std::string(100 * 1024, ' ') + "1 2 3";
    Feed(bytes);
    OpenModelFile("");
    ReadVertexCount(model);
    // Descriptor 0 is swapped underneath the reader. UseAsStdin would not do here, as it also
    // resets the reader and drops the block already buffered.
    int writeOnly = open(WriteScratchFile("").c_str(), O_WRONLY);
    dup2(writeOnly, STDIN_FILENO);
    close(writeOnly);
    // Reading a descriptor opened for writing only fails with EBADF, and that errno value is
    // itself the expected code.
    EXPECT_RUN_ERROR(ReadVertices(model), EBADF, SiteReadModel);
}

} // namespace
