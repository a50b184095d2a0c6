// The terminal's answers to the terminal driver's questions: any bytes, in any reads, must give
// the same answers and the same typed keys as in one read, with nothing kept longer than an
// answer, and only cell sizes a terminal can have.
#include "probe.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void AnswerFinding(const char* what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::abort();
}

bool Same(const TerminalAnswers& a, const TerminalAnswers& b) {
    return a.Attributes == b.Attributes && a.Sixel == b.Sixel && a.Kitty == b.Kitty &&
           a.CellWidth == b.CellWidth && a.CellHeight == b.CellHeight &&
           a.WindowWidth == b.WindowWidth && a.WindowHeight == b.WindowHeight &&
           a.SixelMaxWidth == b.SixelMaxWidth && a.SixelMaxHeight == b.SixelMaxHeight &&
           a.SixelRegisters == b.SixelRegisters;
}

// The bytes in reads of step bytes each.
void TakeInReads(const char* bytes, size_t size, size_t step, AnswerStream& stream,
                 TerminalAnswers& answers, std::string& typed) {
    for (size_t at = 0; at < size; at += step) {
        TakeAnswers(stream, bytes + at, std::min(step, size - at), answers, typed);
        if (stream.Pending.size() > 1025) AnswerFinding("an answer kept beyond any answer's size");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the reads' size, the rest is what the terminal sent.
    size_t step = data[0] % 64 + 1;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    size_t n = size - 1;
    AnswerStream whole, split;
    TerminalAnswers wholeAnswers, splitAnswers;
    std::string wholeTyped, splitTyped;
    TakeInReads(bytes, n, n + 1, whole, wholeAnswers, wholeTyped);
    TakeInReads(bytes, n, step, split, splitAnswers, splitTyped);
    if (!Same(wholeAnswers, splitAnswers)) AnswerFinding("the answers depend on the reads");
    if (wholeTyped != splitTyped) AnswerFinding("the typed keys depend on the reads");
    if (AnswerUnfinished(whole) != AnswerUnfinished(split))
        AnswerFinding("an unfinished answer depends on the reads");
    if (wholeTyped.size() > n) AnswerFinding("more typed than sent");
    TerminalTraits traits = CombineTraits(TerminalTraits(), wholeAnswers, 80, 24);
    if ((traits.CellWidth != 0 || traits.CellHeight != 0) &&
        !BelievableCell(traits.CellWidth, traits.CellHeight))
        AnswerFinding("a cell size no terminal has");
    return 0;
}
