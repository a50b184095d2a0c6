// The Linux console shows SGR 100-107 as the dark backgrounds and has sixteen palette entries
// of its own that its escape ESC ] P sets. Entries 0 and 7 stay as they are: they colour the
// rest of the screen and the echoed line.
#include "linux_console.h"

#include <array>

const char LinuxPaletteReset[] = "\x1b]R";

namespace {

// The entries a picture colour may take: backgrounds first (the dark half), then the bright
// half, which only foregrounds reach.
constexpr int DarkSlots[] = {1, 2, 3, 4, 5, 6};
constexpr int BrightSlots[] = {8, 9, 10, 11, 12, 13, 14, 15};
// The console's own entries 0 and 7, used for a picture colour that is the same.
constexpr uint8_t Black[3] = {0, 0, 0};
constexpr uint8_t LightGray[3] = {170, 170, 170};

bool Same(const uint8_t* a, const uint8_t* b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// The entry each picture colour gets, -1 for one the picture does not use. A colour that
// shares a cell with another must be a background unless that other one is: the dark entries
// go first to the colours that cover most such cells.
std::array<int, 16> ChooseSlots(const uint8_t* halves, int cols, int rows,
                                const uint8_t (*palette)[3]) {
    std::array<bool, 16> used{};
    int pairs[16][16] = {};
    for (int row = 0; row < rows; ++row) {
        const uint8_t* upper = halves + static_cast<size_t>(2 * row) * cols;
        const uint8_t* lower = upper + cols;
        for (int x = 0; x < cols; ++x) {
            int u = upper[x] & 15, l = lower[x] & 15;
            used[u] = used[l] = true;
            if (u != l) ++pairs[u][l], ++pairs[l][u];
        }
    }
    std::array<int, 16> slot;
    slot.fill(-1);
    std::array<bool, 16> dark{};
    for (int c = 0; c < 16; ++c) {
        if (!used[c]) continue;
        if (Same(palette[c], Black))
            slot[c] = 0, dark[c] = true;
        else if (Same(palette[c], LightGray))
            slot[c] = 7, dark[c] = true;
    }
    auto uncovered = [&](int c) {
        int n = 0;
        for (int o = 0; o < 16; ++o)
            if (!dark[o]) n += pairs[c][o];
        return n;
    };
    for (int s : DarkSlots) {
        int best = -1, bestN = 0;
        for (int c = 0; c < 16; ++c)
            if (used[c] && slot[c] < 0 && uncovered(c) > bestN) best = c, bestN = uncovered(c);
        if (best < 0) break;
        slot[best] = s;
        dark[best] = true;
    }
    // The rest are foregrounds, in the bright half and then in dark entries left over; with
    // more colours than entries the last ones go without.
    std::array<int, 16> spare{};
    size_t spares = 0;
    for (int s : BrightSlots) spare[spares++] = s;
    for (int s : DarkSlots) {
        bool taken = false;
        for (int c = 0; c < 16; ++c) taken = taken || slot[c] == s;
        if (!taken) spare[spares++] = s;
    }
    size_t next = 0;
    for (int c = 0; c < 16; ++c)
        if (used[c] && slot[c] < 0 && next < spares) slot[c] = spare[next++];
    return slot;
}

void Hex(std::string& out, int value, int digits) {
    static const char Digits[] = "0123456789abcdef";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += Digits[(value >> shift) & 15];
}

} // namespace

void AppendLinuxCells(std::string& out, const uint8_t* halves, int cols, int rows,
                      const uint8_t (*palette)[3], int top, int left) {
    std::array<int, 16> slot = ChooseSlots(halves, cols, rows, palette);
    for (int c = 0; c < 16; ++c) {
        if (slot[c] <= 0 || slot[c] == 7) continue;
        out += "\x1b]P";
        Hex(out, slot[c], 1);
        for (int k = 0; k < 3; ++k) Hex(out, palette[c][k], 2);
    }
    static const char Upper[] = "\xe2\x96\x80", Lower[] = "\xe2\x96\x84", Full[] = "\xe2\x96\x88";
    int fg = -1, bg = -1;
    auto setFg = [&](int s) {
        if (s == fg) return;
        // Bold is what makes a foreground bright here, and it stays until put off.
        out += s < 8 ? "\x1b[22;3" : "\x1b[1;3";
        out += static_cast<char>('0' + s % 8);
        out += 'm';
        fg = s;
    };
    auto setBg = [&](int s) {
        if (s == bg) return;
        out += "\x1b[4";
        out += static_cast<char>('0' + s);
        out += 'm';
        bg = s;
    };
    for (int row = 0; row < rows; ++row) {
        out += "\x1b[" + std::to_string(top + row) + ";" + std::to_string(left) + "H";
        const uint8_t* upper = halves + static_cast<size_t>(2 * row) * cols;
        const uint8_t* lower = upper + cols;
        for (int x = 0; x < cols; ++x) {
            int u = slot[upper[x] & 15], l = slot[lower[x] & 15];
            if (u < 0) u = l < 0 ? 0 : l;
            if (l < 0) l = u;
            if (u == l) {
                if (bg == u) {
                    out += ' ';
                } else if (fg == u || u >= 8) {
                    setFg(u);
                    out += Full;
                } else {
                    setBg(u);
                    out += ' ';
                }
            } else if (l < 8) {
                setFg(u);
                setBg(l);
                out += Upper;
            } else if (u < 8) {
                setFg(l);
                setBg(u);
                out += Lower;
            } else {
                // Two foreground colours with no background entry left: the upper one.
                setFg(u);
                out += Full;
            }
        }
    }
    out += "\x1b[0m";
}
