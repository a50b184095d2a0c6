// The terminal driver's own pieces: shrinking the picture to the terminal, and raw keys.
#include "cells.h"
#include "keys.h"
#include "probe.h"
#include "render.h"
#include "resample.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Blank(int w, int h) {
    return std::vector<uint8_t>(static_cast<size_t>(w) * h, 0);
}

TEST(TerminalResample, OnePixelLinesSurviveAShrink) {
    const int w = 640, h = 480, dw = 61, dh = 46;
    std::vector<uint8_t> src = Blank(w, h);
    for (int x = 0; x < w; ++x) src[359 * w + x] = 2; // a horizontal green line
    for (int y = 0; y < h; ++y) src[y * w + 477] = 8; // a vertical dark gray one
    std::vector<uint8_t> dst = ResampleIndices(src.data(), w, h, dw, dh);
    int row = 359 * dh / h, col = 477 * dw / w;
    for (int x = 0; x < dw; ++x) {
        if (x != col) {
            EXPECT_EQ(dst[row * dw + x], 2) << "x " << x;
        }
    }
    for (int y = 0; y < dh; ++y) {
        if (y != row) {
            EXPECT_EQ(dst[y * dw + col], 8) << "y " << y;
        }
    }
    EXPECT_NE(dst[row * dw + col], 0);
    // Away from the lines only the background is left.
    for (int y = 0; y < dh; ++y) {
        for (int x = 0; x < dw; ++x) {
            if (y != row && x != col) {
                ASSERT_EQ(dst[y * dw + x], 0) << x << "," << y;
            }
        }
    }
}

TEST(TerminalResample, EnlargingRepeatsPixels) {
    const uint8_t src[2 * 2] = {1, 2, 3, 4};
    std::vector<uint8_t> dst = ResampleIndices(src, 2, 2, 4, 6);
    const uint8_t want[4 * 6] = {1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2,
                                 3, 3, 4, 4, 3, 3, 4, 4, 3, 3, 4, 4};
    EXPECT_EQ(dst, std::vector<uint8_t>(want, want + 24));
}

TEST(TerminalResample, RarestColourOfABoxWins) {
    // One 4 x 2 box: five light red, two white, one green, nothing of the background.
    const uint8_t src[4 * 2] = {12, 12, 15, 2, 12, 12, 15, 12};
    EXPECT_EQ(ResampleIndices(src, 4, 2, 1, 1), std::vector<uint8_t>{2});
    const uint8_t onlyBackground[4] = {0, 0, 0, 0};
    EXPECT_EQ(ResampleIndices(onlyBackground, 2, 2, 1, 1), std::vector<uint8_t>{0});
}

// Every key the bytes of one read give, as text: E Enter, B Backspace, X Escape, C Ctrl-C,
// Z the suspend character (here Ctrl-Z).
std::string Keys(const std::string& bytes) {
    std::string seen;
    size_t at = 0;
    for (;;) {
        DriverKeyEvent key{};
        size_t used = 0;
        bool found = NextTerminalKey(bytes.data() + at, bytes.size() - at, used, key, 0x1A);
        at += used;
        if (!found) break;
        switch (key.Kind) {
        case DriverKeyChar:
            seen += key.Char;
            break;
        case DriverKeyEnter:
            seen += "<E>";
            break;
        case DriverKeyBackspace:
            seen += "<B>";
            break;
        case DriverKeyEscape:
            seen += "<X>";
            break;
        case DriverKeyInterrupt:
            seen += "<C>";
            break;
        case TerminalKeySuspend:
            seen += "<Z>";
            break;
        case DriverKeyArrow:
            seen += std::string("<") + key.Char + ">";
            break;
        default:
            seen += "<?>";
        }
    }
    EXPECT_EQ(at, bytes.size()) << "bytes left unread";
    return seen;
}

TEST(TerminalKeys, RawBytesToKeys) {
    const struct {
        const char* bytes;
        const char* keys;
    } cases[] = {
        {"ab\r", "ab<E>"},
        {"a\r\nb\n", "a<E>b<E>"},    // CR LF is one Enter
        {"x\x7F\x08", "x<B><B>"},    // both backspace bytes
        {"\x03", "<C>"},             // Ctrl-C
        {"ab\x04", "ab<E>"},         // Ctrl-D ends the wait as Enter does
        {"\x1b", "<X>"},             // Esc alone clears the line
        {"a\x1b[A\x1bOPb", "a<U>b"}, // arrows are keys, function keys are swallowed
        {"\x1b[B\x1bOC\x1b[D", "<D><R><L>"},
        {"\x1b[1;5Cz", "<R>z"},          // with parameters
        {"\x1b[5~z", "z"},               // Page Up types nothing
        {"\x01\x1f", ""},                // other control bytes count for nothing
        {"a\x1a", "a<Z>"},               // the suspend character stops the program
        {"a\x1b_Gi=31;OK\x1b\\b", "ab"}, // a terminal's late answers are no keys
        {"\x1b]11;rgb:0/0/0\ac\x1bP1$r0m\x1b\\", "c"},
        {"\xd0\xaf", "\xd0\xaf"}, // UTF-8 bytes go through as typed
    };
    for (const auto& c : cases) EXPECT_EQ(Keys(c.bytes), c.keys) << c.bytes;
}

// Bytes handed to TakeAnswers the way reads bring them.
void Take(AnswerStream& stream, const std::string& bytes, TerminalAnswers& answers,
          std::string& typed) {
    TakeAnswers(stream, bytes.data(), bytes.size(), answers, typed);
}

TEST(TerminalProbe, AnswersTakenTypedKeysKept) {
    // kitty's answer, the cell and window sizes, the sixel limits, a key typed among them,
    // and the device attributes last, cut off in the middle.
    std::string bytes = "\x1b_Gi=31;OK\x1b\\\x1b[6;15;7t\x1b[4;600;840tx\x1b[?1;0;256S"
                        "\x1b[?2;0;720;520S\x1b[A\x1b[?63;1;4";
    TerminalAnswers answers;
    AnswerStream stream;
    std::string typed;
    Take(stream, bytes, answers, typed);
    EXPECT_TRUE(answers.Kitty);
    EXPECT_FALSE(answers.Attributes);
    EXPECT_TRUE(AnswerUnfinished(stream)); // waits for the rest
    Take(stream, ";22c", answers, typed);
    EXPECT_TRUE(answers.Attributes);
    EXPECT_TRUE(answers.Sixel);
    EXPECT_FALSE(AnswerUnfinished(stream));
    EXPECT_EQ(typed, "x\x1b[A"); // the key and the arrow, not the answers
    EXPECT_EQ(answers.CellWidth, 7);
    EXPECT_EQ(answers.CellHeight, 15);
    EXPECT_EQ(answers.WindowWidth, 840);
    EXPECT_EQ(answers.SixelRegisters, 256);
    EXPECT_EQ(answers.SixelMaxWidth, 720);
    EXPECT_EQ(answers.SixelMaxHeight, 520);

    // Attribute 4 only after the class counts; an error from kitty is no kitty.
    TerminalAnswers other;
    Take(stream, "\x1b_Gi=31;ENOENT:no\x1b\\\x1b[?4;6c", other, typed);
    EXPECT_FALSE(other.Kitty);
    EXPECT_TRUE(other.Attributes);
    EXPECT_FALSE(other.Sixel);
}

TEST(TerminalProbe, FailedSixelQuestionsAreAnswersToo) {
    // What Debian's xterm without sixels answers: status 3 and no value, then the attributes.
    TerminalAnswers answers;
    AnswerStream stream;
    std::string typed;
    Take(stream, "\x1b[?1;3S\x1b[?2;3S\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", answers, typed);
    EXPECT_TRUE(answers.Attributes);
    EXPECT_FALSE(answers.Sixel);
    EXPECT_EQ(answers.SixelRegisters, 0);
    EXPECT_EQ(answers.SixelMaxWidth, 0);
    EXPECT_EQ(typed, "");
}

TEST(TerminalProbe, AnUnbelievableCellSizeMakesNoHugeSixel) {
    // A terminal that claims cells of 99999 pixels: the sixel is still no larger than a screen.
    TerminalAnswers answers;
    answers.Attributes = answers.Sixel = true;
    AnswerStream stream;
    std::string typed;
    Take(stream, "\x1b[6;99999;99999t", answers, typed);
    TerminalTraits traits = CombineTraits(TerminalTraits(), answers, 80, 24);
    std::vector<uint8_t> picture = Blank(640, 480);
    const uint8_t palette[16][3] = {};
    std::string out = RenderPicture(picture.data(), 640, 480, palette, {80, 24, 0, 0}, traits);
    size_t raster = out.find("\"1;1;");
    ASSERT_NE(raster, std::string::npos);
    int width = std::atoi(out.c_str() + raster + 5);
    int height = std::atoi(out.c_str() + out.find(';', raster + 5) + 1);
    EXPECT_LE(width, 8192);
    EXPECT_LE(height, 8192);
    EXPECT_EQ(width * 3, height * 4);
}

// The cells a frame draws: its rows (one cursor move each) and the cells of its first row.
void CountCells(const std::string& out, int& rows, int& firstRowCells) {
    rows = firstRowCells = 0;
    for (size_t at = 0; at < out.size();) {
        if (out.compare(at, 3, "\x1b]P") == 0) { // a Linux console's palette entry
            at += 3 + 7;
            continue;
        }
        if (out[at] == '\x1b') {
            size_t end = out.find_first_of("Hm", at);
            if (end == std::string::npos) break;
            rows += out[end] == 'H';
            at = end + 1;
            continue;
        }
        // A space, or the three bytes of a block.
        if (rows == 1) ++firstRowCells;
        at += out[at] == ' ' ? 1 : 3;
    }
}

TEST(TerminalCells, AHugeTerminalGetsAHalfCellPerPixelAtMost) {
    // A terminal that claims far more cells than the picture has pixels: one half cell per
    // pixel, the picture whole and exact, and the frame no larger than that.
    std::vector<uint8_t> picture = Blank(640, 480);
    for (int x = 0; x < 640; ++x) picture[100 * 640 + x] = 2;
    uint8_t palette[16][3] = {};
    palette[2][1] = 170;
    for (bool linux : {false, true}) {
        TerminalTraits traits;
        traits.CanShow = true;
        traits.LinuxConsole = linux;
        for (TerminalSize size : {TerminalSize{4000, 2000, 0, 0}, TerminalSize{700, 2000, 0, 0},
                                  TerminalSize{4000, 300, 10, 20}}) {
            std::string out = RenderPicture(picture.data(), 640, 480, palette, size, traits);
            int rows, cells;
            CountCells(out, rows, cells);
            EXPECT_EQ(rows, 240) << size.Cols << "x" << size.Rows;
            EXPECT_EQ(cells, 640) << size.Cols << "x" << size.Rows;
            EXPECT_LT(out.size(), 2'000'000u);
        }
    }
}

TEST(TerminalProbe, OverlongAndEndlessAnswersAreNoTyping) {
    // A string control that does not end, and device attributes with 200,000 parameters, each
    // in reads of 4096 bytes: neither is handed on as typed keys, and what waits meanwhile
    // stays small. A key typed after the long answer's end is kept.
    const std::string endless = "\x1b_G" + std::string(300000, 'A');
    std::string attributes = "\x1b[?64";
    for (int k = 0; k < 200000; ++k) attributes += ";1";
    attributes += "cx";
    for (const std::string& bytes : {endless, attributes}) {
        TerminalAnswers answers;
        AnswerStream stream;
        std::string typed;
        for (size_t at = 0; at < bytes.size(); at += 4096) {
            Take(stream, bytes.substr(at, 4096), answers, typed);
            ASSERT_LE(stream.Pending.size(), 1025u);
        }
        EXPECT_EQ(typed, bytes == endless ? "" : "x");
        EXPECT_EQ(AnswerUnfinished(stream), bytes == endless);
        EXPECT_FALSE(answers.Attributes); // no terminal answers that: it is not believed
    }
}

TEST(TerminalProbe, CellSizesBelievedUpTo64By128) {
    const struct {
        int cellW, cellH, windowW, windowH;
        int wantW, wantH;
    } cases[] = {
        {64, 128, 0, 0, 64, 128},       {65, 20, 0, 0, 0, 0}, {10, 129, 0, 0, 0, 0},
        {65, 20, 800, 480, 10, 20},     // the window's size says what the cells did not
        {0, 0, 80 * 65, 24 * 20, 0, 0}, // nor does a window of cells too wide
    };
    for (const auto& c : cases) {
        TerminalAnswers answers;
        answers.CellWidth = c.cellW;
        answers.CellHeight = c.cellH;
        answers.WindowWidth = c.windowW;
        answers.WindowHeight = c.windowH;
        TerminalTraits t = CombineTraits(TerminalTraits(), answers, 80, 24);
        EXPECT_EQ(t.CellWidth, c.wantW) << c.cellW << "x" << c.cellH;
        EXPECT_EQ(t.CellHeight, c.wantH) << c.cellW << "x" << c.cellH;
    }
}

TEST(TerminalProbe, AnswersOverTheEnvironment) {
    TerminalTraits named;
    named.CanShow = true;
    named.Graphics = GraphicsKind::Sixel;
    TerminalAnswers plain;
    plain.Attributes = true; // answered, without sixels
    EXPECT_EQ(CombineTraits(named, plain, 80, 24).Graphics, GraphicsKind::Symbols);
    TerminalAnswers silent;
    EXPECT_EQ(CombineTraits(named, silent, 80, 24).Graphics, GraphicsKind::Sixel);
    TerminalAnswers window;
    window.WindowWidth = 800;
    window.WindowHeight = 480;
    TerminalTraits t = CombineTraits(named, window, 80, 24);
    EXPECT_EQ(t.CellWidth, 10);
    EXPECT_EQ(t.CellHeight, 20);
}

TEST(TerminalProbe, EnvironmentRules) {
    const struct {
        const char* term;
        const char* colorTerm;
        const char* kittyWindow;
        const char* tmux;
        GraphicsKind graphics;
        ColourDepth colours;
    } cases[] = {
        // No name but a true-colour one promises exact colours: the terminal's own 16 then.
        {"xterm", "", "", "", GraphicsKind::Symbols, ColourDepth::Basic16},
        {"rxvt-unicode-256color", "", "", "", GraphicsKind::Symbols, ColourDepth::Basic16},
        {"screen", "", "", "", GraphicsKind::Symbols, ColourDepth::Basic16},
        {"xterm", "24bit", "", "", GraphicsKind::Symbols, ColourDepth::Direct},
        {"xterm", "truecolor", "", "", GraphicsKind::Symbols, ColourDepth::Direct},
        {"xterm", "", "1", "", GraphicsKind::Kitty, ColourDepth::Basic16},
        // Inside tmux the outer kitty's window is inherited, but its images do not pass.
        {"screen-256color", "", "1", "/tmp/tmux-0/default,1,0", GraphicsKind::Symbols,
         ColourDepth::Basic16},
        {"xterm-kitty", "", "", "", GraphicsKind::Kitty, ColourDepth::Direct},
        {"mlterm", "", "", "", GraphicsKind::Sixel, ColourDepth::Basic16},
        {"vt100", "", "", "", GraphicsKind::Symbols, ColourDepth::Basic16},
        {"linux", "", "", "", GraphicsKind::Symbols, ColourDepth::Basic16},
    };
    unsetenv("STY");
    for (const auto& c : cases) {
        setenv("TERM", c.term, 1);
        setenv("COLORTERM", c.colorTerm, 1);
        setenv("KITTY_WINDOW_ID", c.kittyWindow, 1);
        setenv("TMUX", c.tmux, 1);
        unsetenv("TERM_PROGRAM");
        unsetenv("VTE_VERSION");
        unsetenv("KONSOLE_VERSION");
        TerminalTraits t = TraitsFromEnvironment();
        EXPECT_TRUE(t.CanShow) << c.term;
        EXPECT_EQ(t.Graphics, c.graphics) << c.term << " " << c.kittyWindow;
        EXPECT_EQ(t.Colours, c.colours) << c.term << " " << c.colorTerm;
    }
    setenv("TERM", "dumb", 1);
    EXPECT_FALSE(TraitsFromEnvironment().CanShow);
}

TEST(TerminalProbe, KittyAskedOnlyWhereSafe) {
    // The Linux console and rxvt-unicode print a string control's text, tmux takes it for the
    // pane's title, GNU screen for its status line: they are asked the rest only.
    const struct {
        const char* term;
        const char* tmux;
        const char* sty;
        bool asked;
    } cases[] = {
        {"xterm", "", "", true},
        {"xterm-256color", "", "", true},
        {"linux", "", "", false},
        {"rxvt-unicode-256color", "", "", false},
        {"screen", "", "", false},
        {"tmux-256color", "", "", false},
        {"xterm-256color", "/tmp/tmux-0/default,1,0", "", false}, // TERM overridden in tmux
        {"xterm", "", "4242.pts-1.host", false},
    };
    for (const auto& c : cases) {
        setenv("TERM", c.term, 1);
        setenv("TMUX", c.tmux, 1);
        setenv("STY", c.sty, 1);
        std::string q = ProbeQuestions();
        EXPECT_EQ(q.find("\x1b_") != std::string::npos, c.asked) << c.term << c.tmux << c.sty;
        EXPECT_EQ(q.substr(q.size() - 3), "\x1b[c") << c.term;
        if (c.asked) {
            EXPECT_EQ(q.find("\x1b_G"), 0u);
        }
    }
    unsetenv("TMUX");
    unsetenv("STY");
}

TEST(TerminalCells, SameColourCellsAreSpacesOnTheirBackground) {
    // White; light red over green; light red whole, the foreground just set; green whole.
    const uint8_t halves[2 * 4] = {15, 12, 12, 2, 15, 2, 12, 2};
    uint8_t palette[16][3] = {};
    for (int c = 0; c < 16; ++c) palette[c][0] = palette[c][1] = palette[c][2] = c * 17;
    for (ColourDepth depth : {ColourDepth::Basic16, ColourDepth::Direct}) {
        std::string out;
        AppendCells(out, halves, 4, 1, palette, depth, 1, 1);
        EXPECT_EQ(out.find("\xe2\x96\x88"), std::string::npos) << "a full block";
        size_t spaces = 0;
        for (char ch : out) spaces += ch == ' ';
        EXPECT_EQ(spaces, 3u);
    }
}

} // namespace
