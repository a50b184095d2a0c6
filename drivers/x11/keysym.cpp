#include "keysym.h"

namespace {

constexpr uint32_t NoSymbol = 0;
constexpr uint32_t ShiftMask = 1, LockMask = 2;

// Cyrillic keysyms 0x6c0-0x6df are the small letters in the order of the Russian 8-bit
// code; 0x6e0-0x6ff are the same letters capital, each 0x20 below in Unicode.
const char16_t CyrillicSmall[32] = {
    u'ю', u'а', u'б', u'ц', u'д', u'е', u'ф', u'г', u'х', u'и', u'й', u'к', u'л', u'м', u'н', u'о',
    u'п', u'я', u'р', u'с', u'т', u'у', u'ж', u'в', u'ь', u'ы', u'з', u'ш', u'э', u'щ', u'ч', u'ъ'};
// 0x6a1-0x6af: the other small letters of the Cyrillic block; 0x6b1-0x6bf their capitals,
// 0x50 below (0x6bd, Ґ, is one below ґ); 0x6b0 is the numero sign.
const char16_t CyrillicOtherSmall[15] = {u'ђ', u'ѓ', u'ё', u'є', u'ѕ', u'і', u'ї', u'ј',
                                         u'љ', u'њ', u'ћ', u'ќ', u'ґ', u'ў', u'џ'};

// The capital of a letter keysym, or the keysym itself, for the core rule that a key with
// one keysym gives its capital with Shift.
uint32_t UpperKeysym(uint32_t k) {
    if (k >= 'a' && k <= 'z') return k - 0x20;
    if (k >= 0xE0 && k <= 0xFE && k != 0xF7) return k - 0x20;
    if (k >= 0x6C0 && k <= 0x6DF) return k + 0x20;
    if (k >= 0x6A1 && k <= 0x6AF) return k + 0x10;
    return k;
}

bool IsKeypad(uint32_t k) {
    return k >= 0xFF80 && k <= 0xFFBD;
}

} // namespace

uint32_t ChooseKeysym(const uint32_t* keysyms, size_t count, uint32_t state, uint32_t numLock) {
    // Each group holds two levels; a group the key lacks falls back to the first.
    size_t group = (state >> 13) & 3;
    if (group * 2 >= count || keysyms[group * 2] == NoSymbol) group = 0;
    if (count == 0) return NoSymbol;
    uint32_t lower = keysyms[group * 2];
    uint32_t upper = group * 2 + 1 < count ? keysyms[group * 2 + 1] : NoSymbol;
    if (upper == NoSymbol) upper = UpperKeysym(lower);
    bool shift = (state & ShiftMask) != 0;
    // Num Lock turns a keypad key to its second keysym (the digit), and Shift back again.
    if ((state & numLock) != 0 && IsKeypad(upper)) return shift ? lower : upper;
    uint32_t chosen = shift ? upper : lower;
    // Caps Lock turns letters to capitals and leaves the rest as Shift made them.
    if ((state & LockMask) != 0 && !shift) chosen = UpperKeysym(chosen);
    return chosen;
}

uint32_t KeysymToUnicode(uint32_t k) {
    if ((k >= 0x20 && k <= 0x7E) || (k >= 0xA0 && k <= 0xFF)) return k;
    if (k >= 0x01000100 && k <= 0x0110FFFF) return k - 0x01000000;
    if (k >= 0x6C0 && k <= 0x6DF) return CyrillicSmall[k - 0x6C0];
    if (k >= 0x6E0 && k <= 0x6FF) return CyrillicSmall[k - 0x6E0] - 0x20u;
    if (k >= 0x6A1 && k <= 0x6AF) return CyrillicOtherSmall[k - 0x6A1];
    if (k == 0x6B0) return 0x2116;
    if (k == 0x6BD) return 0x0490;
    if (k >= 0x6B1 && k <= 0x6BF) return CyrillicOtherSmall[k - 0x6B1] - 0x50u;
    if (k >= 0xFFB0 && k <= 0xFFB9) return '0' + (k - 0xFFB0); // keypad digits
    switch (k) {
    case 0xFF80:
        return ' '; // keypad space
    case 0xFFAA:
        return '*';
    case 0xFFAB:
        return '+';
    case 0xFFAC:
        return ',';
    case 0xFFAD:
        return '-';
    case 0xFFAE:
        return '.';
    case 0xFFAF:
        return '/';
    case 0xFFBD:
        return '=';
    }
    return 0;
}

size_t EncodeUtf8(uint32_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | c >> 6);
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | c >> 12);
        out[1] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | c >> 18);
    out[1] = static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out[2] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}
