// The one reading of UTF-8 for every part that looks at characters in bytes.
#pragma once

#include <cstddef>
#include <string>

struct Utf8Char {
    // The bytes of the well-formed character at the start of the text: 1 to 4, or 0 when there
    // is none there (a byte that starts no character, an overlong form, a surrogate, a code
    // above U+10FFFF, a sequence cut short by the text's end or by a byte that does not go on).
    size_t Size;
    // The bytes the first byte announces by its high bits: 0 for one that continues a
    // character (10xxxxxx), 1 for ASCII, 2 for 110xxxxx, 3 for 1110xxxx, 4 for 1111xxxx (and
    // for 11111xxx, which starts nothing).
    size_t Announced;
};

// text[0 ... length-1], length at least 1.
Utf8Char DecodeUtf8(const char* text, size_t length);

// text with each byte that starts no well-formed character replaced by U+FFFD: for a name
// that need not be UTF-8 (a file's) where only UTF-8 may go.
std::string ValidUtf8(const std::string& text);
