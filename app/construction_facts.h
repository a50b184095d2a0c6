// The construction of the section of the run's problem (--steps), for people and programs,
// from the run's solid and its plane.
#pragma once

#include "statement.h"
#include "steps.h"

#include <string>

// "Построение:" and the numbered steps, or why there is none; LF line ends.
std::string ConstructionText(const Run& run, const Statement& problem);
// facts, an object of FactsJson, with the key "steps": the list of steps, or null with
// "steps_missing" saying why.
std::string WithConstructionJson(const Run& run, const std::string& facts,
                                 const Statement& problem);
