// The command line: options and model paths, read with getopt_long.
#pragma once

#include "export.h"
#include "statement.h"
#include "steps.h"
#include "view.h"

#include <string>
#include <vector>

enum OutputKind {
    OutputWindow, // the picture shown until Enter, as with no arguments
    OutputNone,   // --info or --json alone: nothing is drawn anywhere
    OutputFile,   // -o FILE
    OutputDir,    // -o DIR/: one file per model
    OutputStdout, // -o -
};

struct Options {
    std::vector<std::string> Models; // "-" is the standard input
    OutputKind Output = OutputWindow;
    std::string OutputPath;
    const PictureFormat* Format = &PictureFormats[0];
    bool Info = false, Json = false, Labels = false, Fit = false;
    bool WaitOnFailure = false; // --wait-on-failure: Enter awaited after a failure
    bool Dialogue = false;      // --wait-on-failure alone: the run without arguments
    // --exact: the facts give exact values too; a problem (HasProblem) gives them always.
    bool Exact = false;
    // --steps: the facts give the construction of the problem's section too.
    bool Steps = false;
    // --solid, --names, --point and --plane; Models then holds the solid's text in place of a
    // path when there is a solid.
    Statement Problem;
    bool HasProblem = false;
    // The problem's statement in Russian; "" when it has none (a model file's).
    std::string StatementText;
    // --task: the problem posed, not solved: the solid and its named points lettered, no plane
    // and no section; Problem then has no plane, StatementText still tells it.
    bool Task = false;
    // --worksheet FILE: the problems of FILE as one PDF worksheet to OutputPath; "" when none.
    std::string Worksheet;
    int Jobs = 1; // -j: worker processes for a batch of models
    // --view: given or not (then standard), and its angles for ViewAngles.
    bool ViewGiven = false;
    bool PageA4 = false; // --page=a4: SVG and PDF on an A4 page
    ViewKind View = ViewStandard;
    double Azimuth = 0, Elevation = 0;
    // --hidden: hidden edges dashed; by default in every view but the standard one.
    HiddenStyle Hidden = HiddenByView;
};

// Reads argv. --help and --version write their text and throw QuietExit{0}; an unknown
// option, a missing value or a combination that cannot work writes one line and a hint to
// the standard error and throws QuietExit{ExitUsage}. stdoutTerminal: the standard output is a
// terminal, which takes no picture's bytes. Reads the arguments alone: no file is made.
Options ParseOptions(int argc, char** argv, bool stdoutTerminal);

// Makes the folder of -o DIR/ when it is missing; when it cannot be made, one line on the
// standard error and QuietExit{ExitFailed}. Call it right after ParseOptions.
void PrepareOutput(const Options& options);
