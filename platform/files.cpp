#include "files.h"
#include "runerror.h"

#include <algorithm>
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

// The failure's errno is kept for the explanation; the caller gets the program's error code.
int Failed(int systemError) {
    LastSystemError = systemError;
    return SystemErrorCode(systemError);
}

} // namespace

int LastSystemError;

ByteReader& StdinReader() {
    static ByteReader reader = [] {
        ByteReader stdinReader{};
        stdinReader.Fd = STDIN_FILENO;
        return stdinReader;
    }();
    return reader;
}

void ResetStdinReader() {
    ByteReader& reader = StdinReader();
    reader = ByteReader{};
    reader.Fd = STDIN_FILENO;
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
    if (slot == nullptr) return Failed(EMFILE);

    int fd;
    do fd = open(path, O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        int error = errno;
        // A missing directory on the way is "path not found", not "file not found".
        if (error == ENOENT && !ParentExists(path)) {
            LastSystemError = ENOENT;
            return SystemErrorCode(ENOTDIR);
        }
        return Failed(error);
    }
    // Linux opens a directory for reading; the program refuses it as access denied.
    struct stat info;
    int error = fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
    if (error != 0) {
        close(fd);
        return Failed(error);
    }
    slot->Fd = fd;
    slot->AtEnd = false;
    slot->Pos = 0;
    slot->Len = 0;
    slot->Offset = 0;
    slot->Counting = false;
    reader = slot;
    return 0;
}

void CloseByteReader(ByteReader* reader) {
    if (reader == nullptr || reader->Fd < 0) return;
    reader->Counting = false;
    if (reader == &StdinReader()) return;
    close(reader->Fd);
    reader->Fd = -1;
    reader->AtEnd = false;
    reader->Pos = 0;
    reader->Len = 0;
}

int FillBuffer(ByteReader& reader, uint16_t site) {
    if (reader.Pos < reader.Len) return reader.Buffer[reader.Pos];
    if (reader.AtEnd || reader.Fd < 0) return EndOfData;
    if (reader.Counting) {
        AdvanceTextPlace(reader.Counted, reader.Buffer + reader.CountFrom,
                         reader.Len - reader.CountFrom);
        reader.CountFrom = 0;
    }
    reader.Offset += reader.Len;
    reader.Pos = 0;
    reader.Len = 0;
    ssize_t count;
    do count = read(reader.Fd, reader.Buffer, sizeof reader.Buffer);
    while (count < 0 && errno == EINTR);
    if (count < 0) RunError(Failed(errno), site);
    reader.Len = static_cast<size_t>(count);
    if (count == 0) {
        reader.AtEnd = true;
        return EndOfData;
    }
    return reader.Buffer[0];
}

void AdvanceTextPlace(TextPlace& place, const uint8_t* data, size_t length) {
    if (length == 0) return;
    // Every CR ends a line, and every LF that does not follow a CR: straight counts, which
    // the compiler does many bytes at a time.
    // Byte-wide sums over blocks of at most 255 bytes let it work on whole vector registers.
    size_t ends = (data[0] == '\r') + (data[0] == '\n' && !place.AfterCr);
    for (size_t block = 1; block < length; block += 255) {
        size_t end = std::min(length, block + 255);
        uint8_t sum = 0;
        for (size_t i = block; i < end; ++i)
            sum += (data[i] == '\r') | ((data[i] == '\n') & (data[i - 1] != '\r'));
        ends += sum;
    }
    size_t last = length;
    while (last > 0 && data[last - 1] != '\r' && data[last - 1] != '\n') --last;
    place.Line += ends;
    place.Column = last > 0 ? 1 + (length - last) : place.Column + length;
    place.AfterCr = data[length - 1] == '\r';
}

void StartTextPlaces(ByteReader& reader) {
    reader.Origin = reader.Offset + reader.Pos;
    // The standard input may have been read from before the program started.
    struct stat info;
    off_t now = -1;
    if (fstat(reader.Fd, &info) == 0 && S_ISREG(info.st_mode)) now = lseek(reader.Fd, 0, SEEK_CUR);
    reader.Counting = now < 0;
    reader.FileBase = static_cast<int64_t>(now) - static_cast<int64_t>(reader.Offset + reader.Len);
    reader.CountFrom = reader.Pos;
    reader.Counted = TextPlace();
}

bool FindTextPlace(const ByteReader& reader, uint64_t at, TextPlace& place) {
    place = TextPlace();
    if (at < reader.Origin) return false;
    if (reader.Counting) {
        place = reader.Counted;
        uint64_t counted = reader.Offset + reader.CountFrom;
        if (at >= counted) {
            size_t length = static_cast<size_t>(
                std::min<uint64_t>(at - counted, reader.Len - reader.CountFrom));
            AdvanceTextPlace(place, reader.Buffer + reader.CountFrom, length);
        } else {
            // Only item bytes lie between at and the counted end: the same line.
            uint64_t back = counted - at;
            if (place.Column <= back) return false;
            place.Column -= back;
        }
        place.AfterCr = false;
        return true;
    }
    // A failure is being explained: reading the file's start again costs nothing that counts.
    static uint8_t chunk[64 * 1024];
    for (uint64_t from = reader.Origin; from < at;) {
        size_t want = static_cast<size_t>(std::min<uint64_t>(sizeof chunk, at - from));
        ssize_t count;
        do count = pread(reader.Fd, chunk, want, static_cast<off_t>(from) + reader.FileBase);
        while (count < 0 && errno == EINTR);
        if (count <= 0) return false;
        AdvanceTextPlace(place, chunk, static_cast<size_t>(count));
        from += static_cast<uint64_t>(count);
    }
    place.AfterCr = false;
    return true;
}
