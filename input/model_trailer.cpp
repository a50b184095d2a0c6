/*
 * Writes names and exact coordinates as text to follow a model's matrix, and reads such lines back
 * from the open model file. ModelTrailerText builds the text from the model tables;
 * ReadModelTrailer gathers the remaining bytes, splits them into lines and parses the numbers
 * through Point, Number and Term. Reading needs the matrix already read, since it starts where the
 * reader stands, and the vertex and plane tables filled, since exact coordinates are checked
 * against them. Everything is parsed into local variables and stored in the shared tables only at
 * the end, so a returned message means that no table was changed.
 */
#include "model_trailer.h"

#include "exact_model.h"
#include "model.h"
#include "model_file.h"
#include "names.h"
#include "runerror.h"
#include "statement.h"

#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {

// The longest a trailer is read: 23 points of three long coordinates each, with room.
constexpr size_t MaxTrailer = 64 * 1024;

// The "; " between coordinates is what Point splits on, so the two must change together.
std::string PointText(const SurdPoint& p) {
    return SurdText(p.X) + "; " + SurdText(p.Y) + "; " + SurdText(p.Z) + "\r\n";
}

// Splits at LF and drops one CR before it. The piece after the last LF counts too, even when
// empty: "a\r\n" gives "a" and "", and an empty text gives one empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            std::string line = text.substr(start, i - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            start = i + 1;
        }
    return lines;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        const size_t start = i;
        while (i < text.size() && text[i] != ' ') ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// One term as SurdText writes it: "7", "3/4", "√2", "5√3", "√6/3".
bool Term(const std::string& text, Surd& out) {
    const size_t root = text.find("√");
    if (root == std::string::npos) {
        Rational value;
        if (ParseExactNumber(text, value) != ExactTextOk) return false;
        out = MakeSurd(value);
        return true;
    }
    // The root sign takes more than one byte in UTF-8, hence strlen. In "5√3/2" the factor is 5,
    // the radicand "3" and the divisor 2, which puts 5/2 into R3.
    const size_t after = root + std::strlen("√"), slash = text.find('/', after);
    const std::string radicand =
        text.substr(after, slash == std::string::npos ? slash : slash - after);
    // Stays 1 when nothing stands before the root, as in "√6/3", which gives R6 = 1/3.
    Rational factor(1);
    if (root > 0 && ParseExactNumber(text.substr(0, root), factor) != ExactTextOk) return false;
    if (slash != std::string::npos) {
        Rational under;
        // A zero divisor is refused here, before the division below could meet it.
        if (ParseExactNumber(text.substr(slash + 1), under) != ExactTextOk || under == 0)
            return false;
        factor /= under;
    }
    out = Surd();
    if (radicand == "2")
        out.R2 = factor;
    else if (radicand == "3")
        out.R3 = factor;
    else if (radicand == "6")
        out.R6 = factor;
    else
        return false;
    return true;
}

// A number as SurdText writes it: terms joined by " + " and " - ", the first maybe with "-".
bool Number(const std::string& text, Surd& out) {
    out = Surd();
    size_t at = 0;
    bool negative = text.starts_with("-");
    if (negative) at = 1;
    while (true) {
        const size_t plus = text.find(" + ", at), minus = text.find(" - ", at);
        // npos is the largest size_t, so the minimum is the nearer sign, and npos only when
        // neither is left. "5 - 2√3" splits at 1: the term "5" is added, negative becomes true,
        // and "2√3" from position 4 is subtracted.
        const size_t end = std::min(plus, minus);
        Surd term;
        if (!Term(text.substr(at, end == std::string::npos ? end : end - at), term)) return false;
        out = negative ? out - term : out + term;
        if (end == std::string::npos) return true;
        negative = end == minus;
        at = end + 3;
    }
}

// "x; y; z", each coordinate rounding to the Real read.
bool Point(const std::string& line, const Real* read, SurdPoint& out) {
    Surd* coordinates[3] = {&out.X, &out.Y, &out.Z};
    size_t at = 0;
    for (int c = 0; c < 3; ++c) {
        // The last coordinate runs to the end of the line, so anything extra after it lands in
        // Number and fails there.
        const size_t end = c < 2 ? line.find("; ", at) : line.size();
        if (end == std::string::npos) return false;
        Real rounded;
        if (!Number(line.substr(at, end - at), *coordinates[c]) ||
            !TryRoundSurd(*coordinates[c], rounded) || !(rounded == read[c]))
            return false;
        at = end + 2;
    }
    return true;
}

// The name must fill the whole word; one that stops short of its end is refused.
bool IsName(const std::string& word) {
    return NameLength(word, 0) == word.size();
}

// The bytes after the matrix, when they can be read without waiting.
bool RestOfFile(std::string& text) {
    struct stat st;
    if (ModelFile->Fd < 0 || fstat(ModelFile->Fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // A longer rest is cut at 65536 bytes without a message, and the lines are then judged as they
    // stand.
    while (text.size() < MaxTrailer) {
        const int byte = PeekByte(*ModelFile, SiteReadModel);
        if (byte == EndOfData) break;
        SkipByte(*ModelFile);
        text += char(byte);
    }
    return true;
}

} // namespace

std::string ModelTrailerText() {
    const int count = UsedVertexCount();
    std::string text;
    // All names or none: ReadModelTrailer refuses a list whose length differs from the vertex
    // count, so a gap could not be written.
    bool named = count > 0;
    for (int i = 1; i <= count; ++i) named = named && VertexNames[i][0] != 0;
    if (named) {
        text += "names:";
        for (int i = 1; i <= count; ++i) text += std::string(" ") + VertexNames[i];
        text += "\r\n";
    }
    if (PlanePointNames[1][0] != 0 || PlanePointNames[2][0] != 0 || PlanePointNames[3][0] != 0) {
        text += "plane names:";
        for (int k = 1; k <= 3; ++k)
            text += std::string(" ") + (PlanePointNames[k][0] != 0 ? PlanePointNames[k] : "-");
        text += "\r\n";
    }
    // Leaving the section out is not the same as "exact: none": on reading, a missing section
    // leaves ExactKnown as it was, while "none" clears it.
    if (!ExactWanted) return text;
    if (!ExactKnown) return text + "exact: none\r\n";
    text += "exact:\r\n";
    for (int i = 1; i <= count; ++i) text += PointText(ExactVertices[i]);
    for (int k = 1; k <= 3; ++k) text += PointText(ExactPlanePoints[k]);
    return text;
}

std::string ReadModelTrailer(bool takeNames, bool takeExact) {
    std::string text;
    if (!RestOfFile(text)) return "";
    const std::vector<std::string> lines = Lines(text);
    const int count = UsedVertexCount();
    std::vector<std::string> names, planeNames;
    bool hasExact = false, exactNone = false;
    SurdPoint points[MaxVertices + 3];
    // The rest of the matrix's last line comes first.
    size_t n = lines.empty() ? 0 : 1;
    for (; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (line.starts_with("names:")) {
            names = Words(line.substr(6));
            if (int(names.size()) != count)
                return "имён после матрицы " + std::to_string(names.size()) + ", а вершин " +
                       std::to_string(count);
            for (size_t i = 0; i < names.size(); ++i) {
                if (!IsName(names[i])) return "«" + names[i] + "» после матрицы — не имя";
                for (size_t e = 0; e < i; ++e)
                    if (names[e] == names[i]) return "имя «" + names[i] + "» после матрицы дважды";
            }
        } else if (line.starts_with("plane names:")) {
            planeNames = Words(line.substr(12));
            if (planeNames.size() != 3) return "после матрицы нужно три имени точек плоскости";
            for (const std::string& name : planeNames)
                if (name != "-" && !IsName(name))
                    return "«" + name + "» после матрицы — не имя точки плоскости";
        } else if (line == "exact: none") {
            exactNone = true;
        } else if (line == "exact:") {
            for (int i = 0; i < count + 3; ++i) {
                // The points come as vertices 1 ... count, then plane points 1 ... 3. With 8
                // vertices, i = 7 is vertex 8 and i = 8 is plane point 1.
                const ModelPoint read =
                    i < count ? ModelPoint{VertexX[i + 1], VertexY[i + 1], VertexZ[i + 1]}
                              : PlanePoints[i - count + 1];
                const Real reals[3] = {read.X, read.Y, read.Z};
                const size_t at = n + 1 + size_t(i);
                if (at >= lines.size() || !Point(lines[at], reals, points[i]))
                    return "точные координаты после матрицы, строка " + std::to_string(i + 1) +
                           ", не сходятся с десятичными";
            }
            // Steps over the point lines, and the loop's own ++n over the "exact:" line: with 8
            // vertices, 11 here and 1 there.
            n += size_t(count) + 3;
            hasExact = true;
        } else if (!line.empty()) {
            // The first unknown line that is not blank ends the search, and lines after it are not
            // looked at. What was found before it is still taken.
            break;
        }
    }
    // An empty list means there was no such line, and the names already in the table stay.
    if (takeNames && !names.empty())
        for (int i = 1; i <= count; ++i) std::strcpy(VertexNames[i], names[size_t(i - 1)].c_str());
    if (takeNames && !planeNames.empty())
        for (int k = 1; k <= 3; ++k)
            std::strcpy(PlanePointNames[k],
                        planeNames[size_t(k - 1)] == "-" ? "" : planeNames[size_t(k - 1)].c_str());
    if (!takeExact || !ExactWanted) return "";
    // Reading the plane points set ExactKnown to true, taking the decimals as exact; this line
    // says that they only approximate the model.
    if (exactNone) ExactKnown = false;
    if (hasExact) {
        for (int i = 1; i <= count; ++i) ExactVertices[i] = points[i - 1];
        for (int k = 1; k <= 3; ++k) ExactPlanePoints[k] = points[count + k - 1];
        ExactKnown = true;
    }
    return "";
}
