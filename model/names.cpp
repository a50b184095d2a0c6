/*
 * Holds the names that every user of the header shares, empties them together, and turns a plain
 * name into its printed form.
 */
#include "names.h"

char VertexNames[MaxVertices + 1][NameSize];
char PlanePointNames[4][NameSize];
std::string ModelName;
std::vector<ProblemPoint> ProblemPoints;

void ResetNames() {
    // A first byte of zero is enough: the rest of the slot keeps its old bytes.
    for (auto& name : VertexNames) name[0] = 0;
    for (auto& name : PlanePointNames) name[0] = 0;
    ModelName.clear();
    ProblemPoints.clear();
}

std::string BookName(const std::string& name) {
    std::string text;
    for (char c : name) {
        if (c >= '0' && c <= '9') {
            // U+2080 ... U+2089, the subscript digits
            text += "\xE2\x82";
            // The third UTF-8 byte carries the digit: '7' gives 0x87, so U+2087.
            text += static_cast<char>(0x80 + (c - '0'));
        } else {
            text += c;
        }
    }
    return text;
}
