// What a key pressed in the X window means, from the server's keysyms alone: no input method.
#pragma once

#include <cstddef>
#include <cstdint>

// The keysym a key gives: keysyms[0..count) are the key's row of the server's keyboard map,
// state is the event's modifier state (Shift 1, Lock 2, group in bits 13-14), numLock the
// modifier bits that Num Lock sets (0 when no key is Num Lock).
uint32_t ChooseKeysym(const uint32_t* keysyms, size_t count, uint32_t state, uint32_t numLock);

// The character a keysym types (Latin-1, Cyrillic, keypad digits, Unicode keysyms), or 0.
uint32_t KeysymToUnicode(uint32_t keysym);

// code as UTF-8 into out (room for 4); the number of bytes written.
size_t EncodeUtf8(uint32_t code, char* out);
