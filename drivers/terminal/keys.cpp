// Raw bytes to keys the same way the console takes them from the window.
#include "keys.h"

bool NextTerminalKey(const char* bytes, size_t length, size_t& consumed, DriverKeyEvent& key,
                     int suspend) {
    size_t i = 0;
    while (i < length) {
        unsigned char c = static_cast<unsigned char>(bytes[i++]);
        if (c == suspend) {
            key = {TerminalKeySuspend, 0};
        } else if (c == '\r' || c == '\n' || c == 0x04) {
            // CR LF from a terminal that sends both is one Enter. Ctrl-D, the end of typing,
            // ends the wait as Enter does: what was typed while the picture waits counts for
            // nothing.
            if (c == '\r' && i < length && bytes[i] == '\n') ++i;
            key = {DriverKeyEnter, 0};
        } else if (c == 0x7F || c == 0x08) {
            key = {DriverKeyBackspace, 0};
        } else if (c == 0x03) {
            key = {DriverKeyInterrupt, 0};
        } else if (c == 0x1B) {
            if (i < length && (bytes[i] == '[' || bytes[i] == 'O')) {
                // A key's sequence arrives in one read: its final byte is 0x40 ... 0x7E. The
                // arrows end in A ... D; the other keys type nothing.
                ++i;
                unsigned char final = 0;
                while (i < length) {
                    unsigned char b = static_cast<unsigned char>(bytes[i++]);
                    if (b >= 0x40 && b <= 0x7E) {
                        final = b;
                        break;
                    }
                }
                if (final < 'A' || final > 'D') continue;
                key = {DriverKeyArrow, "UDRL"[final - 'A']};
                consumed = i;
                return true;
            }
            if (i < length && (bytes[i] == '_' || bytes[i] == 'P' || bytes[i] == ']')) {
                // A terminal's late answer (kitty's, a device string): swallowed up to its
                // end, ST or, after ESC ], BEL.
                bool osc = bytes[i] == ']';
                ++i;
                while (i < length && !(osc && bytes[i] == '\a') &&
                       !(bytes[i] == 0x1B && i + 1 < length && bytes[i + 1] == '\\'))
                    ++i;
                i += i < length && bytes[i] == 0x1B ? 2 : 1;
                if (i > length) i = length;
                continue;
            }
            key = {DriverKeyEscape, 0};
        } else if (c >= 0x20 || c == '\t') {
            key = {DriverKeyChar, static_cast<char>(c)};
        } else {
            continue;
        }
        consumed = i;
        return true;
    }
    consumed = i;
    return false;
}
