// The console's output: the user's character set, CR LF line ends, the cleared screen.
#include "console.h"
#include "console_out.h"
#include "files.h"
#include "runerror.h"
#include "term_escapes.h"
#include "write_all.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <strings.h>
#include <unistd.h>

namespace {

constexpr int DeviceWriteFault = 150 + 10;

bool CharsetChosen = false;
// Conversion from UTF-8 to the locale's character set; none when that set is UTF-8 itself
// or cannot hold Cyrillic, and the text goes out as UTF-8.
iconv_t ToLocale = reinterpret_cast<iconv_t>(-1);

bool Converts(iconv_t cd, const char* text) {
    char out[64];
    char* in = const_cast<char*>(text);
    size_t inLeft = std::strlen(text);
    char* outPtr = out;
    size_t outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
}

void ChooseCharset() {
    if (CharsetChosen) return;
    CharsetChosen = true;
    std::setlocale(LC_ALL, "");
    // Numbers are never written or read through the locale.
    std::setlocale(LC_NUMERIC, "C");
    const char* codeset = nl_langinfo(CODESET);
    if (codeset == nullptr || strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0)
        return;
    iconv_t cd = iconv_open(codeset, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return;
    bool cyrillic = Converts(cd, "Введите путь");
    iconv_close(cd);
    if (!cyrillic) return;
    // A sign the set lacks (the quotes of an error line in KOI8-R) becomes its nearest.
    ToLocale = iconv_open((std::string(codeset) + "//TRANSLIT").c_str(), "UTF-8");
}

// The text in the user's character set; a text it cannot hold goes out as it is.
std::string ToConsoleCharset(const std::string& text) {
    ChooseCharset();
    if (ToLocale == reinterpret_cast<iconv_t>(-1)) return text;
    std::string out(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    iconv(ToLocale, nullptr, nullptr, nullptr, nullptr);
    if (iconv(ToLocale, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) ||
        iconv(ToLocale, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1))
        return text;
    out.resize(out.size() - outLeft);
    return out;
}

int WriteErrorNumber(int error) {
    switch (error) {
    case EBADF:
        return ErrorFileNotOpen;
    // Nobody reads the output any more: the write could not be completed.
    case EPIPE:
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ErrorDiskWrite;
    case EIO:
        return DeviceWriteFault;
    default:
        return SystemErrorCode(error);
    }
}

const char Clear[] = "\x1b[H\x1b[2J";

// What the console has shown since its screen was cleared, to show it again after a stop.
constexpr size_t MaxShown = 16384;
std::string Shown;
bool ShownKnown = false;

} // namespace

void ConsoleWrite(const char* data, size_t length) {
    if (int error = WriteAll(STDOUT_FILENO, data, length)) {
        LastSystemError = error;
        RunError(WriteErrorNumber(error), SiteConsoleWrite);
    }
    if (!ShownKnown) return;
    if (Shown.size() + length > MaxShown) {
        ShownKnown = false;
        Shown.clear();
        return;
    }
    Shown.append(data, length);
}

bool RedrawConsole() {
    if (!ShownKnown) return false;
    std::string screen = Clear + Shown;
    return WriteAll(STDOUT_FILENO, screen.data(), screen.size()) == 0;
}

bool ConsoleUtf8() {
    ChooseCharset();
    return ToLocale == reinterpret_cast<iconv_t>(-1);
}

void ClrScr() {
    if (!isatty(STDOUT_FILENO) || !TermTakesEscapes()) return;
    ConsoleWrite(Clear, sizeof Clear - 1);
    Shown.clear();
    ShownKnown = true;
}

void WriteLine(const std::string& text) {
    std::string line = ToConsoleCharset(text) + "\r\n";
    ConsoleWrite(line.data(), line.size());
}

void WriteText(const std::string& text) {
    std::string converted = ToConsoleCharset(text);
    ConsoleWrite(converted.data(), converted.size());
}

void WriteUtf8(const std::string& text) {
    ConsoleWrite(text.data(), text.size());
}

void WriteErrorText(const std::string& text) {
    std::string converted = ToConsoleCharset(text);
    WriteAll(STDERR_FILENO, converted.data(), converted.size());
}

void WriteErrorLine(const std::string& text) {
    std::string line = ToConsoleCharset(text) + "\n";
    // The run is ending anyway; a diagnostic that cannot be written changes nothing.
    WriteAll(STDERR_FILENO, line.data(), line.size());
}
