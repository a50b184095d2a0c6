// The section's facts, for people (--info) and for programs (--json), from the run as the
// picture left it: the plane, the corners in the order drawn, the shape, its area and
// perimeter, the edges cut, and when there is no section, why.
#pragma once

#include "steps.h"

#include <string>

// Russian text, one fact a line, LF line ends.
std::string FactsText(const Run& run);
// One JSON object on one line, LF-terminated; model is the path as given. With edges, an
// "edges" list too: each edge drawn, its vertex numbers, whether dashed and its screen points.
std::string FactsJson(const Run& run, const std::string& model, bool edges = false);
// The object of a model that failed with run-time error code, one line as FactsJson's.
std::string FailureJson(const std::string& model, int code, const std::string& explanation);
// facts, an object of FactsJson, for a model whose output failed after them (its picture not
// written): the facts stay, "error" and "explanation" are added as in FailureJson's.
std::string WithErrorJson(const std::string& facts, int code, const std::string& explanation);
// text as a JSON string, quoted and escaped; a byte that is not UTF-8 becomes U+FFFD.
std::string JsonString(const std::string& text);
