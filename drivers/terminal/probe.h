// What the terminal can show: asked of the terminal itself, else read from the environment.
#pragma once

#include <cstddef>
#include <string>

enum class GraphicsKind { Symbols, Sixel, Kitty };
enum class ColourDepth { Basic16, Direct };

struct TerminalTraits {
    GraphicsKind Graphics = GraphicsKind::Symbols;
    ColourDepth Colours = ColourDepth::Basic16;
    bool CanShow = false;      // false: no colour at all, nothing to draw with
    bool LinuxConsole = false; // cells in its palette of its own, whatever Colours says
    int CellWidth = 0;         // pixels, 0 when nobody said
    int CellHeight = 0;
    int SixelMaxWidth = 0; // the largest sixel image, 0 when not limited by an answer
    int SixelMaxHeight = 0;
    int SixelRegisters = 0; // colour registers, 0 when not said
};

// The terminal's answers to the questions ProbeQuestions() asks.
struct TerminalAnswers {
    bool Attributes = false; // the primary device attributes came: every answer is in
    bool Sixel = false;      // attribute 4
    bool Kitty = false;      // kitty's graphics answered OK
    int CellWidth = 0, CellHeight = 0;
    int WindowWidth = 0, WindowHeight = 0; // the text area in pixels
    int SixelMaxWidth = 0, SixelMaxHeight = 0, SixelRegisters = 0;
};

// The rules by environment variable alone, for a terminal that does not answer.
TerminalTraits TraitsFromEnvironment();

// The questions, in one write; the device attributes come last, so their answer closes the rest.
std::string ProbeQuestions();

// What is left of the terminal's answers between two reads.
struct AnswerStream {
    std::string Pending; // an answer begun and not yet ended, never longer than a real one
    char Dropping = 0;   // the kind ('[', '_', 'P', ...) of an overlong one, dropped to its end
    bool DroppingEsc = false; // the last byte dropped was ESC, which may begin ST
};

// Takes the answers out of bytes read from the terminal (data, n), each byte looked at once.
// Bytes that are no answer (typed ahead) go to other; an answer cut off at the end waits in
// stream for the rest; one longer than any answer of ours is dropped whole.
void TakeAnswers(AnswerStream& stream, const char* data, size_t n, TerminalAnswers& answers,
                 std::string& other);

// True while an answer has begun and not ended (a lone ESC is none: it may be a key).
bool AnswerUnfinished(const AnswerStream& stream);

// A cell size to believe: no terminal has cells above 64 x 128 pixels.
bool BelievableCell(int width, int height);

// The environment's traits corrected by what the terminal said (when it said anything).
TerminalTraits CombineTraits(TerminalTraits traits, const TerminalAnswers& answers, int cols,
                             int rows);

// Asks the terminal (questions to outFd, answers from inFd, both the same terminal) and waits
// at most waitMs for the answers, with echo off meanwhile. Bytes typed meanwhile go to typed.
TerminalAnswers AskTerminal(int inFd, int outFd, int waitMs, std::string& typed);

// Puts back the terminal mode an ask interrupted by a signal left; async-signal-safe.
void RestoreAfterAsk();
