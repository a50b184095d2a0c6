// The X driver's reading of keys: which keysym a key gives and which character that types.
#include "keysym.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives the UTF-8 text a keysym types, or an empty string when KeysymToUnicode returns 0, its
// result for keys that type no character.
std::string Typed(uint32_t keysym) {
    // Four bytes hold the longest UTF-8 sequence, which U+1F600 needs. No terminator is relied on:
    // EncodeUtf8's return value sets the string's length.
    char bytes[4];
    uint32_t code = KeysymToUnicode(keysym);
    return code == 0 ? std::string() : std::string(bytes, EncodeUtf8(code, bytes));
}

TEST(X11Keysym, CharactersTyped) {
    // Latin-1 keysyms equal their code points, and those from 0x1000000 up carry the code point in
    // the low bits: 0x10020AC is U+20AC. In the Cyrillic block capitals lie above the small
    // letters, 0x6C1 against 0x6E1.
    const std::pair<uint32_t, const char*> cases[] = {
        {'a', "a"},       {'~', "~"},   {0xE9, "é"},  {0x6C1, "а"}, {0x6E1, "А"},  {0x6C0, "ю"},
        {0x6FF, "Ъ"},     {0x6DA, "з"}, {0x6F1, "Я"}, {0x6A3, "ё"}, {0x6B3, "Ё"},  {0x6AD, "ґ"},
        {0x6BD, "Ґ"},     {0x6A6, "і"}, {0x6B6, "І"}, {0x6B0, "№"}, {0xFFB7, "7"}, {0x10020AC, "€"},
        {0x101F600, "😀"}, {0xFF0D, ""}, {0xFFE1, ""}, {0x7E1, ""},
    };
    for (auto [keysym, text] : cases) EXPECT_EQ(Typed(keysym), text) << std::hex << keysym;
}

TEST(X11Keysym, ShiftLockAndGroups) {
    const uint32_t latinOnly[] = {'q'};
    const uint32_t pair[] = {'1', '!'};
    const uint32_t russian[] = {0x6DA, 0x6FA};             // з З, one group
    const uint32_t twoGroups[] = {'p', 'P', 0x6DA, 0x6FA}; // p P, then з З
    // A zero entry means no keysym is listed, so the capital has to be derived from the small
    // letter: 'P' from 'p', 0x6FA from 0x6DA.
    const uint32_t sparse[] = {'p', 0, 0x6DA, 0};          // capitals left to the rule
    // Each group takes two entries, plain then shifted, so Group2 | Shift on twoGroups picks index
    // 2 + 1, 0x6FA. Lock capitalises letters but leaves '1' alone.
    constexpr uint32_t Shift = 1, Lock = 2, Group2 = 1u << 13;
    struct Case {
        const uint32_t* Row;
        size_t Count;
        uint32_t State, Keysym;
    } cases[] = {
        {latinOnly, 1, 0, 'q'},         {latinOnly, 1, Shift, 'Q'},
        {latinOnly, 1, Lock, 'Q'},      {pair, 2, 0, '1'},
        {pair, 2, Shift, '!'},          {pair, 2, Lock, '1'},
        {russian, 2, 0, 0x6DA},         {russian, 2, Shift, 0x6FA},
        {russian, 2, Lock, 0x6FA},      {twoGroups, 4, 0, 'p'},
        {twoGroups, 4, Group2, 0x6DA},  {twoGroups, 4, Group2 | Shift, 0x6FA},
        {sparse, 4, Shift, 'P'},        {sparse, 4, Group2 | Shift, 0x6FA},
        {pair, 2, Group2 | Shift, '!'}, // a group the key lacks falls back to the first
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseKeysym(c.Row, c.Count, c.State, 0), c.Keysym)
            << std::hex << c.Row[0] << " state " << c.State;
}

TEST(X11Keysym, NumLockOnTheKeypad) {
    const uint32_t keypad[] = {0xFF9C, 0xFFB1}; // KP_End KP_1
    const uint32_t letter[] = {'q'};
    // Shift reverses Num Lock on the keypad: either one alone gives KP_1, both together KP_End.
    constexpr uint32_t Shift = 1, NumLock = 0x10;
    const struct {
        const uint32_t* Row;
        size_t Count;
        uint32_t State, NumLockBits, Keysym;
    } cases[] = {
        {keypad, 2, 0, NumLock, 0xFF9C},
        {keypad, 2, NumLock, NumLock, 0xFFB1},
        {keypad, 2, NumLock | Shift, NumLock, 0xFF9C},
        {keypad, 2, Shift, NumLock, 0xFFB1},
        {keypad, 2, NumLock, 0, 0xFF9C}, // no key is Num Lock: the bit means nothing
        {letter, 1, NumLock, NumLock, 'q'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseKeysym(c.Row, c.Count, c.State, c.NumLockBits), c.Keysym)
            << std::hex << c.Row[0] << " state " << c.State;
}

} // namespace
