#include "picture_file.h"

#include "console.h"
#include "record.h"
#include "system_text.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The file being written, removed by the clean-ups if the run ends before it is renamed.
char PartialFile[4096];

std::string Reason(int error) {
    return error == 0 ? std::string() : ": " + SystemText(error);
}

void Say(const std::string& label, const std::string& text) {
    WriteErrorLine("polysection: " + label + text);
}

// Writes the picture to fd and closes it. 0, the errno of the first failure, or -1 when the
// writer failed without the system's reason.
int WriteAndClose(const PictureFormat& format, const PictureSource& source, int fd) {
    errno = 0;
    FILE* out = fdopen(fd, "wb");
    if (out == nullptr) {
        int error = errno;
        close(fd);
        return error;
    }
    int error = format.Write(out, source) ? 0 : errno == 0 ? -1 : errno;
    if (std::fflush(out) != 0 && error == 0) error = errno;
    if (std::fclose(out) != 0 && error == 0) error = errno;
    return error;
}

void SayNotWritten(const std::string& label, const std::string& target, int error) {
    const std::string why =
        Recorded().Overflow ? RecordingFullText() : Reason(error > 0 ? error : 0);
    Say(label, "не удалось записать «" + target + "»" + why);
}

// A socket takes the picture as a stream once connected to.
int ConnectSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// A device, FIFO or socket: opened and written as it is.
bool WriteDirectly(const PictureFormat& format, const PictureSource& source,
                   const std::string& target, const struct stat& st, const std::string& label) {
    int fd = S_ISSOCK(st.st_mode) ? ConnectSocket(target)
                                  : open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        SayNotWritten(label, target, errno);
        return false;
    }
    if (isatty(fd)) {
        close(fd);
        Say(label, "«" + target + "» — терминал: рисунок на него не выводится");
        return false;
    }
    int error = WriteAndClose(format, source, fd);
    if (error != 0) SayNotWritten(label, target, error);
    return error == 0;
}

// The file a chain of symbolic links ends at, each relative link read from its own folder;
// path itself when it is no link. False (errno ELOOP) for a chain that does not end.
bool FollowLinks(std::string& path) {
    for (int depth = 0; depth < 40; ++depth) {
        char link[4096];
        ssize_t length = readlink(path.c_str(), link, sizeof link);
        if (length < 0) return true;
        if (size_t(length) == sizeof link) break;
        std::string next(link, size_t(length));
        if (next[0] != '/') next = path.substr(0, path.rfind('/') + 1) + next;
        path = next;
    }
    errno = ELOOP;
    return false;
}

// A regular file or none: written beside itself and renamed onto it.
bool WriteReplacing(const PictureFormat& format, const PictureSource& source,
                    const std::string& file, const std::string& target, const std::string& label) {
    std::string dir = file.substr(0, file.rfind('/') + 1);
    std::string name = file.substr(file.rfind('/') + 1);
    std::string temporary = dir + "." + name + ".XXXXXX";
    if (temporary.size() >= sizeof PartialFile) {
        Say(label, "слишком длинный путь «" + target + "»");
        return false;
    }
    std::strcpy(PartialFile, temporary.c_str());
    int fd = mkstemp(PartialFile);
    if (fd < 0) {
        int error = errno;
        PartialFile[0] = 0;
        std::string where = dir.empty() ? "." : dir;
        Say(label, error == ENOENT
                       ? "нет каталога «" + where + "»"
                       : "не удалось создать файл в каталоге «" + where + "»" + Reason(error));
        return false;
    }
    // mkstemp makes the file private; a picture gets the usual permissions.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    int error = WriteAndClose(format, source, fd);
    if (error == 0 && std::rename(PartialFile, file.c_str()) != 0) error = errno;
    if (error != 0) {
        unlink(PartialFile);
        SayNotWritten(label, target, error);
    }
    PartialFile[0] = 0;
    return error == 0;
}

} // namespace

std::string RecordingFullText() {
    if (!Recorded().Overflow) return std::string();
    return ": в рисунке больше вызовов рисования, чем вмещает запись для векторного файла (" +
           std::to_string(MaxRecordedCalls) + " вызовов, " + std::to_string(MaxRecordedPoints) +
           " точек); --format=png его запишет";
}

bool WritePictureFile(const PictureFormat& format, const PictureSource& source,
                      const std::string& target, const std::string& label) {
    struct stat st;
    if (stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return WriteDirectly(format, source, target, st, label);
    std::string file = target;
    if (!FollowLinks(file)) {
        SayNotWritten(label, target, errno);
        return false;
    }
    return WriteReplacing(format, source, file, target, label);
}

void RemovePartialFile() {
    if (PartialFile[0] != 0) unlink(PartialFile);
}
