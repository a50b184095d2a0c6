// The facts of a problem posed, not solved (--task): what a teacher hands out with the
// picture. The statement, then where the solid's vertices and the named points lie; nothing
// of the plane or the section, which the pupil is to find.
#pragma once

#include "exact_model.h"

#include <string>

// Reads the model's vertices, their names and exact values, and ProblemPoints; exact gives
// the named points' exact places in ProblemPoints' order. Russian text, one fact a line.
std::string TaskFactsText(const std::string& statement, const SurdPoint* exact);
// The same as one JSON object on one line, LF-terminated: "model", "statement", "task": true,
// "vertices" and "points", each {"name", "x", "y", "z"} with the coordinates as exact texts.
std::string TaskFactsJson(const std::string& model, const std::string& statement,
                          const SurdPoint* exact);
// facts, an object of FactsJson, with "statement" added: the problem's text, or null.
std::string WithStatementJson(const std::string& facts, const std::string& statement);
