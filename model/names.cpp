#include "names.h"

std::string BookName(const std::string& name) {
    std::string text;
    for (char c : name) {
        if (c >= '0' && c <= '9') {
            // U+2080 ... U+2089, the subscript digits
            text += "\xE2\x82";
            text += static_cast<char>(0x80 + (c - '0'));
        } else {
            text += c;
        }
    }
    return text;
}
