// Bit operations through the compiler's builtins, because the standard library of the
// WebAssembly build has no <bit>.
#pragma once

#include <cstdint>

// The bits of one value as another type of the same size.
template <class To, class From> constexpr To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}

// The number of bits x needs: 0 for 0, 64 with the top bit set.
constexpr int BitLength64(uint64_t x) {
    return x == 0 ? 0 : 64 - __builtin_clzll(x);
}
