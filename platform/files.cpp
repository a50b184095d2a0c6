#include "files.h"
#include "runerror.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A device fault is reported as 150 plus the device's error number.
constexpr int DeviceErrorBase = 150;
constexpr int DriveNotReady = 2;
constexpr int ReadFault = 11;

// The program opens one model file; a few slots leave room for tests and tools.
constexpr int FileSlots = 4;
ByteReader FileReaders[FileSlots];

// True when the directory that would hold the last component of path exists.
bool ParentExists(const char* path) {
    std::string parent = path;
    while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
    size_t slash = parent.rfind('/');
    if (slash == std::string::npos) return true;
    parent.resize(slash == 0 ? 1 : slash);
    struct stat info;
    return stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

ByteReader& StdinReader() {
    static ByteReader reader{.Fd = STDIN_FILENO, .AtEnd = false, .Pos = 0, .Len = 0, .Buffer = {}};
    return reader;
}

int SystemErrorCode(int systemError) {
    switch (systemError) {
    case ENOENT:
        return 2;
    case ENOTDIR:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
        return 5;
    case EIO:
        return DeviceErrorBase + ReadFault;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
        return DeviceErrorBase + DriveNotReady;
    default:
        return systemError;
    }
}

int OpenByteReader(const char* path, ByteReader*& reader) {
    if (path[0] == '\0') {
        reader = &StdinReader();
        return 0;
    }
    ByteReader* slot = nullptr;
    for (ByteReader& candidate : FileReaders) {
        if (candidate.Fd < 0) {
            slot = &candidate;
            break;
        }
    }
    if (slot == nullptr) return SystemErrorCode(EMFILE);

    int fd;
    do fd = open(path, O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        int error = errno;
        // A missing directory on the way is "path not found", not "file not found".
        if (error == ENOENT && !ParentExists(path)) return SystemErrorCode(ENOTDIR);
        return SystemErrorCode(error);
    }
    // Linux opens a directory for reading; the program refuses it as access denied.
    struct stat info;
    int error = fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
    if (error != 0) {
        close(fd);
        return SystemErrorCode(error);
    }
    slot->Fd = fd;
    slot->AtEnd = false;
    slot->Pos = 0;
    slot->Len = 0;
    reader = slot;
    return 0;
}

void CloseByteReader(ByteReader* reader) {
    if (reader == nullptr || reader == &StdinReader() || reader->Fd < 0) return;
    close(reader->Fd);
    reader->Fd = -1;
    reader->AtEnd = false;
    reader->Pos = 0;
    reader->Len = 0;
}

int FillBuffer(ByteReader& reader, uint16_t site) {
    if (reader.Pos < reader.Len) return reader.Buffer[reader.Pos];
    if (reader.AtEnd || reader.Fd < 0) return EndOfData;
    ssize_t count;
    do count = read(reader.Fd, reader.Buffer, sizeof reader.Buffer);
    while (count < 0 && errno == EINTR);
    if (count < 0) RunError(SystemErrorCode(errno), site);
    reader.Pos = 0;
    reader.Len = static_cast<size_t>(count);
    if (count == 0) {
        reader.AtEnd = true;
        return EndOfData;
    }
    return reader.Buffer[0];
}
