// --worksheet FILE -o SHEET.pdf: the problems of FILE, one a line in the command line's own
// options, as a worksheet for a class: A4 pages with two problems each (the statement over
// the task picture), then the answer pages (the section drawn, its area and perimeter exact).
#pragma once

#include "options.h"

// Reads options.Worksheet and writes options.OutputPath. Returns 0; UsageFailed for a file
// that cannot be read or a line that is no problem with a solid and a plane (one line naming
// the file and the line, after the option's own); a problem's run-time error code; or
// OutputFailed when the sheet was not written. On a terminal the standard error shows the
// problems done as a batch does.
int RunWorksheet(const Options& options);
