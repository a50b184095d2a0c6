#include "utf8.h"

#include <cstdint>

Utf8Char DecodeUtf8(const char* text, size_t length) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(0);
    const size_t announced = lead < 0x80   ? 1
                             : lead < 0xC0 ? 0
                             : lead < 0xE0 ? 2
                             : lead < 0xF0 ? 3
                                           : 4;
    if (announced == 1) return {1, 1};
    // The range of the second byte for each lead byte keeps out overlong forms, surrogates and
    // codes above U+10FFFF; the lead bytes C0, C1 and F5 ... FF start only those.
    uint8_t low = 0x80, high = 0xBF;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    bool starts = announced != 0 && lead >= 0xC2 && lead <= 0xF4;
    if (!starts || length < announced) return {0, announced};
    for (size_t k = 1; k < announced; ++k) {
        const uint8_t next = byte(k);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return {0, announced};
    }
    return {announced, announced};
}

std::string ValidUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t size = DecodeUtf8(text.data() + i, text.size() - i).Size;
        if (size == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text, i, size);
            i += size;
        }
    }
    return out;
}
