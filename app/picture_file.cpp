#include "picture_file.h"

#include "console.h"
#include "record.h"
#include "system_text.h"
#include "write_all.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The file being written, removed by the clean-ups if the run ends before it is renamed; a
// worker of -j keeps its name where the parent reads it (KeepPartialFileIn).
// Process state: the clean-ups read it from a signal handler too.
struct PartialName {
    char Own[PartialFileSize];
    char* Name = Own;
} Partial;

std::string Reason(int error) {
    return error == 0 ? std::string() : ": " + SystemText(error);
}

void Say(const std::string& label, const std::string& text) {
    WriteErrorLine("polysection: " + label + text);
}

// Where a picture's bytes go: the descriptor, and the errno of the first write that failed,
// kept apart from whatever the writers and their libraries leave in errno.
struct Sink {
    int Fd;
    int Error;
};

ssize_t SinkWrite(void* cookie, const char* data, size_t size) {
    Sink& sink = *static_cast<Sink*>(cookie);
    if (sink.Error == 0) sink.Error = WriteAll(sink.Fd, data, size);
    return sink.Error == 0 ? static_cast<ssize_t>(size) : 0;
}

// Writes the picture to fd, which stays open. 0, the errno of the first write that failed, or
// -1 when the writer failed without the system's reason.
int WritePicture(const PictureFormat& format, const PictureSource& source, int fd) {
    Sink sink{fd, 0};
    FILE* out =
        fopencookie(&sink, "wb", cookie_io_functions_t{nullptr, SinkWrite, nullptr, nullptr});
    if (out == nullptr) return ENOMEM;
    const bool written = format.Write(out, source);
    const bool flushed = std::fclose(out) == 0;
    if (sink.Error != 0) return sink.Error;
    return written && flushed ? 0 : -1;
}

int WriteAndClose(const PictureFormat& format, const PictureSource& source, int fd) {
    int error = WritePicture(format, source, fd);
    if (close(fd) != 0 && error == 0) error = errno;
    return error;
}

// what names the target: «file» or the standard output.
void SayNotWritten(const std::string& label, const std::string& what, int error) {
    const std::string why =
        Recorded().Overflow ? RecordingFullText() : Reason(error > 0 ? error : 0);
    Say(label, "не удалось записать " + what + why);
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
        SayNotWritten(label, "«" + target + "»", errno);
        return false;
    }
    if (isatty(fd)) {
        close(fd);
        Say(label, "«" + target + "» — терминал: рисунок на него не выводится");
        return false;
    }
    int error = WriteAndClose(format, source, fd);
    if (error != 0) SayNotWritten(label, "«" + target + "»", error);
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

// The new file takes the old one's mode, and its owner and group where the system lets it:
// only root gives a file away, so another user's file becomes this user's, in the old group
// when this user is in it. fchown clears the set-id bits; the mode goes on after it.
void KeepOwnerAndMode(int fd, const struct stat& old) {
    [[maybe_unused]] const bool owned =
        fchown(fd, old.st_uid, old.st_gid) == 0 || fchown(fd, uid_t(-1), old.st_gid) == 0;
    fchmod(fd, old.st_mode & 07777);
}

// A regular file or none: written beside itself and renamed onto it. A file is replaced only
// where the user could write into it, as cp would.
bool WriteReplacing(const PictureFormat& format, const PictureSource& source,
                    const std::string& file, const std::string& target, const std::string& label) {
    struct stat old;
    const bool replacing = stat(file.c_str(), &old) == 0;
    if (replacing && faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) {
        SayNotWritten(label, "«" + target + "»", errno);
        return false;
    }
    const std::string dir = file.substr(0, file.rfind('/') + 1);
    const std::string temporary = TemporaryTemplate(file);
    if (temporary.size() >= PartialFileSize) {
        Say(label, "слишком длинный путь «" + target + "»");
        return false;
    }
    std::strcpy(Partial.Name, temporary.c_str());
    int fd = mkstemp(Partial.Name);
    if (fd < 0) {
        int error = errno;
        Partial.Name[0] = 0;
        std::string where = dir.empty() ? "." : dir;
        Say(label, error == ENOENT
                       ? "нет каталога «" + where + "»"
                       : "не удалось создать файл в каталоге «" + where + "»" + Reason(error));
        return false;
    }
    if (replacing) {
        KeepOwnerAndMode(fd, old);
    } else {
        // mkstemp makes the file private; a new picture gets the usual permissions.
        mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    int error = WriteAndClose(format, source, fd);
    if (error == 0 && std::rename(Partial.Name, file.c_str()) != 0) error = errno;
    if (error != 0) {
        unlink(Partial.Name);
        SayNotWritten(label, "«" + target + "»", error);
    }
    Partial.Name[0] = 0;
    return error == 0;
}

// What stands where -o DIR/ wants its folder: a file, or a link to what is no folder.
std::string WhatStandsThere(const std::string& dir) {
    struct stat st;
    const int lost = stat(dir.c_str(), &st) == 0 ? ENOTDIR : errno;
    // The link itself is read without the slash, which would follow it.
    std::string link = dir;
    while (link.size() > 1 && link.back() == '/') link.pop_back();
    char to[4096];
    const ssize_t length = readlink(link.c_str(), to, sizeof to);
    if (lost == ENOENT && length >= 0)
        return "«" + dir + "» — символическая ссылка на «" + std::string(to, size_t(length)) +
               "», которого нет";
    if (lost == ENOTDIR) return "«" + dir + "» — не каталог";
    return "«" + dir + "»" + Reason(lost);
}

} // namespace

std::string TemporaryTemplate(const std::string& file) {
    const size_t start = file.rfind('/') + 1;
    const std::string dir = file.substr(0, start);
    std::string name = file.substr(start);
    static const std::string Suffix = ".XXXXXX";
    long longest = pathconf(dir.empty() ? "." : dir.c_str(), _PC_NAME_MAX);
    if (longest <= 0) longest = NAME_MAX;
    const size_t room =
        size_t(longest) > 1 + Suffix.size() ? size_t(longest) - 1 - Suffix.size() : 0;
    if (name.size() > room) {
        // Before a character, not inside one: at most three bytes continue a character.
        size_t cut = room;
        while (cut > 0 && room - cut < 3 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return dir + "." + name + Suffix;
}

std::string RecordingFullText() {
    if (!Recorded().Overflow) return std::string();
    return ": в рисунке больше вызовов рисования, чем вмещает запись для векторного файла (" +
           std::to_string(MaxRecordedCalls) + " вызовов, " + std::to_string(MaxRecordedPoints) +
           " точек); --format=png его запишет";
}

bool WritePictureToStdout(const PictureFormat& format, const PictureSource& source,
                          const std::string& label) {
    // Nothing else is on the standard output when it carries a picture; anything buffered
    // goes first all the same.
    std::fflush(stdout);
    const int error = WritePicture(format, source, STDOUT_FILENO);
    if (error != 0) SayNotWritten(label, "рисунок на стандартный вывод", error);
    return error == 0;
}

bool MakeOutputFolder(const std::string& dir) {
    struct stat st;
    if (stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    if (mkdir(dir.c_str(), 0777) == 0) return true;
    const int error = errno;
    std::string why;
    if (error == ENOENT)
        why = "нет каталога, в котором создать «" + dir + "»";
    else if (error == EEXIST)
        why = WhatStandsThere(dir);
    else
        why = "не удалось создать каталог «" + dir + "»" + Reason(error);
    WriteErrorLine("polysection: " + why);
    return false;
}

bool WritePictureFile(const PictureFormat& format, const PictureSource& source,
                      const std::string& target, const std::string& label) {
    struct stat st;
    if (stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return WriteDirectly(format, source, target, st, label);
    std::string file = target;
    if (!FollowLinks(file)) {
        SayNotWritten(label, "«" + target + "»", errno);
        return false;
    }
    return WriteReplacing(format, source, file, target, label);
}

void KeepPartialFileIn(char* place) {
    place[0] = 0;
    Partial.Name = place;
}

void RemovePartialFile() {
    if (Partial.Name[0] != 0) unlink(Partial.Name);
}
