// A problem's statement in Russian, as a textbook writes it, from the parsed command line:
// «Дан куб ABCDA₁B₁C₁D₁ с ребром 4. Точки M, N и K — середины рёбер AA₁, BC и CD. Постройте
// сечение куба плоскостью MNK и найдите его площадь.» A new kind of point or plane adds one
// case here.
#pragma once

#include "statement.h"

#include <string>

// The statement of a problem on a solid given by name; "" for a model file, whose solid has
// no name a textbook would give it. Without a plane, the solid and its points alone.
std::string StatementText(const Statement& problem);

// Whether the solid's vertices from and to (1 ... , in name order) are the ends of one of
// its edges: a midpoint of an edge is «середина ребра», of any other segment «отрезка».
bool IsSolidEdge(const SolidShape& solid, int from, int to);

// A rational number as a book writes it: "4", "2,5", "1/3", "−2".
std::string BookNumber(const Rational& value);
